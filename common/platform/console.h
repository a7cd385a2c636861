// Console output: texts are code page 437 bytes, written out as UTF-8; an end
// of line is CR LF. Everything goes through the screen model (screen.h), which
// wraps and scrolls it in the current window. Output is buffered and goes out
// before every keyboard read and at every way out of the program.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace con {

void write(std::string_view cp437);
void write_char(char c);
void end_line();                                            // CR LF
void line(std::string_view cp437);                          // text, then CR LF
void lines(std::initializer_list<std::string_view> texts);  // each as a line
void lines(std::span<const std::string_view> texts);
void flush();

// Text straight to standard output, past the screen model and its buffer: for
// output read by pipes and pagers rather than drawn on the screen. Bytes from
// 128 up go out in their UTF-8 form; control bytes go out as they are.
void write_plain(std::string_view cp437);

// The whole screen becomes the window, cleared in the current colours, with
// the cursor at the top left (drawn on a terminal only).
void clear_screen();

// The UTF-8 form of one code page 437 byte (control bytes 1..31 show their glyphs).
std::string_view glyph(unsigned char c);

// The UTF-8 form of code page 437 text as write_plain writes it: bytes from
// 128 up as their characters, control bytes as they are.
std::string plain_utf8(std::string_view cp437);

}  // namespace con
