// The real formatter on any double, number of digits and of decimals: the
// scientific and fixed forms against the exact reference of the tests (each
// written into a buffer of exactly the room its header promises), and the
// forms read back: the wide form gives back every 6-byte value, 17 digits
// give back every double.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "common/numtext.h"
#include "common/real6.h"
#include "common/realfmt.h"
#include "fuzz/support.h"
#include "tests/common/realfmt_reference.h"

namespace {

std::string scientific_in_room(double value, int digits, int exponent_digits) {
    const auto room = static_cast<std::size_t>(scientific_length_max(digits, exponent_digits));
    auto buffer = std::make_unique<char[]>(room);  // the sanitizer guards its end
    char* end = write_scientific(buffer.get(), value, digits, exponent_digits);
    return std::string(buffer.get(), end);
}

std::string fixed_in_room(double value, int decimals) {
    const auto room = static_cast<std::size_t>(fixed_length_max(decimals));
    auto buffer = std::make_unique<char[]>(room);
    char* end = write_fixed(buffer.get(), value, decimals);
    return std::string(buffer.get(), end);
}

// The scientific form shows the sign bit (of a NaN too), the fixed form a
// '-' for a value below zero only, as it does for zero.
std::string not_finite(double value, bool scientific) {
    std::string sign = scientific ? (std::signbit(value) ? "-" : " ") : (value < 0 ? "-" : "");
    return sign + (std::isnan(value) ? "NAN" : "INF");
}

double read_back(const std::string& text) {
    double value = 0;
    fuzz::expect(parse_real(text, value) == 0, "a written form does not read back: " + text);
    return value;
}

}  // namespace

// The input: a double (8 bytes), then the number of digits, of exponent
// digits and of decimals (a byte each).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const int digits = 1 + (size > 8 ? data[8] % 18 : 14);
    const int exponent_digits = 1 + (size > 9 ? data[9] % 5 : 3);
    const int decimals = size > 10 ? data[10] % 19 : 6;

    const std::string scientific = scientific_in_room(value, digits, exponent_digits);
    const std::string fixed = fixed_in_room(value, decimals);
    fuzz::expect(scientific == format_scientific(value, digits, exponent_digits),
                 "write_scientific and format_scientific differ");
    fuzz::expect(fixed == format_fixed(value, decimals), "write_fixed and format_fixed differ");
    if (!std::isfinite(value)) {
        fuzz::expect(scientific == not_finite(value, true), "not finite: " + scientific);
        fuzz::expect(fixed == not_finite(value, false), "not finite: " + fixed);
        return 0;
    }
    fuzz::expect(scientific == reference_forms::format_scientific(value, digits, exponent_digits),
                 "the scientific form is not the exact rounding: " + scientific);
    fuzz::expect(fixed == reference_forms::format_fixed(value, decimals),
                 "the fixed form is not the exact rounding: " + fixed);

    fuzz::expect(read_back(format_scientific(value, 17, 3)) == value,
                 "17 digits do not give the double back");
    const Real6 held = value;
    if (std::isfinite(held.value()))
        fuzz::expect(Real6(read_back(format_wide(held.value()))) == held,
                     "the wide form does not give the 6-byte value back");
    return 0;
}
