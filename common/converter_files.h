// The input and output files of a converter: their names from parameters 1
// and 2 or the keyboard, with the default extension, the same file refused,
// the input opened and the output created.
#pragma once

#include <string>

#include "common/platform/files.h"

// output file." and exit code 1 when the names are equal (character for
// character, whether or not the file exists) or name one existing file.
void refuse_same_file(const std::string& input, const std::string& output);

// The input and output file names of a converter: parameters 1 and 2 (asked
// for when missing), ".dat" added to names without an extension.
void get_input_and_output_names(std::string& input_name, std::string& output_name);

// The input and output files of a converter: their names as above, the same
// file refused, then the input opened for reading and the output begun; it
// takes its name when the converter commits it.
void open_input_and_output(TextFile& input, ReplacementFile& output);
