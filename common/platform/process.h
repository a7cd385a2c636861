// Other programs run from this one: the user's command shell, started on the
// terminal while this program waits for it.
#pragma once

#include <string>

namespace process {

// The user's shell: $SHELL, else /bin/sh.
std::string user_shell();

// Runs the program at path with no arguments and waits until it ends. While
// it runs, Ctrl-C and Ctrl-\ are the child's: they do not end this program.
// Returns 0, or the DOS error number of a start that failed: 2 not found,
// 8 not enough memory, 10 argument list or environment too large, 11 not an
// executable format, or what error_from_errno gives for other errors.
int run_and_wait(const std::string& path);

}  // namespace process
