// The binary record reader on any bytes, driven by the first bytes of the
// input: records, peeks of up to 1024 records, flags and counts, reals, texts,
// the end test and a fresh start, each against a model that decodes the
// records of the rest straight from the bytes. The recognition of the binary
// form is checked against its rule too.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/binplot.h"
#include "fuzz/support.h"

namespace {

constexpr std::size_t kScript = 8;

bool whole(float v) { return std::isfinite(v) && std::nearbyint(v) == v; }

bool same_bits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

struct Model {
    std::vector<float> records;
    std::size_t next = 0;

    bool has(std::size_t n) const { return next + n <= records.size(); }
    float take() { return records[next++]; }
};

// One step of the script; false when the reader ended the program.
bool step(int op, int arg, BinaryPlotItems& items, Model& model) {
    switch (op % 7) {
    case 0: {
        float value;
        bool got = items.record(value);
        fuzz::expect(got == model.has(1), "record() tells the end otherwise");
        if (got) fuzz::expect(same_bits(value, model.take()), "a record is misread");
        return true;
    }
    case 1: {
        int count = 1 + arg * 5;  // up to 1276, beyond the 1024 a peek takes
        std::vector<float> values(1024);
        bool got = items.peek_records(values.data(), count);
        int taken = std::min(count, 1024);
        fuzz::expect(got == model.has(static_cast<std::size_t>(taken)),
                     "peek_records tells the end otherwise");
        for (int i = 0; got && i < taken; ++i)
            fuzz::expect(same_bits(values[static_cast<std::size_t>(i)],
                                   model.records[model.next + static_cast<std::size_t>(i)]),
                         "a peeked record is misread");
        return true;
    }
    case 2: {
        std::int32_t value = 0;
        bool ok = fuzz::exit_code_of([&] { value = items.integer_item(); }) == -1;
        if (!model.has(1)) return fuzz::expect(ok && value == 0, "a count at the end"), true;
        float v = model.take();
        bool valid = whole(v) && std::fabs(v) < 2147483648.0f;  // a count
        fuzz::expect(ok == valid, "a count that is no whole number is taken, or one refused");
        if (ok) fuzz::expect(value == static_cast<std::int32_t>(v), "a count is misread");
        return ok;
    }
    case 3: {
        double value = items.real_item();
        double expected = model.has(1) ? model.take() : 0.0;
        fuzz::expect(value == expected || (std::isnan(value) && std::isnan(expected)),
                     "a real is misread");
        return true;
    }
    case 4: {
        std::string text = items.text_item();
        std::string expected;
        while (model.has(1)) {
            float v = model.take();
            if (v == 0.0f) break;
            if (expected.size() < TextFile::kMaxLine)
                expected.push_back(whole(v) && v > 0 && v < 256
                                       ? static_cast<char>(static_cast<unsigned char>(v))
                                       : '?');
        }
        fuzz::expect(text == expected, "a text is misread");
        return true;
    }
    case 5: fuzz::expect(items.at_end() == !model.has(1), "at_end() is wrong"); return true;
    default:
        items.open();
        model.next = 0;
        return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kScript) return 0;
    const std::uint8_t* file = data + kScript;
    const std::size_t length = size - kScript;
    const std::string path = fuzz::scratch_file("input.bin", file, length);

    Model model;
    for (std::size_t i = 0; i + 4 <= length; i += 4) {
        std::uint32_t bits = file[i] | file[i + 1] << 8 | file[i + 2] << 16 |
                             static_cast<std::uint32_t>(file[i + 3]) << 24;
        model.records.push_back(std::bit_cast<float>(bits));
    }
    // A flag or a line count first; a count that does not begin with a zero
    // byte (65536 or more) is followed by a whole point count.
    auto count = [](float v) { return whole(v) && std::fabs(v) < 2147483648.0f; };
    const auto& r = model.records;
    bool binary = !r.empty() && count(r[0]) && (r[0] >= 1 || (r[0] >= -5 && r[0] <= -1)) &&
                  (file[0] == 0 || (r.size() >= 2 && count(r[1])));
    fuzz::expect(is_binary_plot_file(path) == binary, "the binary form is recognised otherwise");

    BinaryPlotItems items(path);
    items.open();
    // Each script byte is an operation and its argument; the script runs
    // until the reader has passed the end twice.
    for (int round = 0, ends = 0; ends < 2 && round < 64; ++round) {
        std::uint8_t s = data[static_cast<std::size_t>(round) % kScript];
        if (!step(s & 7, s >> 3, items, model)) break;
        if (!model.has(1)) ++ends;
    }
    return 0;
}
