#include "engine/sdl/PictureSize.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace engine::sdl {
namespace {

constexpr int kMostPixelsASide = 1 << 15;

std::optional<PictureSize> Checked(std::uint32_t w, std::uint32_t h) {
    if (w == 0 || h == 0 || w > kMostPixelsASide || h > kMostPixelsASide) return std::nullopt;
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

std::uint32_t BigEndian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// The first chunk of a PNG is its header: width and height, four bytes each.
std::optional<PictureSize> PngSize(std::ifstream& in) {
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    for (std::size_t i = 0; i < kSignature.size(); ++i)
        if (head[i] != kSignature[i]) return std::nullopt;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return std::nullopt;
    return Checked(BigEndian(&head[16], 4), BigEndian(&head[20], 4));
}

// A JPEG is a run of marked segments; the frame header (a start-of-frame marker) holds the size.
std::optional<PictureSize> JpegSize(std::ifstream& in) {
    unsigned char b[2] = {};
    if (!in.read(reinterpret_cast<char*>(b), 2) || b[0] != 0xff || b[1] != 0xd8) return std::nullopt;
    for (;;) {
        int c = in.get();
        if (c != 0xff) return std::nullopt;
        while (c == 0xff)
            c = in.get();  // fill bytes
        if (c == std::ifstream::traits_type::eof()) return std::nullopt;
        const int marker = c;
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length
        if (marker == 0xd9 || marker == 0xda) return std::nullopt;  // the image data before any frame
        unsigned char len[2] = {};
        if (!in.read(reinterpret_cast<char*>(len), 2)) return std::nullopt;
        const std::uint32_t length = BigEndian(len, 2);
        if (length < 2) return std::nullopt;
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            unsigned char f[5] = {};  // precision, height, width
            if (length < 7 || !in.read(reinterpret_cast<char*>(f), 5)) return std::nullopt;
            return Checked(BigEndian(&f[3], 2), BigEndian(&f[1], 2));
        }
        if (!in.seekg(length - 2, std::ios::cur)) return std::nullopt;
    }
}

}  // namespace

std::optional<PictureSize> ReadPictureSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const int first = in.peek();
    if (first == 0x89) return PngSize(in);
    if (first == 0xff) return JpegSize(in);
    return std::nullopt;
}

}  // namespace engine::sdl
