/*
 * Keeps the command line in one list for the whole process, which the parameter functions read;
 * until start_program has filled it, they see no parameters.
 */
#include "common/program_start.h"

#include <new>
#include <vector>

#include "common/platform/exit.h"
#include "common/platform/files.h"
#include "common/platform/terminal.h"

namespace {

std::vector<std::string> params;

// Memory that cannot be had ends the program with the fatal error of the
// old run-time (203) instead of an abort.
void out_of_memory() {
    std::set_new_handler(nullptr);  // should the message itself fail
    fatal_error(dos::kOutOfMemory, "taking memory");
}

}  // namespace

void start_program(int argc, char** argv) {
    params.assign(argv + 1, argv + argc);
    std::set_new_handler(out_of_memory);
    term::install_signal_handlers();
}

void start_program(int argc, char** argv, void (*show_help)(), int min_params) {
    // Has to come first, since param_count reads the list filled here.
    start_program(argc, argv);
    if (param_count() < min_params) end_with_help(show_help);
}

int param_count() { return static_cast<int>(params.size()); }

std::string param_str(int n) {
    // Parameter 1 is at index 0; the check keeps n - 1 inside the list.
    if (n < 1 || n > param_count()) return {};
    return cut(params[static_cast<std::size_t>(n - 1)]);
}

void refuse_parameter(const std::string& parameter) {
    end_with_error("Error: the parameter " + parameter + " is not understood.");
}

std::string option_of(const std::string& parameter) {
    // The search starts at 1 to pass over the leading slash; a lone "/" counts as an option.
    if (!parameter.starts_with('/') || parameter.find('/', 1) != std::string::npos) return {};
    std::string option = parameter;
    // Only A to Z change, whatever the locale.
    for (char& c : option)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return option;
}
