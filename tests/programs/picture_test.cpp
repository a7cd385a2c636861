// The picture codec on buffers: the layout byte for byte, round trips, and
// decoding of streams no encoder would write.
#include "picture/picture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The parentheses matter: with braces the two arguments would be taken as a list of two elements.
Bytes repeat(std::size_t count, std::uint8_t value) { return Bytes(count, value); }

// count nonzero bytes that differ from one another, 1 2 3 ... 255 1 2 ...
Bytes nonzero(std::size_t count) {
    Bytes b(count);
    // The remainder runs from 0 to 254, so adding 1 never gives zero, which would split the run.
    // Index 254 gives 255 and index 255 starts again at 1.
    for (std::size_t i = 0; i < count; ++i) b[i] = static_cast<std::uint8_t>(i % 255 + 1);
    return b;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes encode(const Bytes& picture) {
    Bytes out;
    // An EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns Bytes.
    EXPECT_TRUE(encode_picture(picture, nullptr, out));
    return out;
}

// The size field of a picture of the given length.
Bytes size_field(std::size_t length) {
    // The low byte comes first: 16384 is 0x4000 and gives 00 40. Two bytes hold lengths up to
    // 65535.
    return {static_cast<std::uint8_t>(length & 0xFF), static_cast<std::uint8_t>(length >> 8)};
}

struct LayoutCase {
    const char* what;
    Bytes picture;
    Bytes stream;  // after the size field
};

TEST(EncodePicture, WritesTheLayoutByteForByte) {
    const Bytes full_run = nonzero(255);
    // A stream alternates a count of zeros with a count of literal bytes and those bytes, starting
    // with zeros, so a picture that opens with a nonzero byte starts with count 00. A count of 255
    // means the run may go on: 300 zeros become FF, an empty literal count 00, then 2D for the
    // other 45. A run of exactly 255 is therefore closed by a further count of 00, as in FF 00 00,
    // while 254 zeros are just FE.
    const LayoutCase cases[] = {
        {"41 00 00 42", {0x41, 0, 0, 0x42}, {0x00, 0x01, 0x41, 0x02, 0x01, 0x42}},
        {"00 00 00 41 42 00", {0, 0, 0, 0x41, 0x42, 0}, {0x03, 0x02, 0x41, 0x42, 0x01}},
        {"300 zeros, then 07", join({repeat(300, 0), {7}}), {0xFF, 0x00, 0x2D, 0x01, 0x07}},
        {"255 nonzero, 00, 02", join({full_run, {0}, {2}}),
         join({{0x00, 0xFF}, full_run, {0x00, 0x00, 0x01, 0x01, 0x02}})},
        {"empty picture", {}, {}},
        {"254 zeros", repeat(254, 0), {0xFE}},
        {"255 zeros", repeat(255, 0), {0xFF, 0x00, 0x00}},
        {"256 zeros", repeat(256, 0), {0xFF, 0x00, 0x01}},
        {"510 zeros", repeat(510, 0), {0xFF, 0x00, 0xFF, 0x00, 0x00}},
        {"255 nonzero", full_run, join({{0x00, 0xFF}, full_run, {0x00, 0x00}})},
        {"256 nonzero", nonzero(256), join({{0x00, 0xFF}, full_run, {0x00, 0x01, 0x01}})},
        {"510 nonzero", join({full_run, full_run}),
         join({{0x00, 0xFF}, full_run, {0x00, 0xFF}, full_run, {0x00, 0x00}})},
        {"zeros, then one nonzero byte", {0, 0, 9}, {0x02, 0x01, 0x09}},
        {"first byte nonzero, ends with zeros", {5, 0, 0, 0, 0}, {0x00, 0x01, 0x05, 0x04}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encode(c.picture), join({size_field(c.picture.size()), c.stream})) << c.what;
        PictureBuffer decoded;
        // Filling the buffer with a value other than zero shows that the decoder itself clears
        // what lies behind the picture.
        decoded.fill(0xEE);
        // The decoder gets the stream from the table, not the encoder's result, so a mistake
        // shared by both cannot cancel out.
        auto result = decode_picture(join({size_field(c.picture.size()), c.stream}), decoded);
        EXPECT_EQ(result.status, DecodeStatus::kOk) << c.what;
        EXPECT_EQ(result.screen_size, c.picture.size()) << c.what;
        EXPECT_TRUE(std::equal(c.picture.begin(), c.picture.end(), decoded.begin())) << c.what;
        EXPECT_TRUE(std::all_of(decoded.begin() + static_cast<long>(c.picture.size()),
                                decoded.end(), [](auto b) { return b == 0; }))
            << c.what;
    }
}

TEST(EncodePicture, BlankScreenIs131Bytes) {
    Bytes out = encode(repeat(16384, 0));
    Bytes expected = {0x00, 0x40};
    // 16384 is 64 times 255 plus 64, so 64 full pieces are followed by a last count of 0x40. With
    // the size field that makes 2 + 128 + 1 = 131 bytes.
    for (int i = 0; i < 64; ++i) expected.insert(expected.end(), {0xFF, 0x00});
    expected.push_back(0x40);
    EXPECT_EQ(out.size(), 131u);
    EXPECT_EQ(out, expected);
}

// The callback takes no argument that could carry a counter, so the count lives here and each case
// has to reset it before encoding.
int runs_seen = 0;
void count_run() { ++runs_seen; }

TEST(EncodePicture, CallsTheBeforeRunProcedureOncePerStretch) {
    struct Case {
        Bytes picture;
        int stretches;
    };
    // A stretch is an unbroken row of zeros or of nonzero bytes, however many pieces of 255 it
    // needs. 510 nonzero, 510 zero and 1 nonzero byte make three.
    const Case cases[] = {
        {{}, 0},
        {repeat(600, 0), 1},  // three pieces, one stretch
        {nonzero(600), 1},
        {join({repeat(300, 0), {7}}), 2},
        {{1, 0, 2, 0, 3, 0, 4, 0, 5, 0}, 10},
        {join({nonzero(510), repeat(510, 0), nonzero(1)}), 3},
    };
    for (const auto& c : cases) {
        runs_seen = 0;
        Bytes out;
        ASSERT_TRUE(encode_picture(c.picture, count_run, out));
        EXPECT_EQ(runs_seen, c.stretches) << c.picture.size();
    }
}

TEST(EncodePicture, TakesAtMostTheBufferSize) {
    // The old contents show that a refused picture empties the output instead of leaving earlier
    // bytes in it.
    Bytes out{1, 2, 3};
    EXPECT_FALSE(encode_picture(repeat(kPictureBufferSize + 1, 0), nullptr, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(encode_picture(nonzero(kPictureBufferSize), nullptr, out));
    // The shift binds tighter than the bitwise or, so this rebuilds the size field: 0x41 + 0x9C00
    // = 40001, the full buffer length.
    EXPECT_EQ(out[0] | out[1] << 8, 40001);
}

TEST(EncodePicture, AlternatingBytesGrowByHalf) {
    // Worst case: every single nonzero byte costs a count of its own.
    for (auto [length, compressed] : {std::pair{32766u, 49152u}, std::pair{38399u, 57602u}}) {
        Bytes picture(length);
        // Each nonzero byte costs three bytes: a zero count, a literal count and itself. For 32766
        // that is 2 + 16383 * 3, plus 1 for the closing zero, or 49152. The odd length 38399 ends
        // on a nonzero byte and needs no closing count: 2 + 19200 * 3 = 57602.
        for (std::size_t i = 0; i < length; i += 2) picture[i] = 0xAA;
        Bytes out = encode(picture);
        EXPECT_EQ(out.size(), compressed);
        EXPECT_LE(out.size(), max_compressed_size(length));
    }
}

TEST(Codec, RandomPicturesOfEveryScreenSizeComeBack) {
    // The fixed seed gives the same pictures on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (std::size_t size : {16384u, 32766u, 38399u, 38559u}) {
        for (int zero_percent : {0, 30, 90, 100}) {
            Bytes picture(size);
            std::uniform_int_distribution<int> percent(0, 99), value(1, 255);
            // Stretches of random length, so that pieces of 255 occur often.
            std::uniform_int_distribution<std::size_t> stretch(1, 700);
            for (std::size_t pos = 0; pos < size;) {
                // Cutting the last stretch to what is left makes pos end exactly on size.
                std::size_t n = std::min(stretch(random), size - pos);
                // The draw lies between 0 and 99, so 0 percent never gives a zero stretch and 100
                // percent gives nothing else.
                bool zeros = percent(random) < zero_percent;
                for (std::size_t i = 0; i < n; ++i)
                    picture[pos + i] = zeros ? 0 : static_cast<std::uint8_t>(value(random));
                pos += n;
            }
            Bytes out = encode(picture);
            if (out.size() > kCompressedBufferSize) continue;  // the decoder does not take it
            PictureBuffer decoded;
            auto result = decode_picture(out, decoded);
            ASSERT_EQ(result.status, DecodeStatus::kOk);
            ASSERT_EQ(result.screen_size, size);
            auto written = screen_size_table(result.screen_size);
            ASSERT_TRUE(written);
            // The table caps 38559 at 38399, although the decoder restores all 38559 bytes, as the
            // comparison below checks.
            EXPECT_EQ(*written, std::min<std::size_t>(size, 38399));
            EXPECT_TRUE(std::equal(picture.begin(), picture.end(), decoded.begin()))
                << size << " bytes, " << zero_percent << "% zero stretches";
        }
    }
}

TEST(DecodePicture, HandMadeStreams) {
    struct Case {
        const char* what;
        Bytes file;
        std::uint16_t screen_size;
        Bytes start;  // the first bytes of the picture; the rest is zero
    };
    // A stream may stop at any point, and what is missing reads as zero. The size field does not
    // limit the copying either: a stated size of 1 still takes all three literal bytes.
    const Case cases[] = {
        {"size field only", {0x00, 0x40}, 16384, {}},
        {"ends after a zero run", {0x00, 0x40, 0x05}, 16384, {}},
        {"ends after a literal count", {0x00, 0x40, 0x02, 0x03}, 16384, {}},
        {"ends inside a literal run",
         {0x00, 0x40, 0x02, 0x05, 0x41, 0x42},
         16384,
         {0, 0, 0x41, 0x42}},
        {"literal bytes are copied whatever they are",
         {0x01, 0x00, 0x00, 0x03, 0x07, 0x00, 0x08},
         1,
         {0x07, 0x00, 0x08}},
        {"one byte: the missing high byte counts as zero", {0x07}, 7, {}},
        {"empty file", {}, 0, {}},
    };
    for (const auto& c : cases) {
        PictureBuffer picture;
        picture.fill(0xEE);  // what an earlier picture left
        auto result = decode_picture(c.file, picture);
        EXPECT_EQ(result.status, DecodeStatus::kOk) << c.what;
        EXPECT_EQ(result.screen_size, c.screen_size) << c.what;
        Bytes expected = c.start;
        // Resizing appends zeros, so the comparison covers the whole buffer and not just the
        // listed start.
        expected.resize(kPictureBufferSize);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), picture.begin())) << c.what;
    }
}

TEST(DecodePicture, RefusesBytesBeyondThePictureAndOverlongFiles) {
    // Zero runs up to position 40,000, then a literal run of one or two bytes.
    Bytes to_40000 = {0x41, 0x9C};
    // 156 full pieces cover 39780 positions, and the 220 after them bring the next literal to
    // index 40000, the last one in the buffer.
    for (int i = 0; i < 156; ++i) to_40000.insert(to_40000.end(), {0xFF, 0x00});
    to_40000.push_back(220);

    PictureBuffer picture;
    auto last_byte = decode_picture(join({to_40000, {0x01, 0x99}}), picture);
    EXPECT_EQ(last_byte.status, DecodeStatus::kOk);
    EXPECT_EQ(picture[40000], 0x99);

    // The second literal would land on index 40001, one past the end.
    EXPECT_EQ(decode_picture(join({to_40000, {0x02, 0x99, 0x98}}), picture).status,
              DecodeStatus::kRunsPastPicture);
    // A literal run far beyond the end, after zero runs that overshoot it.
    Bytes overshoot = {0x00, 0x40};
    // 300 pieces reach position 76500. Zeros beyond the end are accepted; only a literal there is
    // refused. The distance also exceeds 65535, so a 16-bit position would wrap to 10964 and let
    // the literal in.
    for (int i = 0; i < 300; ++i) overshoot.insert(overshoot.end(), {0xFF, 0x00});
    EXPECT_EQ(decode_picture(overshoot, picture).status, DecodeStatus::kOk);
    EXPECT_EQ(decode_picture(join({overshoot, {0x00, 0x01, 0x05}}), picture).status,
              DecodeStatus::kRunsPastPicture);

    // The file fills the compressed buffer exactly and consists of empty counts after its size
    // field, so only the length can make the next byte fail.
    Bytes longest = join({{0x00, 0x40}, repeat(kCompressedBufferSize - 2, 0)});
    EXPECT_EQ(decode_picture(longest, picture).status, DecodeStatus::kOk);
    longest.push_back(0);
    auto too_long = decode_picture(longest, picture);
    EXPECT_EQ(too_long.status, DecodeStatus::kFileTooLong);
    // The size field is reported even when the file is refused for its length.
    EXPECT_EQ(too_long.screen_size, 16384);
}

TEST(ScreenSizeTable, KnowsFourSizes) {
    // Neighbouring values such as 16383 have no entry, nor does 40001, the length of the buffer
    // itself.
    const std::pair<std::uint16_t, std::optional<std::size_t>> cases[] = {
        {16384, 16384},    {32766, 32766},        {38399, 38399},        {38559, 38399},
        {0, std::nullopt}, {16383, std::nullopt}, {40001, std::nullopt}, {65535, std::nullopt},
    };
    for (auto [size, written] : cases) EXPECT_EQ(screen_size_table(size), written) << size;
}

}  // namespace
