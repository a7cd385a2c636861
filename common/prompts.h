// The prompts of the console dialogue: parameters taken from the command line
// or, when missing, asked for on the keyboard until an entry converts; and the
// --more-- pause of help screens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/real6.h"

void more_pause();

void get_string_parameter(int n, std::string_view prompt, std::string& value);
// The value is 16-bit: an integer outside -32768..32767 is not accepted.
void get_integer_parameter(int n, std::string_view prompt, std::int32_t& value);
void get_real_parameter(int n, std::string_view prompt, double& value);
void get_real_parameter(int n, std::string_view prompt, Real6& value);
