#include "common/prompts.h"

#include "common/numtext.h"
#include "common/platform/console.h"
#include "common/platform/exit.h"
#include "common/platform/keyboard.h"
#include "common/program_start.h"
#include "common/realfmt.h"

namespace {

constexpr std::string_view kRetryMessage = "*** Error in entry; try again ***";

// The text of a number entered on the keyboard: blanks, tabs and empty lines
// are skipped, the run up to the next blank or tab is taken and the rest of
// the line is discarded.
std::string read_number_entry() {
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

}  // namespace

void more_pause() {
    con::write("--more--");
    con::flush();
    bool key = kbd::wait_key();
    con::write("\r        \r");
    if (key && kbd::read_key() == kbd::kEsc) end_program(0);
}

void get_string_parameter(int n, std::string_view prompt, std::string& value) {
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
        if (code == 0 && !Real6::fits(d)) code = static_cast<int>(text.size());
        v = Real6(code == 0 ? d : 0.0);
        return code;
    };
    get_number_parameter(n, prompt, value, parse6);
}
