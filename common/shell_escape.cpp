#include "shell_escape.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"

namespace {

int start_error(int errnum, const std::string& path) {
    switch (errnum) {
    case ENOENT: return dos::kFileNotFound;
    case ENOMEM:
    case EAGAIN: return 8;
    case E2BIG: return 10;
    case ENOEXEC: return 11;
    default: return dos::error_from_errno(errnum, path);
    }
}

std::string shell_path() {
    const char* shell = std::getenv("SHELL");
    return shell && *shell ? shell : "/bin/sh";
}

// The child's exec error comes back through a pipe that closes by itself
// when the exec succeeds.
int spawn_and_wait(const std::string& path) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return start_error(errno, path);
    pid_t pid = fork();
    if (pid < 0) {
        int e = errno;
        close(report[0]), close(report[1]);
        return start_error(e, path);
    }
    if (pid == 0) {
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        execv(path.c_str(), argv);
        int e = errno;
        ssize_t ignored = write(report[1], &e, sizeof e);
        (void)ignored;
        _exit(127);
    }
    close(report[1]);
    int child_errno = 0;
    ssize_t n;
    do n = read(report[0], &child_errno, sizeof child_errno);
    while (n < 0 && errno == EINTR);
    close(report[0]);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return n == static_cast<ssize_t>(sizeof child_errno) ? start_error(child_errno, path) : 0;
}

// Runs the shell and waits until it ends. Returns 0, or the DOS error number
// of a start that failed: 2 not found, 8 not enough memory, 10 argument list
// or environment too large, 11 not an executable format.
int run_command_interpreter() {
    con::flush();
    term::suspend();
    // Like the old command interpreter, the shell owns Ctrl-C while it runs:
    // it must not end the program that waits for it.
    auto old_int = signal(SIGINT, SIG_IGN);
    auto old_quit = signal(SIGQUIT, SIG_IGN);
    int result = spawn_and_wait(shell_path());
    signal(SIGINT, old_int);
    signal(SIGQUIT, old_quit);
    term::resume();
    return result;
}

void report_start_error(int error) {
    con::write("Error in executing DOS shell: ");
    switch (error) {
    case 2: con::line("Command.com not found."); break;
    case 8:
        con::line("Not enough memory!  Use memory option in");
        con::line("main program.  For example:  {$M $8000, $1000, $1000}");
        break;
    case 10: con::line("Invalid environment."); break;
    case 11: con::line("Invalid format."); break;
    default: break;  // the next line goes on on this screen line
    }
}

// The next key as an upper-case letter; an extended key (code 0 and its
// scan code) is one key and gives 0, so its scan code cannot choose.
int read_choice() {
    int key = kbd::read_key();
    if (key == 0) {
        kbd::read_key();
        return 0;
    }
    return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}

}  // namespace

void dos_shell_option() {
    if (!kbd::key_waiting()) return;
    con::end_line();
    con::end_line();
    con::line("Enter option: D = Exit to DOS shell");
    con::line("              H = Halt");
    con::line("              C = Continue");
    int choice;
    do choice = read_choice();
    while (choice != 'C' && choice != 'D' && choice != 'H');
    if (choice == 'H') end_program(1);
    if (choice == 'D') {
        con::line("Executing DOS shell; use EXIT to return to program.");
        int error = run_command_interpreter();
        if (error != 0) report_start_error(error);
    }
    con::line("Continuing program execution...");
}
