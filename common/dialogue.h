// The console dialogue of every program: command-line parameters with their
// prompts, the --more-- pause of help screens, the default extension, and the
// input and output files of a converter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"  // file_exists, same_file
#include "real6.h"

// Sets up the program: remembers the parameters and gives the terminal back on
// every way out. Called first in every main.
void start_program(int argc, char** argv);
// The same for a program with a help screen: with fewer than min_params
// parameters it shows the help screen and ends with exit code 1.
void start_program(int argc, char** argv, void (*show_help)(), int min_params = 1);

int param_count();
std::string param_str(int n);  // parameter n (from 1); empty when absent

// Strings hold at most 255 characters.
constexpr std::size_t kMaxString = 255;
inline std::string cut(std::string s) {
    if (s.size() > kMaxString) s.resize(kMaxString);
    return s;
}

void more_pause();
void default_extension(std::string& name, std::string_view extension);
// The path with the extension of its last component replaced by extension
// (which includes its dot), or extension appended when that component has
// none. Dots in directory names do not count.
std::string replace_extension(const std::string& path, const std::string& extension);

void get_string_parameter(int n, std::string_view prompt, std::string& value);
// The value is 16-bit: an integer outside -32768..32767 is not accepted.
void get_integer_parameter(int n, std::string_view prompt, std::int32_t& value);
void get_real_parameter(int n, std::string_view prompt, double& value);
void get_real_parameter(int n, std::string_view prompt, Real6& value);

// Ends the program with "Error: the input file cannot be the same as the
// output file." and exit code 1 when the names are equal (character for
// character, whether or not the file exists) or name one existing file.
void refuse_same_file(const std::string& input, const std::string& output);

// The input and output file names of a converter: parameters 1 and 2 (asked
// for when missing), ".dat" added to names without an extension.
void get_input_and_output_names(std::string& input_name, std::string& output_name);

// The input and output files of a converter: their names as above, the same
// file refused, then the input opened for reading and the output created.
void open_input_and_output(TextFile& input, TextFile& output);
