// The label form: the labels of a plot data file's header on 16 rows of an X
// position, a Y position and a text, edited field by field.
#pragma once

#include <string>
#include <string_view>

#include "common/lineedit.h"  // KeyPair
#include "common/plotfile.h"

class TextFile;

// Reads keys until one whose scan code the form accepts.
KeyPair get_form_key();

// Edits one field from the cursor position; result is the initial text unless
// the edit is taken. With key_read, key holds the first key of the edit;
// without, the first key is read. On return key holds the key that ended it.
void edit_field(const std::string& initial, std::string& result, KeyPair& key, bool key_read);

// Draws the form from the header's labels, runs it until Ctrl-X and stores
// the rows that have a text back into the header.
void edit_labels(PlotHeader& header);

void remove_blanks(std::string& text);
void title_line(std::string_view text);
void bottom_line(std::string_view text);

// Copies the rest of the input line by line (at least one line).
void copy_body(TextFile& input, TextFile& output);
