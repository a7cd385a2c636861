// The texts of a plot data file (titles, labels, curve labels) as UTF-8. A
// text that is valid UTF-8 and holds at least one multi-byte sequence was
// typed on a system of today and is taken as it is; any other text is code
// page 437, as the files of the old package hold it.
#pragma once

#include <string>
#include <string_view>

// True when text is valid UTF-8 with at least one multi-byte sequence.
bool is_utf8_text(std::string_view text);

// The UTF-8 form of text: itself when is_utf8_text, otherwise each byte from
// 128 up as its code page 437 character. Bytes below 128 stay as they are.
std::string plot_text_utf8(std::string_view text);
