// The key decoder on any byte stream (standard input not a terminal): keys
// read until the input ends, or, when the first byte is odd, line entries.
// Without ESC the keys are the bytes, every line end (CR, LF or CR LF) one
// Enter; with ESC sequences every key is still a byte code, an extended key a
// 0 and a scan code, and no key comes from nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/keyboard.h"
#include "fuzz/support.h"

namespace {

// The keys of a stream without ESC.
std::vector<int> model_keys(std::string_view bytes) {
    std::vector<int> keys;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        keys.push_back(b == '\r' || b == '\n' ? kbd::kEnter : b);
    }
    return keys;
}

// The line entries of a stream without ESC: a last line without its end
// counts, an empty rest is the end of the input.
std::vector<std::string> model_lines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(bytes[i]);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void check_keys(std::string_view bytes) {
    kbd::feed(bytes);
    std::vector<int> keys;
    int code = fuzz::exit_code_of([&] {
        for (;;) {
            keys.push_back(kbd::read_key());
            fuzz::expect(keys.size() <= bytes.size(), "more keys than bytes");
        }
    });
    fuzz::expect(code == 1, "the end of the keys is not the end of the input");
    for (int key : keys) fuzz::expect(key >= 0 && key <= 255, "a key code beyond a byte");
    if (bytes.find('\x1b') == std::string_view::npos)
        fuzz::expect(keys == model_keys(bytes), "the keys are not the bytes");
}

void check_lines(std::string_view bytes) {
    kbd::feed(bytes);
    std::vector<std::string> lines;
    int code = fuzz::exit_code_of([&] {
        for (;;) {
            lines.push_back(kbd::read_line());
            fuzz::expect(lines.size() <= bytes.size(), "more lines than bytes");
        }
    });
    fuzz::expect(code == 1, "the end of the lines is not the end of the input");
    for (const std::string& line : lines)
        fuzz::expect(line.find_first_of("\r\n") == std::string::npos, "a line end in a line");
    if (bytes.find('\x1b') == std::string_view::npos)
        fuzz::expect(lines == model_lines(bytes), "the lines are not the stream's lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The keyboard's buffer takes 4096 bytes at a time.
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1,
                           std::min<std::size_t>(size - 1, 4096));
    if (data[0] & 1)
        check_lines(bytes);
    else
        check_keys(bytes);
    return 0;
}
