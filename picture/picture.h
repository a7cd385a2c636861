// Pictures and compressed pictures.
//
// A picture (.PIC) is a plain run of bytes whose length, the screen size,
// tells the kind of screen it belongs to. Its compressed form (.CMP) is the
// screen size as an unsigned 16-bit number, low byte first, followed by a run
// stream: counts of zero bytes and runs of literal bytes, strictly alternating
// and beginning with a zero count,
//
//     Z   L b1 .. bL   Z   L b1 .. bL   ...
//
// each count from 0 to 255. A stretch longer than 254 bytes is written as
// pieces of 255, each followed by an empty count of the other kind. The
// picture viewer reads this layout too, so it is fixed byte for byte.
//
// The codec works on whole buffers in memory; it reads and writes no files and
// writes nothing on the console.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The largest picture, and so the size of every picture buffer.
constexpr std::size_t kPictureBufferSize = 40001;
// The largest compressed file the decoder takes.
constexpr std::size_t kCompressedBufferSize = 50001;

using PictureBuffer = std::array<std::uint8_t, kPictureBufferSize>;

// A bound on the compressed size of a picture of the given length: the size
// field, the leading empty zero count, and at most two stream bytes for each
// picture byte (a stretch of m nonzero bytes takes m + 1 + 2 (m / 255) bytes,
// a stretch of n zero bytes at most n).
constexpr std::size_t max_compressed_size(std::size_t picture_length) {
    return 3 + 2 * picture_length;
}

// Called once before each maximal stretch of zero bytes and once before each
// maximal stretch of nonzero bytes, however many pieces the stretch needs.
using BeforeRun = void (*)();

// Compresses picture (at most kPictureBufferSize bytes; its length becomes
// the screen size) into compressed, which is replaced. Returns false, leaving
// compressed empty, for a longer picture.
bool encode_picture(std::span<const std::uint8_t> picture, BeforeRun before_run,
                    std::vector<std::uint8_t>& compressed);

enum class DecodeStatus {
    kOk,
    kFileTooLong,      // more than kCompressedBufferSize bytes: nothing decoded
    kRunsPastPicture,  // literal bytes would land beyond the picture buffer
};

struct DecodedPicture {
    std::uint16_t screen_size = 0;
    DecodeStatus status = DecodeStatus::kOk;
};

// Expands a compressed file into picture, which is cleared to zero first. A
// stream that ends early leaves the rest of the picture zero; a literal run cut
// off by the end of the file gives the bytes that are there. Missing bytes of
// a file shorter than the size field count as zero. Nothing is read beyond the
// end of compressed nor written beyond the end of picture.
DecodedPicture decode_picture(std::span<const std::uint8_t> compressed, PictureBuffer& picture);

// The number of picture bytes written for a recorded screen size, or nothing
// when the size is not known.
std::optional<std::size_t> screen_size_table(std::uint16_t screen_size);

// Whether a picture of this length comes back whole from its compressed file:
// its length is a known screen size that expands to as many bytes.
bool expands_whole(std::size_t picture_length);
