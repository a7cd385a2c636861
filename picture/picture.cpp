#include "picture/picture.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kFullPiece = 255;

// The length of the stretch of zero bytes at the start of bytes, looked at
// eight bytes at a time.
std::size_t zero_stretch(const std::uint8_t* bytes, std::size_t count) {
    std::size_t n = 0;
    if (count > 1 && bytes[1] != 0) return 1;  // a single zero byte, common in detailed pictures
    for (; n + 8 <= count; n += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + n, 8);
        if (word != 0) break;
    }
    while (n < count && bytes[n] == 0) ++n;
    return n;
}

// The length of the stretch of nonzero bytes at the start of bytes. Short
// stretches, common in detailed pictures, are counted here; longer ones by the
// library's search.
std::size_t nonzero_stretch(const std::uint8_t* bytes, std::size_t count) {
    constexpr std::size_t kShortStretch = 16;
    const std::size_t head = std::min(count, kShortStretch);
    for (std::size_t n = 0; n < head; ++n)
        if (bytes[n] == 0) return n;
    if (head == count) return count;
    const void* zero = std::memchr(bytes + head, 0, count - head);
    return zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - bytes) : count;
}

}  // namespace

bool encode_picture(std::span<const std::uint8_t> picture, BeforeRun before_run,
                    std::vector<std::uint8_t>& compressed) {
    compressed.clear();
    const std::size_t count = picture.size();
    if (count > kPictureBufferSize) return false;
    compressed.resize(max_compressed_size(count));
    std::uint8_t* out = compressed.data();

    *out++ = static_cast<std::uint8_t>(count & 0xFF);
    *out++ = static_cast<std::uint8_t>(count >> 8);
    if (count != 0 && picture[0] != 0) *out++ = 0;  // the empty first zero run

    const std::uint8_t* bytes = picture.data();
    std::size_t pos = 0;
    while (pos < count) {
        if (before_run) before_run();
        if (bytes[pos] == 0) {
            std::size_t n = zero_stretch(bytes + pos, count - pos);
            pos += n;
            for (; n >= kFullPiece; n -= kFullPiece) {
                *out++ = kFullPiece;
                *out++ = 0;
            }
            *out++ = static_cast<std::uint8_t>(n);
        } else {
            std::size_t m = nonzero_stretch(bytes + pos, count - pos);
            for (; m >= kFullPiece; m -= kFullPiece) {
                *out++ = kFullPiece;
                out = std::copy_n(bytes + pos, kFullPiece, out);
                pos += kFullPiece;
                *out++ = 0;
            }
            *out++ = static_cast<std::uint8_t>(m);
            if (m == 1) {  // the commonest literal run in a detailed picture
                *out++ = bytes[pos];
            } else {
                out = std::copy_n(bytes + pos, m, out);
            }
            pos += m;
        }
    }
    compressed.resize(static_cast<std::size_t>(out - compressed.data()));
    return true;
}

DecodedPicture decode_picture(std::span<const std::uint8_t> compressed, PictureBuffer& picture) {
    picture.fill(0);
    DecodedPicture result;
    const std::size_t length = compressed.size();
    const std::uint8_t* stream = compressed.data();
    if (length > 0) result.screen_size = stream[0];
    if (length > 1) result.screen_size = static_cast<std::uint16_t>(stream[0] | stream[1] << 8);
    if (length > kCompressedBufferSize) {
        result.status = DecodeStatus::kFileTooLong;
        return result;
    }

    std::size_t p = 0;  // picture position
    std::size_t k = 2;  // stream index
    while (k < length) {
        p += stream[k];  // a zero run: the buffer holds zeros there already
        if (k + 1 >= length) break;
        const std::size_t literal = stream[k + 1];
        const std::size_t present = std::min(literal, length - (k + 2));
        if (present > 0) {
            if (p > picture.size() || present > picture.size() - p) {
                result.status = DecodeStatus::kRunsPastPicture;
                return result;
            }
            if (present == 1)  // the commonest literal run in a detailed picture
                picture[p] = stream[k + 2];
            else
                std::memcpy(picture.data() + p, stream + k + 2, present);
        }
        p += literal;
        k += literal + 2;
    }
    return result;
}

std::optional<std::size_t> screen_size_table(std::uint16_t screen_size) {
    switch (screen_size) {
    case 16384: return 16384;
    case 32766: return 32766;
    case 38399: return 38399;
    case 38559: return 38399;  // such pictures are written without their last 160 bytes
    default: return std::nullopt;
    }
}

bool expands_whole(std::size_t picture_length) {
    return picture_length <= 0xFFFF &&
           screen_size_table(static_cast<std::uint16_t>(picture_length)) == picture_length;
}
