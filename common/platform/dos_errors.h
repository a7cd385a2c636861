// DOS error numbers: what a failed operation reports ("Runtime error N"), and
// the number an errno value stands for.
#pragma once

#include <string_view>

namespace dos {
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kNoMoreFiles = 18;
constexpr int kReadPastEnd = 100;
constexpr int kDiskWriteError = 101;
constexpr int kFileNotOpen = 103;
constexpr int kNotOpenForInput = 104;
constexpr int kNotOpenForOutput = 105;
constexpr int kInvalidNumber = 106;
constexpr int kOutOfMemory = 203;

// The DOS number for an errno value met while opening or writing path.
int error_from_errno(int errnum, std::string_view path, bool writing = false);
}  // namespace dos
