/*
 * Turns floats into 4-byte records, lowest byte first, and back, and tells from its first bytes
 * whether a file holds such records. The item methods take their values through record, which
 * moves the input on, except at_end, which only peeks. The end of the input is no error for them:
 * an integer or real item then reads as 0, and a text ends with what it has.
 */
#include "common/binplot.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<float>::is_iec559, "records are IEEE single precision");

namespace {

constexpr std::size_t kRecordSize = 4;

float decode(const std::uint8_t* bytes) {
    // Each byte is widened before its shift, so the top one cannot run into an int's sign bit, and
    // the host's byte order does not matter.
    std::uint32_t bits =
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return std::bit_cast<float>(bits);
}

// Infinity equals its own rounding, so it takes the finite test to keep it out.
bool is_whole(float value) { return std::isfinite(value) && std::nearbyint(value) == value; }

}  // namespace

std::string binary_record(float value) {
    auto bits = std::bit_cast<std::uint32_t>(value);
    std::string record(kRecordSize, '\0');
    // The lowest byte goes first: 1.0 is 0x3F800000 and is stored as 00 00 80 3F.
    for (char& byte : record) {
        byte = static_cast<char>(bits & 0xFF);
        bits >>= 8;
    }
    return record;
}

std::string binary_text_records(std::string_view text) {
    std::string records;
    // Taken as unsigned, a code above 127 stays positive: 0xE9 becomes 233.0, not -23.0.
    for (unsigned char c : text) records += binary_record(c);
    return records + binary_record(0.0f);
}

bool is_binary_plot_file(const std::string& name) {
    std::uint8_t bytes[2 * kRecordSize];
    std::size_t count = 0;
    if (binary::read_file(name, bytes, sizeof bytes, count) != 0 || count < kRecordSize)
        return false;
    float first = decode(bytes);
    if (!is_whole(first) || !(first >= 1 || (first >= -5 && first <= -1)) || first >= 2147483648.0f)
        return false;
    // Every flag and every count below 65536 holds a zero in its lowest byte,
    // which text never begins with. A larger line count may look like text
    // ("12 K"), so it counts as binary only when the point count after it is
    // a whole number too.
    if (bytes[0] == 0) return true;
    // For example, 65537 is stored as 80 00 80 47; with no whole record after it, the file counts
    // as text.
    if (count < 2 * kRecordSize) return false;
    float second = decode(bytes + kRecordSize);
    return is_whole(second) && std::fabs(second) < 2147483648.0f;
}

bool BinaryPlotItems::record(float& value) {
    std::uint8_t bytes[kRecordSize];
    if (input_.read(bytes, kRecordSize) < kRecordSize) return false;  // a cut record ends the file
    value = decode(bytes);
    return true;
}

bool BinaryPlotItems::peek_records(float* values, int count) {
    std::uint8_t bytes[1024 * kRecordSize];
    if (count > 1024) count = 1024;
    std::size_t wanted = static_cast<std::size_t>(count) * kRecordSize;
    if (input_.peek(bytes, wanted) < wanted) return false;
    for (int i = 0; i < count; ++i) values[i] = decode(bytes + i * kRecordSize);
    return true;
}

std::int32_t BinaryPlotItems::integer_item() {
    float value;
    if (!record(value)) return 0;
    // The range is tested before the cast, because converting a float outside the range of int32_t
    // is undefined.
    if (!is_whole(value) || std::fabs(value) >= 2147483648.0f) {
        io::fail(dos::kInvalidNumber);
        io::check("reading " + name());
    }
    return static_cast<std::int32_t>(value);
}

double BinaryPlotItems::real_item() {
    float value;
    return record(value) ? value : 0.0;
}

std::string BinaryPlotItems::text_item() {
    std::string text;
    float value;
    while (record(value) && value != 0.0f) {
        // Characters beyond the limit are dropped but their records are still read, so the next
        // item starts after the closing 0.0.
        if (text.size() < TextFile::kMaxLine)
            text.push_back(static_cast<char>(static_cast<unsigned char>(
                is_whole(value) && value > 0 && value < 256 ? value : '?')));
    }
    return text;
}

bool BinaryPlotItems::at_end() {
    float value;
    return !peek_records(&value, 1);
}
