// The texts of plot files as UTF-8: which texts are taken as UTF-8 and which
// as code page 437.
#include "common/plot_text.h"

#include <gtest/gtest.h>

namespace {

TEST(PlotText, Utf8OrCodePage437) {
    const struct {
        const char* text;
        const char* utf8;
    } cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"20 \xC2\xB0"
         "C",
         "20 \xC2\xB0"
         "C"},  // UTF-8 kept
        {"\xE2\x82\xAC and \xF0\x9F\x98\x80", "\xE2\x82\xAC and \xF0\x9F\x98\x80"},
        {"20 \xF8"
         "C",
         "20 \xC2\xB0"
         "C"},                                                         // code page 437's degree
        {"\x82t\xE9", "\xC3\xA9t\xCE\x98"},                            // no valid sequence
        {"\xC0\x80", "\xE2\x94\x94\xC3\x87"},                          // overlong: 437
        {"\xED\xA0\x80", "\xCF\x86\xC3\xA1\xC3\x87"},                  // a surrogate: 437
        {"\xF4\x90\x80\x80", "\xE2\x8C\xA0\xC3\x89\xC3\x87\xC3\x87"},  // past U+10FFFF: 437
        {"\xC2\xB0\xC2", "\xE2\x94\xAC\xE2\x96\x91\xE2\x94\xAC"},      // cut sequence: 437
        {"tab\tand CR\r", "tab\tand CR\r"},                            // control bytes kept
        {"no\xFF"
         "break",
         "no\xC2\xA0"
         "break"},  // 437's no-break space
    };
    for (const auto& c : cases) EXPECT_EQ(plot_text_utf8(c.text), c.utf8) << c.text;
}

}  // namespace
