// Encoding and decoding speed of the picture codec, in picture bytes per
// second, on the four screen sizes: typical pictures (long stretches of zero
// bytes between short strokes) and the worst case (alternating zero and
// nonzero bytes, one run for every byte).
#include <benchmark/benchmark.h>

#include <random>

#include "picture/picture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes typical_picture(std::size_t size) {
    std::mt19937 random(static_cast<unsigned>(size));
    std::uniform_int_distribution<std::size_t> gap(20, 1500), stroke(1, 40);
    std::uniform_int_distribution<int> value(1, 255);
    Bytes picture(size);
    for (std::size_t pos = gap(random); pos < size; pos += gap(random))
        for (std::size_t n = stroke(random); n > 0 && pos < size; --n)
            picture[pos++] = static_cast<std::uint8_t>(value(random));
    return picture;
}

Bytes alternating_picture(std::size_t size) {
    Bytes picture(size);
    for (std::size_t i = 0; i < size; i += 2) picture[i] = 0x55;
    return picture;
}

void no_key_check() {}

void encode(benchmark::State& state, Bytes (*make)(std::size_t)) {
    const Bytes picture = make(static_cast<std::size_t>(state.range(0)));
    Bytes compressed;
    for (auto _ : state) {
        encode_picture(picture, no_key_check, compressed);
        benchmark::DoNotOptimize(compressed.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * picture.size()));
    state.counters["ratio"] = double(compressed.size()) / double(picture.size());
}

void decode(benchmark::State& state, Bytes (*make)(std::size_t)) {
    const Bytes picture = make(static_cast<std::size_t>(state.range(0)));
    Bytes compressed;
    encode_picture(picture, nullptr, compressed);
    if (compressed.size() > kCompressedBufferSize) {
        state.SkipWithError("the compressed picture is longer than the decoder takes");
        return;
    }
    static PictureBuffer decoded;
    for (auto _ : state) {
        decode_picture(compressed, decoded);
        benchmark::DoNotOptimize(decoded.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * picture.size()));
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int size : {16384, 32766, 38399, 38559}) b->Arg(size);
}

// The alternating pictures of the two largest sizes compress to more than the
// decoder's 50,001 bytes, so their decoding is measured on the smaller two.
void small_sizes(benchmark::internal::Benchmark* b) {
    for (int size : {16384, 32766}) b->Arg(size);
}

BENCHMARK_CAPTURE(encode, typical, typical_picture)->Apply(sizes);
BENCHMARK_CAPTURE(encode, alternating, alternating_picture)->Apply(sizes);
BENCHMARK_CAPTURE(decode, typical, typical_picture)->Apply(sizes);
BENCHMARK_CAPTURE(decode, alternating, alternating_picture)->Apply(small_sizes);

}  // namespace
