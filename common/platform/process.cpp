#include "common/platform/process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/platform/files.h"

namespace process {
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

}  // namespace

std::string user_shell() {
    const char* shell = std::getenv("SHELL");
    return shell && *shell ? shell : "/bin/sh";
}

int run_and_wait(const std::string& path) {
    // Like the old command interpreter, the shell owns Ctrl-C while it runs:
    // it must not end the program that waits for it.
    auto old_int = signal(SIGINT, SIG_IGN);
    auto old_quit = signal(SIGQUIT, SIG_IGN);
    int result = spawn_and_wait(path);
    signal(SIGINT, old_int);
    signal(SIGQUIT, old_quit);
    return result;
}

}  // namespace process
