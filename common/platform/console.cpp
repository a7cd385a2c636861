#include "common/platform/console.h"

#include <string>

#include "common/platform/screen.h"
#include "common/platform/terminal.h"

namespace con {
namespace {

// Code page 437 as UTF-8, indexed by byte. 0 shows as a blank; 255 is the
// no-break space.
constexpr const char* kCp437[256] = {
    " ", "☺", "☻",  "♥",      "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼", "►",  "◄",
    "↕", "‼", "¶",  "§",      "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼", " ", "!", "\"", "#",
    "$", "%", "&",  "'",      "(", ")", "*", "+", ",", "-", ".", "/", "0", "1", "2", "3", "4",  "5",
    "6", "7", "8",  "9",      ":", ";", "<", "=", ">", "?", "@", "A", "B", "C", "D", "E", "F",  "G",
    "H", "I", "J",  "K",      "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X",  "Y",
    "Z", "[", "\\", "]",      "^", "_", "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j",  "k",
    "l", "m", "n",  "o",      "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|",  "}",
    "~", "⌂", "Ç",  "ü",      "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä",  "Å",
    "É", "æ", "Æ",  "ô",      "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á",  "í",
    "ó", "ú", "ñ",  "Ñ",      "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»", "░", "▒", "▓",  "│",
    "┤", "╡", "╢",  "╖",      "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐", "└", "┴", "┬", "├", "─",  "┼",
    "╞", "╟", "╚",  "╔",      "╩", "╦", "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙", "╘", "╒", "╓",  "╫",
    "╪", "┘", "┌",  "█",      "▄", "▌", "▐", "▀", "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ",  "Θ",
    "Ω", "δ", "∞",  "φ",      "ε", "∩", "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·",  "√",
    "ⁿ", "²", "■",  "\u00A0",
};

}  // namespace

// The table has 256 entries, so no byte value can index past it, and the view points at a string
// literal that lives as long as the program.
std::string_view glyph(unsigned char c) { return kCp437[c]; }

void write_char(char c) { screen::put(static_cast<unsigned char>(c)); }

void write(std::string_view text) { screen::write(text); }

void end_line() { write("\r\n"); }

void line(std::string_view text) {
    write(text);
    end_line();
}

void lines(std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts) line(text);
}

void lines(std::span<const std::string_view> texts) {
    for (std::string_view text : texts) line(text);
}

void flush() { screen::flush(); }

std::string plain_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 128)
            out.push_back(c);
        else
            out.append(glyph(byte));
    }
    return out;
}

void write_plain(std::string_view text) {
    std::string out = plain_utf8(text);
    term::write_raw(out.data(), static_cast<long>(out.size()));
}

void clear_screen() {
    // The window is widened first, so that clearing is not confined to a smaller one.
    screen::window(1, 1, screen::kColumns, screen::kRows);
    screen::clear();
}

}  // namespace con
