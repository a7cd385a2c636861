#include "common/platform/keyboard.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <deque>
#include <poll.h>
#include <string_view>
#include <unistd.h>

#include "common/platform/console.h"
#include "common/platform/exit.h"
#include "common/platform/terminal.h"

namespace kbd {
namespace {

// Control sequences after ESC, and the scan code each stands for. A sequence
// not in this table is dropped whole.
struct Sequence {
    std::string_view text;
    int scan;
};
constexpr Sequence kSequences[] = {
    {"[A", kUp},           {"[B", kDown},        {"[C", kRight},       {"[D", kLeft},
    {"OA", kUp},           {"OB", kDown},        {"OC", kRight},       {"OD", kLeft},
    {"[H", kHome},         {"OH", kHome},        {"[1~", kHome},       {"[7~", kHome},
    {"[F", kEnd},          {"OF", kEnd},         {"[4~", kEnd},        {"[8~", kEnd},
    {"[2~", kIns},         {"[3~", kDel},        {"[5~", kPgUp},       {"[6~", kPgDn},
    {"OP", kF1},           {"OQ", kF2},          {"OR", kF3},          {"OS", kF4},
    {"[11~", kF1},         {"[12~", kF2},        {"[13~", kF3},        {"[14~", kF4},
    {"[15~", kF5},         {"[17~", kF6},        {"[18~", kF7},        {"[19~", kF8},
    {"[20~", kF9},         {"[21~", kF10},       {"[1;5A", kCtrlUp},   {"[1;5B", kCtrlDown},
    {"[1;5C", kCtrlRight}, {"[1;5D", kCtrlLeft}, {"[1;5H", kCtrlHome}, {"[1;5F", kCtrlEnd},
    {"[5;5~", kCtrlPgUp},  {"[6;5~", kCtrlPgDn}, {"[[A", kF1},         {"[[B", kF2},
    {"[[C", kF3},          {"[[D", kF4},         {"[[E", kF5},  // Linux console
    {"[23~", kF11},        {"[24~", kF12},
};

constexpr int kEscWaitMs = 50;
constexpr int kKeyLookIntervalMs = 5;
constexpr int kNoByte = -1;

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
    // A change of the terminal's size is held from the flush until the wait
    // has begun: one that came in between would otherwise be drawn only after
    // the next key. Held, it breaks the wait, and the flush draws it.
    sigset_t resize, others;
    sigemptyset(&resize);
    sigaddset(&resize, SIGWINCH);
    sigprocmask(SIG_BLOCK, &resize, &others);
    timespec timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int r;
    do {  // after a suspend or a resize the screen is drawn anew
        con::flush();
        r = ppoll(&p, 1, timeout_ms < 0 ? nullptr : &timeout, &others);
    } while (r < 0 && errno == EINTR);
    sigprocmask(SIG_SETMASK, &others, nullptr);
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
    if (!fill(timeout_ms)) return kNoByte;
    return buffer[buffer_pos++];
}

int peek_byte(int timeout_ms) {
    if (!fill(timeout_ms)) return kNoByte;
    return buffer[buffer_pos];
}

// Follow-up bytes of a sequence: on a terminal they come at once or not at all.
int follow_timeout() { return term::input_is_tty() ? kEscWaitMs : -1; }

// Reads what follows ESC and queues its codes.
void decode_escape() {
    int b = peek_byte(follow_timeout());
    if (b != '[' && b != 'O') {
        ready.push_back(kEsc);
        return;
    }
    std::string text(1, static_cast<char>(next_byte()));
    // CSI: parameter and intermediate bytes, then one final byte (the Linux
    // console puts a second "[" before the final byte of F1 to F5). SS3: one byte.
    for (;;) {
        int c = next_byte(follow_timeout());
        if (c == kNoByte) return;  // cut off: dropped
        text.push_back(static_cast<char>(c));
        if (text[0] == 'O' || (text != "[[" && c >= 0x40 && c <= 0x7E)) break;
    }
    for (const Sequence& s : kSequences) {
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
    if (b == kNoByte) return false;
    if (b == kEsc) {
        decode_escape();
        return true;
    }
    if (b == '\r') {
        if (peek_byte(term::input_is_tty() ? 0 : -1) == '\n') next_byte();
        b = kEnter;
    } else if (b == '\n') {
        b = kEnter;
    } else if (b == kRubout && term::input_is_tty()) {
        b = kBackspace;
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
        } else if (code == kEnter) {
            con::end_line();
            con::flush();
            return line;
        } else if (code == kBackspace || code == kRubout) {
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
        if (code == kEnter) return line;
        line.push_back(static_cast<char>(code));
    }
    for (;;) {
        int b = next_byte();
        if (b == kNoByte) {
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

std::string read_line() { return term::input_is_tty() ? read_echoed_line() : read_plain_line(); }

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
    using Clock = std::chrono::steady_clock;
    static Clock::time_point next_look;
    Clock::time_point now = Clock::now();
    if (now < next_look) return false;
    next_look = now + std::chrono::milliseconds(kKeyLookIntervalMs);
    return fill(0);
}

}  // namespace kbd

KeyPair read_key_pair() {
    int code = kbd::read_key();
    if (code == 0) return {kbd::kEsc, static_cast<unsigned char>(kbd::read_key())};
    return {static_cast<unsigned char>(code), kNoScan};
}
