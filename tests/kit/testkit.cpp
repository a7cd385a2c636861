/*
 * Runs programs and test bodies in forked children, on pipes or on a pseudo-terminal, and returns
 * what they wrote with their exit code. The public run functions wrap two loops, run_child and
 * run_child_on_pty, which feed input and collect output until the child's side closes or a
 * deadline passes, and then reap the child. Limits, dropped rights and environment settings are
 * applied between fork and exec, so the test process keeps its own. The screen bytes can be
 * replayed by view_terminal into rows, colours and a cursor. Scratch directories, trees of nested
 * directories and file helpers supply the data.
 */
#include "tests/kit/testkit.h"

#include "common/platform/console.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "common/platform/keyboard.h"

namespace testkit {

std::string program(const std::string& name) { return std::string(PROGRAM_DIR) + "/" + name; }

namespace {

// Starts child() in a new process with its standard input and output on pipes,
// feeds it keys, collects what it writes, and waits for it.
Run run_child(const std::function<void()>& child, const std::string& keys, int timeout_seconds) {
    // in carries keys to the child and out brings its text back. The exit code is filled in only
    // when the child ends normally in time; otherwise it keeps the initial value of Run.
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return {};
    // The child inherits a copy of every stdio buffer. Text still pending here could otherwise
    // come out twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        // The child must not keep in[1]: while any copy of the writing end is open, its standard
        // input never reaches the end.
        close(in[0]), close(in[1]), close(out[0]), close(out[1]);
        child();
        // _exit runs no exit handlers or static destructors of the copied test process, and
        // flushes no buffers either.
        _exit(0);
    }
    close(in[0]);
    // With this copy open, read would not report the end of output after the child has gone.
    close(out[1]);
    // A child may end before it has read all its keys. The write then fails with EPIPE instead of
    // killing the test process. The setting stays in force after the call.
    signal(SIGPIPE, SIG_IGN);
    // A blocking write of many keys could wait for a child that is itself waiting for its output
    // to be read.
    fcntl(in[1], F_SETFL, O_NONBLOCK);

    Run result;
    std::size_t written = 0;
    // No keys means end of input from the start. From here on -1 marks the writing end as closed.
    if (keys.empty()) close(in[1]), in[1] = -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    bool open_out = true;
    while (open_out) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        int nfds = in[1] >= 0 ? 2 : 1;
        // Measured anew in each round, so a child that keeps writing does not extend its time.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // After EINTR both revents are still 0, so the round does nothing and the loop comes back
        // here.
        if (poll(fds, nfds, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        // Any event counts, a hang-up too: what is left in the pipe is read first, and only then
        // does read return 0.
        if (fds[0].revents) {
            char buf[65536];
            ssize_t n = read(out[0], buf, sizeof buf);
            if (n > 0)
                result.screen.append(buf, static_cast<std::size_t>(n));
            else
                open_out = false;
        }
        if (nfds == 2 && fds[1].revents) {
            ssize_t n = write(in[1], keys.data() + written, keys.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            // The child no longer reads. Counting all keys as written makes the next line close
            // the pipe.
            if (n < 0 && errno != EAGAIN) written = keys.size();
            if (written >= keys.size()) close(in[1]), in[1] = -1;
        }
    }
    if (in[1] >= 0) close(in[1]);
    close(out[0]);
    int status = 0;
    // open_out is still set when the loop was left early. The child has to be killed then, or
    // waitpid might never return.
    if (open_out) kill(pid, SIGKILL);  // timed out
    waitpid(pid, &status, 0);
    if (!open_out && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    return result;
}

// Starts child() in a new process on a pseudo-terminal, types the keys of
// each step once its text has appeared, collects the screen and waits.
Run run_child_on_pty(const std::function<void()>& child, const std::vector<Step>& steps,
                     const std::vector<std::string>& env, int timeout_seconds,
                     TerminalSize terminal = {}) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(terminal.rows);
    size.ws_col = static_cast<unsigned short>(terminal.columns);
    int master;
    std::fflush(nullptr);
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return {};
    if (pid == 0) {
        termios mode;
        if (tcgetattr(STDIN_FILENO, &mode) == 0) {
            // With ONLCR the terminal would turn each \n into \r\n, and a program's own \r\n into
            // \r\r\n. Switched off, the screen holds the bytes as written.
            mode.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
            tcsetattr(STDIN_FILENO, TCSANOW, &mode);
        }
        // putenv keeps the pointer it is given, so each setting gets a copy of its own that is
        // never freed.
        for (const auto& setting : env) putenv(strdup(setting.c_str()));
        child();
        _exit(0);
    }

    Run result;
    // matched is the end of the last text found, and the next search starts there. Two steps that
    // both expect "Name" therefore need it to appear twice.
    std::size_t step = 0, matched = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    bool open_out = true;
    for (;;) {
        // Type the keys of every step whose text is on the screen.
        while (step < steps.size()) {
            // An empty text is found at once, so such a step types its keys without waiting.
            std::size_t at = result.screen.find(steps[step].expect, matched);
            if (at == std::string::npos) break;
            matched = at + steps[step].expect.size();
            if (steps[step].resize.columns > 0) {
                // The program learns of it by SIGWINCH; what it draws from now
                // on comes after this point of the screen.
                winsize resized{};
                resized.ws_row = static_cast<unsigned short>(steps[step].resize.rows);
                resized.ws_col = static_cast<unsigned short>(steps[step].resize.columns);
                // Noted before the size changes, so whatever the program draws in answer lies
                // beyond this offset.
                result.resized_at.push_back(result.screen.size());
                ioctl(master, TIOCSWINSZ, &resized);
            }
            const std::string& keys = steps[step].keys;
            // A terminal may take only part of the keys at a time. On an error the rest is given
            // up, and the step still counts as done.
            for (std::size_t done = 0; done < keys.size();) {
                ssize_t n = write(master, keys.data() + done, keys.size() - done);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            ++step;
        }
        // Tested after the steps, so text that arrived last is still matched before the loop ends.
        if (!open_out) break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        if (fd.revents) {
            char buf[65536];
            ssize_t n = read(master, buf, sizeof buf);
            if (n > 0)
                result.screen.append(buf, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR)
                open_out = false;  // EIO: every end of the terminal is closed
        }
    }
    int status = 0;
    if (open_out) kill(pid, SIGKILL);  // timed out
    close(master);
    waitpid(pid, &status, 0);
    if (!open_out && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    return result;
}

// Runs the program by its path, or from program_fd when it was opened
// before (see run_prepared).
void exec_program(const std::string& name, const std::vector<std::string>& args,
                  const std::string& cwd, int program_fd = -1) {
    std::string path = program(name);
    // The exit code tells which stage failed: 126 for the directory, 127 for the exec, and 125 for
    // a preparation in run_prepared.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    // The program sees its bare name as argv[0], not the path it was started by. The casts only
    // satisfy the signature of exec, which leaves the strings unchanged.
    std::vector<char*> argv{const_cast<char*>(name.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (program_fd >= 0)
        fexecve(program_fd, argv.data(), environ);
    else
        execv(path.c_str(), argv.data());
    _exit(127);
}

}  // namespace

Run run_pty(const std::string& name, const std::vector<std::string>& args,
            const std::vector<Step>& steps, const std::string& cwd,
            const std::vector<std::string>& env, int timeout_seconds, TerminalSize size) {
    return run_child_on_pty([&] { exec_program(name, args, cwd); }, steps, env, timeout_seconds,
                            size);
}

Run run_in_pty_child(const std::function<void()>& body, const std::vector<Step>& steps,
                     const std::vector<std::string>& env, int timeout_seconds) {
    return run_child_on_pty(
        [&] {
            body();
            // run_child_on_pty leaves the child by _exit, so text that con still holds has to be
            // written out here.
            con::flush();
        },
        steps, env, timeout_seconds);
}

Run run(const std::string& name, const std::vector<std::string>& args, const std::string& keys,
        const std::string& cwd, int timeout_seconds, const std::vector<std::string>& env) {
    return run_child(
        [&] {
            // Set in the child before the exec, which hands this environment on to the program.
            for (const auto& setting : env) putenv(strdup(setting.c_str()));
            exec_program(name, args, cwd);
        },
        keys, timeout_seconds);
}

Run run_limited(const std::string& name, const std::vector<std::string>& args,
                const std::string& cwd, int resource, unsigned long limit) {
    return run_prepared(name, args, cwd, {[&] {
                            // Soft and hard limit are made equal, so a program without privileges
                            // cannot raise its limit again. If setrlimit fails, the program is not
                            // started.
                            const rlimit both{limit, limit};
                            return setrlimit(resource, &both) == 0;
                        }});
}

Run run_prepared(const std::string& name, const std::vector<std::string>& args,
                 const std::string& cwd, const std::vector<Preparation>& prepare) {
    return run_child(
        [&] {
            // The program is opened before the preparations: one that drops
            // the user's rights must not lose the way to it, as it would for
            // a build tree inside a folder that only its owner may enter.
            int program_fd = open(program(name).c_str(), O_RDONLY | O_CLOEXEC);
            for (const Preparation& step : prepare)
                if (!step()) _exit(125);
            // The change into cwd comes after the preparations, so a preparation that drops rights
            // needs a cwd which the new user may enter.
            exec_program(name, args, cwd, program_fd);
        },
        "", 20);
}

constexpr unsigned kUnprivileged = 65534;

// Takes the lowest core the process is allowed, which need not be core 0: with cores 2 and 3
// allowed it settles on 2. The setting survives an exec.
bool on_one_core() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) != 0) return false;
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (!CPU_ISSET(core, &cores)) continue;
        // The set being scanned is reused for the answer, which works because the function returns
        // before looking at it again.
        CPU_ZERO(&cores);
        CPU_SET(core, &cores);
        return sched_setaffinity(0, sizeof cores, &cores) == 0;
    }
    return false;
}

bool as_unprivileged_user() {
    if (geteuid() != 0) return true;
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups. A process that was not root to begin with stays as it is and reports success.
    return setgroups(0, nullptr) == 0 && setgid(kUnprivileged) == 0 && setuid(kUnprivileged) == 0;
}

void hand_to_unprivileged_user(const std::string& path) {
    // Without root as_unprivileged_user changes nothing, so the files already belong to the right
    // user.
    if (geteuid() != 0) return;
    std::error_code ec;
    if (lchown(path.c_str(), kUnprivileged, kUnprivileged) != 0) return;
    // The iterator does not yield path itself, hence the separate call above. lchown changes a
    // link and not the file it points at.
    for (auto& e : std::filesystem::recursive_directory_iterator(path, ec))
        if (lchown(e.path().c_str(), kUnprivileged, kUnprivileged) != 0) return;
}

std::vector<std::string> untyped_listings() {
    // A program built with the address sanitizer takes a preloaded library
    // only when told not to insist on its own runtime coming first.
    return {"LD_PRELOAD=" UNTYPED_LISTINGS, "ASAN_OPTIONS=verify_asan_link_order=0"};
}

Run run_in_child(const std::function<void()>& body, const std::string& keys, int timeout_seconds) {
    return run_child(
        [&] {
            body();
            con::flush();
        },
        keys, timeout_seconds);
}

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "plot-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the name is valid only after this call.
    if (!mkdtemp(templ.data())) std::abort();
    path_ = templ;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Make everything writable again so that read-only test files go too.
    for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    write_file(*this / name, bytes);
}

std::string TempDir::read(const std::string& name) const { return read_file(*this / name); }

bool TempDir::exists(const std::string& name) const {
    return std::filesystem::exists(*this / name);
}

DeepTree::DeepTree(const std::string& root, int levels, const std::string& name) : name_(name) {
    // handles_[i] is the open directory at level i, with the root at 0. Each level is made and
    // opened relative to the one above, so the whole path may grow longer than the system accepts
    // in one call.
    handles_.push_back(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (int i = 0; i < levels; ++i) {
        mkdirat(handles_.back(), name.c_str(), 0777);
        handles_.push_back(
            openat(handles_.back(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    // One check is enough: after a failed level the handle is -1, and every later openat relative
    // to it fails as well.
    if (handles_.back() < 0) std::abort();
}

namespace {
// Empties the directory open as fd, whatever it holds.
void empty_directory(int fd) {
    // closedir also closes the descriptor it was given, and fd belongs to the caller, so the
    // listing works on a duplicate.
    int copy = dup(fd);
    DIR* listing = fdopendir(copy);
    if (!listing) return;
    while (const dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Removes files and links. It fails for a directory, which is then opened, emptied and
        // removed below.
        if (unlinkat(fd, name.c_str(), 0) == 0) continue;
        int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0) {
            // Each level of the recursion holds its own descriptors until it returns, so a deep
            // tree needs a matching number of them.
            empty_directory(child);
            close(child);
        }
        unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    }
    closedir(listing);
}
}  // namespace

DeepTree::~DeepTree() {
    // With no levels there is only the root handle and nothing to remove. The root itself is left
    // to whoever made it.
    if (handles_.size() > 1) {
        empty_directory(handles_[1]);
        unlinkat(handles_[0], name_.c_str(), AT_REMOVEDIR);
    }
    // Closed last, because the removal above goes through these handles.
    for (int fd : handles_) close(fd);
}

std::string DeepTree::path(int level) const {
    // Relative to the root and ending in a slash: level 2 of a tree named d gives "d/d/", level 0
    // an empty string.
    std::string p;
    for (int i = 0; i < level; ++i) p += name_ + "/";
    return p;
}

void DeepTree::write(int level, const std::string& name, const std::string& bytes) const {
    int fd = openat(handles_[static_cast<std::size_t>(level)], name.c_str(),
                    O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // A short write counts as a failure too. The :: is needed because the member function of the
    // same name hides the system call.
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    close(fd);
}

std::string DeepTree::read(int level, const std::string& name) const {
    int fd = openat(handles_[static_cast<std::size_t>(level)], name.c_str(), O_RDONLY | O_CLOEXEC);
    std::string bytes;
    // A missing file reads as empty; exists tells the two apart.
    if (fd < 0) return bytes;
    char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        bytes.append(buf, static_cast<std::size_t>(n));
    close(fd);
    return bytes;
}

bool DeepTree::exists(int level, const std::string& name) const {
    struct stat st;
    // A link counts as present even if its target is missing.
    return fstatat(handles_[static_cast<std::size_t>(level)], name.c_str(), &st,
                   AT_SYMLINK_NOFOLLOW) == 0;
}

TerminalView view_terminal(const std::string& bytes, TerminalSize size) {
    const int width = size.columns, height = size.rows;
    // A cell is a string because one character may take several bytes.
    std::vector<std::vector<std::string>> cells(height, std::vector<std::string>(width, " "));
    TerminalView view;
    view.background.assign(height, std::vector<int>(width, -1));
    // Positions count from 1 as in the escape sequences, hence the - 1 at each access. x may reach
    // width + 1 after the last column is filled. top and bottom bound the scrolling region.
    int x = 1, y = 1, top = 1, bottom = height, saved_x = 1, saved_y = 1;
    int background = -1;
    auto erase = [&](int row, int from, int to) {
        for (int c = from; c <= to && c <= width; ++c) {
            cells[row - 1][c - 1].assign(1, ' ');
            // An erased cell takes the background in force now, not the default one.
            view.background[row - 1][c - 1] = background;
        }
    };
    auto line_feed = [&] {
        // Only the bottom row of the region scrolls; elsewhere the cursor just moves down, at most
        // to the last row. With region 2 to 4 and the cursor in row 4, rows 3 and 4 move to 2 and
        // 3, row 4 is cleared and row 1 stays.
        if (y != bottom) {
            y = std::min(y + 1, height);
            return;
        }
        for (int r = top; r < bottom; ++r) {
            cells[r - 1] = cells[r];
            view.background[r - 1] = view.background[r];
        }
        erase(bottom, 1, width);
    };
    for (std::size_t i = 0; i < bytes.size();) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7e)) ++end;
            std::string params = bytes.substr(i + 2, end - i - 2);
            // A sequence cut off by the end of the bytes gets 0, matches no case, and the loop
            // ends.
            char final = end < bytes.size() ? bytes[end] : 0;
            i = end + 1;
            if (!params.empty() && params[0] == '?') continue;  // modes
            std::vector<int> n;
            std::stringstream in(params);
            for (std::string part; std::getline(in, part, ';');)
                n.push_back(part.empty() ? 0 : std::stoi(part));
            auto arg = [&](std::size_t k, int fallback) {
                return k < n.size() && n[k] > 0 ? n[k] : fallback;
            };
            switch (final) {
            // The row comes first: "5;10" puts y at 5 and x at 10. Both are held inside the
            // screen.
            case 'H': y = std::min(arg(0, 1), height), x = std::min(arg(1, 1), width); break;
            case 'A': y = std::max(y - arg(0, 1), 1); break;
            case 'B': y = std::min(y + arg(0, 1), height); break;
            case 'C': x = std::min(x + arg(0, 1), width); break;
            case 'D': x = std::max(x - arg(0, 1), 1); break;
            // Erases without moving the cursor: at x 3 a count of 4 clears columns 3 to 6.
            case 'X': erase(y, x, x + arg(0, 1) - 1); break;
            case 'K': erase(y, x, width); break;
            case 'J':
                if (arg(0, 0) == 2)
                    for (int r = 1; r <= height; ++r) erase(r, 1, width);
                if (arg(0, 0) == 0) {
                    erase(y, x, width);
                    for (int r = y + 1; r <= height; ++r) erase(r, 1, width);
                }
                break;
            case 'r':
                // Without parameters this is the whole screen again. A region that is empty,
                // reversed or too tall is ignored; an accepted one sends the cursor home.
                if (arg(0, 1) < arg(1, height) && arg(1, height) <= height) {
                    top = arg(0, 1), bottom = arg(1, height), x = 1, y = 1;
                }
                break;
            case 'm':
                // No parameter at all means 0, a full reset.
                if (n.empty()) n.push_back(0);
                for (int code : n) {
                    if (code == 0) background = -1;
                    if (code >= 40 && code <= 47) background = code - 40;
                }
                // Describes the latest colour sequence only: "44;0" sets it, "0;44" clears it
                // because a background remains.
                view.colours_reset = background == -1 && (n.back() == 0 || params.empty());
                break;
            }
            continue;
        }
        if (b == 0x1b) {
            char c = i + 1 < bytes.size() ? bytes[i + 1] : 0;
            if (c == 'D') line_feed();
            if (c == '7') saved_x = x, saved_y = y;
            if (c == '8') x = saved_x, y = saved_y;
            i += 2;
            continue;
        }
        if (b == '\r') {
            x = 1, ++i;
        } else if (b == '\n') {
            // Moves down but not back to column 1, in keeping with the ONLCR mode that
            // run_child_on_pty switches off.
            line_feed(), ++i;
        } else if (b == '\b') {
            x = std::max(x - 1, 1), ++i;
        } else if (b < 0x20) {
            ++i;
        } else {
            // The first byte of a UTF-8 character gives its length: 0xe2, for example, starts one
            // of 3 bytes. Whatever the length, it fills one cell.
            std::size_t length = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
            // The wrap waits for the next character, so filling the last cell of the bottom row
            // does not scroll the screen by itself.
            if (x > width) x = 1, line_feed();  // pending wrap
            cells[y - 1][x - 1] = bytes.substr(i, length);
            view.background[y - 1][x - 1] = background;
            ++x;
            i += length;
        }
    }
    for (auto& row : cells) {
        std::string text;
        for (auto& cell : row) text += cell;
        view.rows.push_back(text);
    }
    // A cursor waiting to wrap stands at width + 1 and is reported in the last column.
    view.cursor_x = std::min(x, width);
    view.cursor_y = y;
    return view;
}

std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Adds a CR before every \n, so the text passed in should not contain \r\n already.
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

void feed_keys(const std::string& keys) {
    // Runs once per process. Standard input becomes /dev/null for good, so a read beyond the fed
    // keys meets the end of input instead of waiting on the terminal of whoever runs the tests.
    static bool detached = [] {
        int fd = open("/dev/null", O_RDONLY);
        dup2(fd, STDIN_FILENO);
        close(fd);
        return true;
    }();
    (void)detached;
    kbd::feed(keys);
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only CR LF ends a line, and text after the last one is left out: "a\r\nb" gives just "a".
    for (auto end = text.find("\r\n"); end != std::string::npos;
         start = end + 2, end = text.find("\r\n", start))
        lines.push_back(text.substr(start, end - start));
    return lines;
}

Conversion convert(const std::string& name, const std::string& input,
                   const std::vector<std::string>& args, const std::string& keys) {
    TempDir dir;
    dir.write("in.dat", input);
    // The names are passed without an extension, while the files written and read back are in.dat
    // and out.dat. The caller's arguments follow them.
    std::vector<std::string> all{"in", "out"};
    all.insert(all.end(), args.begin(), args.end());
    Run result = run(name, all, keys, dir.path());
    // Both values are taken before dir is destroyed and its files deleted. The flag separates a
    // missing output from an empty one.
    return {result, dir.read("out.dat"), dir.exists("out.dat")};
}

std::string read_file(const std::string& path) {
    // A file that cannot be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace testkit
