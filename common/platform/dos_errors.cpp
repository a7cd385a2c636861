/*
 * Maps an errno value to a DOS error number in one switch; ENOENT alone also looks at the path,
 * because it covers both a missing file and a missing directory.
 */
#include "common/platform/dos_errors.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace dos {

int error_from_errno(int errnum, std::string_view path, bool writing) {
    switch (errnum) {
    case ENOENT: {
        // A missing file is 2, a missing directory on the way to it is 3.
        std::string p(path);
        auto slash = p.find_last_of('/');
        if (slash == std::string::npos) return kFileNotFound;
        // For "/x" the slash is at 0 and the cut would leave an empty name, so "/" is looked up;
        // "a/b" looks up "a".
        std::string dir = slash == 0 ? "/" : p.substr(0, slash);
        struct stat st;
        return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? kFileNotFound : kPathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case ENOMEM: return kOutOfMemory;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO: return writing ? kDiskWriteError : kAccessDenied;
    default: return writing ? kDiskWriteError : kAccessDenied;
    }
}

}  // namespace dos
