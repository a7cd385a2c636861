// The label form: the labels of a plot data file's header on 16 rows of an X
// position, a Y position and a text, edited field by field.
#pragma once

#include <string>
#include <string_view>

#include "plotfile.h"

class TextFile;

// The key pair every key reader of the form fills: the character (27 for an
// extended key and for Esc) and the scan code (a blank for an ordinary key).
extern unsigned char form_key_char;
extern unsigned char form_key_scan;

void get_key();
// Reads keys until one whose scan code the form accepts.
void get_form_key();

// Edits one field from the cursor position; result is the initial text unless
// the edit is taken. With key_read the key pair holds the first key of the
// edit. On return the key pair holds the key that ended it.
void edit_field(const std::string& initial, std::string& result, unsigned char& key_char,
                unsigned char& key_scan, bool key_read);

// Draws the form from the header's labels, runs it until Ctrl-X and stores
// the rows that have a text back into the header.
void edit_labels(PlotHeader& header);

void remove_blanks(std::string& text);
void title_line(std::string_view text);
void bottom_line(std::string_view text);

// Copies the rest of the input line by line (at least one line).
void copy_body(TextFile& input, TextFile& output);
