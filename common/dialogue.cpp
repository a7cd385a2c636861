/*
 * Keeps the command-line parameters and fetches a program's inputs from them, or from the keyboard
 * when they are missing. start_program fills params, which param_count and param_str read, so it
 * has to run before the get_ functions. The number variants share one template and differ in the
 * parse function they hand it. open_input_and_output chains the steps for a converter: names,
 * extensions, the same-file check, then opening.
 */
#include "dialogue.h"

#include <new>
#include <vector>

#include "numtext.h"
#include "platform/console.h"
#include "platform/dirsearch.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "realfmt.h"

namespace {

std::vector<std::string> params;

constexpr std::string_view kRetryMessage = "*** Error in entry; try again ***";

// The text of a number entered on the keyboard: blanks, tabs and empty lines
// are skipped, the run up to the next blank or tab is taken and the rest of
// the line is discarded.
std::string read_number_entry() {
    // An entry "  12 abc" gives "12": start is 2, end is 4, and the rest is dropped with the line.
    for (;;) {
        std::string line = kbd::read_line();
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        std::size_t end = line.find_first_of(" \t", start);
        return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
}

// Shared by the integer and real parameters: converts parameter n, or asks
// for it until an entry converts.
template <typename T, typename Parse>
void get_number_parameter(int n, std::string_view prompt, T& value, Parse parse) {
    // The keyboard loop ends on success alone and leaves code at 0, so the warning below concerns
    // the command line. A bad parameter is not asked for again: the program goes on with the 0
    // that the parse functions leave in value.
    int code = 0;
    if (param_count() < n) {
        for (;;) {
            con::write(prompt);
            if (parse(read_number_entry(), value) == 0) break;
            con::line(kRetryMessage);
        }
    } else {
        code = parse(param_str(n), value);
    }
    if (code != 0) {
        con::line("Warning!  Error in command line parameter " + right_align(std::to_string(n), 2));
    }
}

// Memory that cannot be had ends the program with the fatal error of the
// old run-time (203) instead of an abort.
void out_of_memory() {
    // Without a handler, a further failed allocation throws std::bad_alloc instead of entering
    // this function again.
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
    // The parameters must be stored first, because param_count reads them.
    start_program(argc, argv);
    if (param_count() < min_params) end_with_help(show_help);
}

int param_count() { return static_cast<int>(params.size()); }

std::string param_str(int n) {
    // Parameters count from 1 and the vector from 0, hence the n - 1 below.
    if (n < 1 || n > param_count()) return {};
    return cut(params[static_cast<std::size_t>(n - 1)]);
}

void more_pause() {
    con::write("--more--");
    con::flush();
    bool key = kbd::wait_key();
    // The eight blanks wipe the eight characters of the prompt, and the second return leaves the
    // cursor at the start of the row.
    con::write("\r        \r");
    if (key && kbd::read_key() == kbd::kEsc) end_program(0);
}

// A name counts as having an extension when it ends in a dot or holds a dot followed by something
// other than a dot. With ".dat", "plot" becomes "plot.dat" and "plot." stays as it is.
void default_extension(std::string& name, std::string_view extension) {
    bool has_extension = !name.empty() && name.back() == '.';
    for (std::size_t i = 0; i + 1 < name.size() && !has_extension; ++i)
        has_extension = name[i] == '.' && name[i + 1] != '.';
    if (has_extension) return;
    if (extension.empty() || extension[0] != '.') name.push_back('.');
    name.append(extension);
    name = cut(name);
}

std::string replace_extension(const std::string& path, const std::string& extension) {
    std::string directory, name, old_extension;
    dir::split_path(path, directory, name, old_extension);
    return directory + name + extension;
}

void get_string_parameter(int n, std::string_view prompt, std::string& value) {
    // A parameter that is present is taken even when empty; the prompt is for an absent one.
    if (param_count() >= n) {
        value = param_str(n);
        return;
    }
    con::write(prompt);
    value = cut(kbd::read_line());  // a line read from the keyboard cannot fail here
}

void get_integer_parameter(int n, std::string_view prompt, std::int32_t& value) {
    get_number_parameter(n, prompt, value, parse_integer16);
}

void get_real_parameter(int n, std::string_view prompt, double& value) {
    get_number_parameter(n, prompt, value, parse_real);
}

void get_real_parameter(int n, std::string_view prompt, Real6& value) {
    auto parse6 = [](std::string_view text, Real6& v) {
        double d;
        int code = parse_real(text, d);
        // A number that parses but does not fit Real6 is turned into a failure. The code is
        // nonzero because a text that parsed has at least one character. It is then asked for
        // again or warned about like any other bad entry, with v set to 0.
        if (code == 0 && !Real6::fits(d)) code = static_cast<int>(text.size());
        v = Real6(code == 0 ? d : 0.0);
        return code;
    };
    get_number_parameter(n, prompt, value, parse6);
}

void refuse_same_file(const std::string& input, const std::string& output) {
    if (input != output && !same_file(input, output)) return;
    end_with_error("Error: the input file cannot be the same as the output file.");
}

void get_input_and_output_names(std::string& input_name, std::string& output_name) {
    get_string_parameter(1, "Enter the input file name: ", input_name);
    get_string_parameter(2, "Enter the output file name: ", output_name);
    default_extension(input_name, ".dat");
    default_extension(output_name, ".dat");
}

void open_input_and_output(TextFile& input, TextFile& output) {
    std::string input_name, output_name;
    get_input_and_output_names(input_name, output_name);
    // The names are compared with their extensions added, so "plot" and "plot.dat" count as the
    // same file. This has to come before rewrite, which would otherwise replace the input.
    refuse_same_file(input_name, output_name);
    input.assign(input_name);
    output.assign(output_name);
    input.reset();
    output.rewrite();
}
