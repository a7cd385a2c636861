/*
 * Answers questions about file names by asking the system afresh on each call, keeping no state.
 */
#include "common/platform/file_status.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "common/platform/binary_files.h"

namespace dos {

std::string current_directory() {
    std::string path(256, '\0');
    while (!::getcwd(path.data(), path.size())) {
        if (errno != ERANGE) return {};
        // ERANGE means the path and its ending zero did not fit: 256 bytes become 512, then 1024.
        path.resize(path.size() * 2);
    }
    path.resize(path.find('\0'));
    return path;
}

}  // namespace dos

bool file_exists(const std::string& name) {
    return binary::exists(binary::FileAt{binary::here, name});
}

bool same_file(const std::string& a, const std::string& b) {
    return binary::same_file(binary::FileAt{binary::here, a}, binary::FileAt{binary::here, b});
}

bool is_read_once(const std::string& name) {
    struct stat st;
    // stat follows links, so a link to a pipe counts as one; a failed stat gives false.
    return ::stat(name.c_str(), &st) == 0 &&
           (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode));
}
