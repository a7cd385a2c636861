// The picture codec on any bytes: read as a compressed file, the decoder
// agrees with a plain byte-at-a-time model of the run stream and stays in its
// buffer; read as a picture, encoding then decoding gives it back, within the
// bound on the compressed size, with one call before each stretch.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/support.h"
#include "picture/picture.h"

namespace {

// The run stream as its layout reads: the size field, then zero counts and
// literal runs in turn. Missing bytes of the size field count as zero.
DecodedPicture model_decode(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& picture) {
    picture.assign(kPictureBufferSize, 0);
    DecodedPicture result;
    result.screen_size =
        static_cast<std::uint16_t>((in.size() > 0 ? in[0] : 0) | (in.size() > 1 ? in[1] << 8 : 0));
    if (in.size() > kCompressedBufferSize) {
        result.status = DecodeStatus::kFileTooLong;
        return result;
    }
    std::size_t p = 0, k = 2;
    while (k < in.size()) {
        p += in[k++];
        if (k >= in.size()) break;
        std::size_t literal = in[k++];
        for (std::size_t i = 0; i < literal && k < in.size(); ++i, ++k, ++p) {
            if (p >= picture.size()) {
                result.status = DecodeStatus::kRunsPastPicture;
                return result;
            }
            picture[p] = in[k];
        }
    }
    return result;
}

int runs_seen = 0;
void count_run() { ++runs_seen; }

// The maximal stretches of zero and of nonzero bytes.
int stretches(std::span<const std::uint8_t> picture) {
    int n = 0;
    for (std::size_t i = 0; i < picture.size(); ++i)
        if (i == 0 || (picture[i] == 0) != (picture[i - 1] == 0)) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    auto picture = std::make_unique<PictureBuffer>();  // the sanitizer guards its end
    std::vector<std::uint8_t> model;
    DecodedPicture decoded = decode_picture(input, *picture);
    DecodedPicture expected = model_decode(input, model);
    fuzz::expect(decoded.screen_size == expected.screen_size, "the screen size is misread");
    fuzz::expect(decoded.status == expected.status, "the decoder's status differs from the model");
    if (decoded.status == DecodeStatus::kOk)
        fuzz::expect(std::equal(model.begin(), model.end(), picture->begin()),
                     "the decoded picture differs from the model");

    if (size > kPictureBufferSize) return 0;
    std::vector<std::uint8_t> compressed;
    runs_seen = 0;
    fuzz::expect(encode_picture(input, count_run, compressed), "a picture was not encoded");
    fuzz::expect(runs_seen == stretches(input), "not one call before each stretch");
    fuzz::expect(compressed.size() <= max_compressed_size(size), "beyond the bound");
    decoded = decode_picture(compressed, *picture);
    fuzz::expect(decoded.status == DecodeStatus::kOk && decoded.screen_size == (size & 0xFFFF),
                 "an encoded picture does not decode");
    fuzz::expect(std::equal(input.begin(), input.end(), picture->begin()) &&
                     std::all_of(picture->begin() + static_cast<long>(size), picture->end(),
                                 [](std::uint8_t b) { return b == 0; }),
                 "encoding then decoding does not give the picture back");
    return 0;
}
