// The way out of a long loop from the keyboard: a program calls
// dos_shell_option on every pass. When a key has been pressed it offers a
// command shell (the program waits until the user leaves it), halting the
// program (exit code 1) or going on; without a key it returns at once.
#pragma once

// The shell is the user's ($SHELL, else /bin/sh), started with no arguments
// on the terminal in its normal mode.
void dos_shell_option();
