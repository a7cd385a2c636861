#include "keyboard.h"

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <deque>
#include <poll.h>
#include <string_view>
#include <unistd.h>

#include "console.h"
#include "exit.h"
#include "terminal.h"

namespace kbd {
namespace {

// Control sequences after ESC, and the scan code each stands for. A sequence
// not in this table is dropped whole.
struct Sequence {
    std::string_view text;
    int scan;
};
constexpr Sequence sequences[] = {
    {"[A", Up}, {"[B", Down}, {"[C", Right}, {"[D", Left},
    {"OA", Up}, {"OB", Down}, {"OC", Right}, {"OD", Left},
    {"[H", Home}, {"OH", Home}, {"[1~", Home}, {"[7~", Home},
    {"[F", End}, {"OF", End}, {"[4~", End}, {"[8~", End},
    {"[2~", Ins}, {"[3~", Del}, {"[5~", PgUp}, {"[6~", PgDn},
    {"OP", F1}, {"OQ", F2}, {"OR", F3}, {"OS", F4},
    {"[11~", F1}, {"[12~", F2}, {"[13~", F3}, {"[14~", F4}, {"[15~", F5},
    {"[17~", F6}, {"[18~", F7}, {"[19~", F8}, {"[20~", F9}, {"[21~", F10},
    {"[1;5A", CtrlUp}, {"[1;5B", CtrlDown}, {"[1;5C", CtrlRight}, {"[1;5D", CtrlLeft},
    {"[1;5H", CtrlHome}, {"[1;5F", CtrlEnd}, {"[5;5~", CtrlPgUp}, {"[6;5~", CtrlPgDn},
    {"[[A", F1}, {"[[B", F2}, {"[[C", F3}, {"[[D", F4}, {"[[E", F5},  // Linux console
    {"[23~", F11}, {"[24~", F12},
};

constexpr int esc_wait_ms = 50;
constexpr int key_look_interval_ms = 5;
constexpr int no_byte = -1;

unsigned char buffer[4096];
int buffer_pos = 0;
int buffer_len = 0;
bool input_ended = false;
std::deque<int> ready;  // decoded key codes not yet taken

// Waits up to timeout_ms (forever when negative) until the terminal has input,
// without reading it.
bool terminal_ready(int timeout_ms) {
    // Raw mode first: no key typed once the question shows comes in cooked.
    term::enter_raw();
    con::flush();
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int r = poll(&p, 1, timeout_ms);
    while (r < 0 && errno == EINTR) {  // after a suspend the screen is drawn anew
        con::flush();
        r = poll(&p, 1, timeout_ms);
    }
    return r > 0;
}

// Waits up to timeout_ms (forever when negative) for input to read. Only a
// terminal is polled; any other input is read as it comes.
bool fill(int timeout_ms) {
    if (buffer_pos < buffer_len) return true;
    if (input_ended) return false;
    if (term::input_is_tty()) {
        if (!terminal_ready(timeout_ms)) return false;
    } else {
        con::flush();
    }
    ssize_t n;
    do n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        input_ended = true;
        return false;
    }
    buffer_pos = 0;
    buffer_len = static_cast<int>(n);
    return true;
}

int next_byte(int timeout_ms = -1) {
    if (!fill(timeout_ms)) return no_byte;
    return buffer[buffer_pos++];
}

int peek_byte(int timeout_ms) {
    if (!fill(timeout_ms)) return no_byte;
    return buffer[buffer_pos];
}

// Follow-up bytes of a sequence: on a terminal they come at once or not at all.
int follow_timeout() { return term::input_is_tty() ? esc_wait_ms : -1; }

// Reads what follows ESC and queues its codes.
void decode_escape() {
    int b = peek_byte(follow_timeout());
    if (b != '[' && b != 'O') {
        ready.push_back(27);
        return;
    }
    std::string text(1, static_cast<char>(next_byte()));
    // CSI: parameter and intermediate bytes, then one final byte (the Linux
    // console puts a second "[" before the final byte of F1 to F5). SS3: one byte.
    for (;;) {
        int c = next_byte(follow_timeout());
        if (c == no_byte) return;  // cut off: dropped
        text.push_back(static_cast<char>(c));
        if (text[0] == 'O' || (text != "[[" && c >= 0x40 && c <= 0x7E)) break;
    }
    for (const Sequence& s : sequences) {
        if (s.text == text) {
            ready.push_back(0);
            ready.push_back(s.scan);
            return;
        }
    }
}

// Decodes the next key into the queue. False when the input has ended.
bool decode_key() {
    int b = next_byte();
    if (b == no_byte) return false;
    if (b == 27) {
        decode_escape();
        return true;
    }
    if (b == '\r') {
        if (peek_byte(term::input_is_tty() ? 0 : -1) == '\n') next_byte();
        b = 13;
    } else if (b == '\n') {
        b = 13;
    } else if (b == 127 && term::input_is_tty()) {
        b = 8;  // the terminal's Backspace
    }
    ready.push_back(b);
    return true;
}

int take_key() {
    while (ready.empty())
        if (!decode_key()) keyboard_input_ended();
    int code = ready.front();
    ready.pop_front();
    return code;
}

std::string read_echoed_line() {
    std::string line;
    for (;;) {
        int code = take_key();
        if (code == 0) {
            take_key();  // an extended key has no place in an entry
        } else if (code == 13) {
            con::end_line();
            con::flush();
            return line;
        } else if (code == 8 || code == 127) {
            if (!line.empty()) {
                line.pop_back();
                con::write("\b \b");
            }
        } else if (code >= 32) {
            line.push_back(static_cast<char>(code));
            con::write_char(static_cast<char>(code));
        } else if (code == '\t') {  // a separator in entries, as from a script
            line.push_back('\t');
            con::write_char(' ');  // one cell, so that Backspace erases it
        }
        con::flush();
    }
}

std::string read_plain_line() {
    std::string line;
    while (!ready.empty()) {  // keys decoded earlier come first
        int code = ready.front();
        ready.pop_front();
        if (code == 13) return line;
        line.push_back(static_cast<char>(code));
    }
    for (;;) {
        int b = next_byte();
        if (b == no_byte) {
            if (line.empty()) keyboard_input_ended();
            return line;
        }
        if (b == '\n') return line;
        if (b == '\r') {
            if (peek_byte(-1) == '\n') next_byte();
            return line;
        }
        line.push_back(static_cast<char>(b));
    }
}

}  // namespace

std::string read_line() {
    return term::input_is_tty() ? read_echoed_line() : read_plain_line();
}

int read_key() { return take_key(); }

void feed(std::string_view bytes) {
    if (buffer_pos > 0) {
        std::copy(buffer + buffer_pos, buffer + buffer_len, buffer);
        buffer_len -= buffer_pos;
        buffer_pos = 0;
    }
    std::size_t room = sizeof buffer - static_cast<std::size_t>(buffer_len);
    std::size_t n = bytes.size() < room ? bytes.size() : room;
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(n), buffer + buffer_len);
    buffer_len += static_cast<int>(n);
}

bool wait_key() {
    if (!ready.empty() || buffer_pos < buffer_len) return true;
    // A terminal is only looked at: the key stays there for the next reader,
    // also for the shell when this program ends after the wait.
    if (term::input_is_tty() && !input_ended) return terminal_ready(-1);
    return fill(-1);
}

bool key_waiting() {
    if (!term::input_is_tty()) return false;
    if (!ready.empty() || buffer_pos < buffer_len) return true;
    // Long loops ask on every pass; the terminal itself is looked at only
    // every few milliseconds, so that asking costs next to nothing.
    using clock = std::chrono::steady_clock;
    static clock::time_point next_look;
    clock::time_point now = clock::now();
    if (now < next_look) return false;
    next_look = now + std::chrono::milliseconds(key_look_interval_ms);
    return fill(0);
}

}  // namespace kbd
