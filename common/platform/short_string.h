// The strings of the old run-time: at most 255 characters, the longer cut.
#pragma once

#include <cstddef>
#include <string>

constexpr std::size_t kMaxString = 255;
inline std::string cut(std::string s) {
    if (s.size() > kMaxString) s.resize(kMaxString);
    return s;
}
