#include "common/platform/terminal.h"

#include <csignal>
#include <initializer_list>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "common/platform/hooks.h"

namespace term {
namespace {

termios saved_mode;
bool raw_active = false;
HookList<RestoreHook> hooks;

// Giving the terminal back undoes in the reverse order of the settings;
// putting them back after a suspend goes in their order.
void run_hooks(bool reapply) {
    if (reapply)
        hooks.run_in_order(true);
    else
        hooks.run_last_first(false);
}

void set_raw_mode() {
    termios mode = saved_mode;
    mode.c_lflag &= ~(ICANON | ECHO | IEXTEN);  // Ctrl-C still interrupts
    mode.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
}

HookList<SignalHook> signal_hooks;

void on_fatal_signal(int sig) {
    signal_hooks.run_in_order();
    restore();
    signal(sig, SIG_DFL);
    raise(sig);
}

void on_suspend(int) {
    bool was_raw = raw_active;
    run_hooks(false);
    if (was_raw) tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
    raw_active = was_raw;  // remembered so that CONT puts it back
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
}

void on_continue(int) {
    signal(SIGTSTP, on_suspend);
    if (raw_active) set_raw_mode();
    run_hooks(true);
}

// A write beyond the file-size limit (ulimit -f) would raise SIGXFSZ, which
// kills the program without a word and with the terminal still in its mode.
// Ignored from the start, the write fails with EFBIG like any other failed
// write. Every program links this unit: its ways out give the terminal back.
const bool file_size_signal_ignored = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
}();

volatile std::sig_atomic_t resized = 0;

// Only a flag: the screen is drawn again at its next flush (a wait for a key
// flushes when the signal breaks it).
void on_resize(int) { resized = 1; }

}  // namespace

bool size(int& columns, int& rows) {
    static const bool watching = [] {
        struct sigaction action {};
        action.sa_handler = on_resize;
        action.sa_flags = SA_RESTART;  // reads and writes go on; a wait for a key ends
        sigemptyset(&action.sa_mask);
        sigaction(SIGWINCH, &action, nullptr);
        return true;
    }();
    (void)watching;
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
        return false;
    columns = ws.ws_col;
    rows = ws.ws_row;
    return true;
}

bool take_resize() {
    if (!resized) return false;
    resized = 0;
    return true;
}

bool input_is_tty() {
    static const bool tty = isatty(STDIN_FILENO);
    return tty;
}

bool output_is_tty() {
    static const bool tty = isatty(STDOUT_FILENO);
    return tty;
}

void enter_raw() {
    if (raw_active || !input_is_tty()) return;
    if (tcgetattr(STDIN_FILENO, &saved_mode) != 0) return;
    raw_active = true;
    set_raw_mode();
}

void leave_raw() {
    if (!raw_active) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
    raw_active = false;
}

bool in_raw() { return raw_active; }

void write_raw(const char* data, long size) {
    while (size > 0) {
        ssize_t n = ::write(STDOUT_FILENO, data, static_cast<size_t>(size));
        if (n <= 0) return;
        data += n;
        size -= n;
    }
}

void add_restore_hook(RestoreHook hook) { hooks.add(hook); }

void restore() {
    run_hooks(false);
    leave_raw();
}

namespace {
bool lent_raw = false;
}  // namespace

void suspend() {
    lent_raw = raw_active;
    restore();
}

void resume() {
    if (lent_raw) enter_raw();
    lent_raw = false;
    run_hooks(true);
}

namespace {

// Every signal that ends the program runs the fatal-signal hooks first. INT,
// TERM, HUP and QUIT are always taken; each other one only while it has its
// default action, so that one ignored by whoever started the program (a
// pipe's SIGPIPE, say) or caught by a sanitizer stays so.
void install_fatal_signal_handlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(sig, on_fatal_signal);
    auto take_unless_set = [](int sig) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) &&
            old.sa_handler == SIG_DFL)
            signal(sig, on_fatal_signal);
    };
    for (int sig : {SIGALRM, SIGUSR1, SIGUSR2, SIGPIPE, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR,
                    SIGSTKFLT, SIGSYS, SIGTRAP, SIGABRT, SIGILL, SIGFPE, SIGSEGV, SIGBUS})
        take_unless_set(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) take_unless_set(sig);
}

}  // namespace

void add_fatal_signal_hook(SignalHook hook) {
    signal_hooks.add(hook);
    install_fatal_signal_handlers();
}

void install_signal_handlers() {
    install_fatal_signal_handlers();
    signal(SIGTSTP, on_suspend);
    signal(SIGCONT, on_continue);
}

}  // namespace term
