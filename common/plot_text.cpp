/*
 * Tells UTF-8 plot texts from others by walking their bytes, and converts only those that fail the
 * test.
 */
#include "common/plot_text.h"

#include "common/platform/console.h"

bool is_utf8_text(std::string_view text) {
    bool multi_byte = false;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        // The length of the sequence, and the range of its second byte that
        // excludes overlong forms, surrogates and values past U+10FFFF.
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;
        if (byte >= 0xC2 && byte <= 0xDF) {
            length = 2;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3;
            if (byte == 0xE0) low = 0xA0;
            if (byte == 0xED) high = 0x9F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 4;
            if (byte == 0xF0) low = 0x90;
            if (byte == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text makes the whole text fail; testing this first
        // keeps the reads of text[i + k] in bounds.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            // Only the second byte has the narrowed range: E0 80 80 fails because 80 is below A0,
            // while E0 A0 80 passes.
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
        }
        multi_byte = true;
        i += length;
    }
    // Still false for empty or pure ASCII text.
    return multi_byte;
}

std::string plot_text_utf8(std::string_view text) {
    return is_utf8_text(text) ? std::string(text) : con::plain_utf8(text);
}
