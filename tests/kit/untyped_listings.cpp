// A library that the tests preload into a program: every directory listing
// the program reads gives each entry's type as unknown, as listings of some
// file systems do, so that the program has to find out the types itself.
#include <dirent.h>
#include <dlfcn.h>
#include <sys/types.h>

namespace {

// The C library's own function of that name.
template <class Function>
Function next_function(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

template <class Entry>
Entry* untyped(Entry* entry) {
    if (entry) entry->d_type = DT_UNKNOWN;
    return entry;
}

}  // namespace

extern "C" {

ssize_t getdents64(int fd, void* buffer, size_t length) noexcept {
    static const auto real = next_function<ssize_t (*)(int, void*, size_t)>("getdents64");
    const ssize_t n = real(fd, buffer, length);
    for (ssize_t at = 0; at < n;) {
        auto* entry = reinterpret_cast<dirent64*>(static_cast<char*>(buffer) + at);
        entry->d_type = DT_UNKNOWN;
        at += entry->d_reclen;
    }
    return n;
}

dirent* readdir(DIR* listing) {
    static const auto real = next_function<dirent* (*)(DIR*)>("readdir");
    return untyped(real(listing));
}

dirent64* readdir64(DIR* listing) {
    static const auto real = next_function<dirent64* (*)(DIR*)>("readdir64");
    return untyped(real(listing));
}
}
