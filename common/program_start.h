// The start of every program: the parameters remembered, memory that cannot
// be had made the old run-time's fatal error, the signal handlers set, and the
// help screen shown when parameters are missing.
#pragma once

#include <string>

#include "common/platform/short_string.h"

// Sets up the program: remembers the parameters and gives the terminal back on
// every way out. Called first in every main.
void start_program(int argc, char** argv);
// The same for a program with a help screen: with fewer than min_params
// parameters it shows the help screen and ends with exit code 1.
void start_program(int argc, char** argv, void (*show_help)(), int min_params = 1);

int param_count();
std::string param_str(int n);  // parameter n (from 1); empty when absent
// The option that a parameter is, in lower case ("/e" for "/E"), or empty
// when it is none: an option begins with a slash and holds no other, so that
// a path such as /tmp/x.svg is no option.
std::string option_of(const std::string& parameter);

// Ends the program with "Error: the parameter P is not understood." and exit
// code 1: a parameter that is neither a known option nor an expected name.
[[noreturn]] void refuse_parameter(const std::string& parameter);
