#include "frontend/sdl/PngFile.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Log.h"

namespace brickyard {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Refuses pictures whose decoded size would be absurd (a damaged or hostile header).
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;

using Bytes = std::vector<std::uint8_t>;

void PutU32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t GetU32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

std::optional<Bytes> Deflate(const Bytes& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        return std::nullopt;
    }
    packed.resize(size);
    return packed;
}

std::optional<Bytes> Inflate(const Bytes& packed, std::size_t expected) {
    Bytes raw(expected);
    uLongf size = static_cast<uLongf>(expected);
    if (uncompress(raw.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        size != expected) {
        return std::nullopt;
    }
    return raw;
}

std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Undoes the per-row filters in place; false for an unknown filter type.
bool Unfilter(Bytes& raw, std::size_t rowBytes, std::size_t rows, std::size_t pixelBytes) {
    const Bytes zeroRow(rowBytes, 0);
    for (std::size_t y = 0; y < rows; ++y) {
        std::uint8_t* row = raw.data() + y * (rowBytes + 1);
        const std::uint8_t filter = row[0];
        std::uint8_t* cur = row + 1;
        const std::uint8_t* up = y == 0 ? zeroRow.data() : row - rowBytes;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= pixelBytes ? cur[i - pixelBytes] : 0;
            const int b = up[i];
            const int c = i >= pixelBytes ? up[i - pixelBytes] : 0;
            int predicted = 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    predicted = (a + b) / 2;
                    break;
                case 4:
                    predicted = Paeth(a, b, c);
                    break;
                default:
                    return false;
            }
            cur[i] = static_cast<std::uint8_t>(cur[i] + predicted);
        }
    }
    return true;
}

std::optional<Bytes> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t channels = 0;
};

std::optional<Header> ParseHeader(const Bytes& data) {
    if (data.size() != 13) return std::nullopt;
    Header header{GetU32(data.data()), GetU32(data.data() + 4), 0};
    const std::uint8_t depth = data[8], colorType = data[9], interlace = data[12];
    switch (colorType) {
        case 0:
            header.channels = 1;
            break;
        case 2:
            header.channels = 3;
            break;
        case 4:
            header.channels = 2;
            break;
        case 6:
            header.channels = 4;
            break;
        default:
            return std::nullopt;
    }
    if (depth != 8 || data[10] != 0 || data[11] != 0 || interlace != 0) return std::nullopt;
    if (header.width == 0 || header.height == 0 ||
        std::uint64_t{header.width} * header.height > kMaxPixels) {
        return std::nullopt;
    }
    return header;
}

RgbaImage Expand(const Bytes& raw, const Header& header) {
    RgbaImage image{static_cast<int>(header.width), static_cast<int>(header.height), {}};
    image.pixels.reserve(std::size_t{header.width} * header.height * 4);
    const std::size_t rowBytes = header.width * header.channels;
    for (std::size_t y = 0; y < header.height; ++y) {
        const std::uint8_t* row = raw.data() + y * (rowBytes + 1) + 1;
        for (std::size_t x = 0; x < header.width; ++x) {
            const std::uint8_t* p = row + x * header.channels;
            const bool grey = header.channels <= 2;
            const std::uint8_t alpha = header.channels == 2   ? p[1]
                                       : header.channels == 4 ? p[3]
                                                              : 255;
            image.pixels.insert(image.pixels.end(),
                                {p[0], grey ? p[0] : p[1], grey ? p[0] : p[2], alpha});
        }
    }
    return image;
}

}  // namespace

bool PngFile::Write(const std::filesystem::path& path, const RgbaImage& image) {
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != rowBytes * static_cast<std::size_t>(image.height)) {
        Log::Error("cannot write PNG " + path.string() + ": the image has no pixels");
        return false;
    }
    Bytes raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // filter: none; flat game screens compress well without one
        const auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes) * y;
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    const auto packed = Deflate(raw);
    if (!packed) {
        Log::Error("cannot write PNG " + path.string() + ": compression failed");
        return false;
    }
    Bytes file(kSignature.begin(), kSignature.end());
    Bytes header;
    PutU32(header, static_cast<std::uint32_t>(image.width));
    PutU32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no interlace
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", *packed);
    PutChunk(file, "IEND", {});

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) {
        Log::Error("cannot write PNG " + path.string());
        return false;
    }
    return true;
}

std::optional<RgbaImage> PngFile::Read(const std::filesystem::path& path) {
    const auto file = ReadAll(path);
    if (!file || file->size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), file->begin())) {
        return std::nullopt;
    }
    std::optional<Header> header;
    Bytes packed;
    bool ended = false;
    for (std::size_t at = kSignature.size(); !ended;) {
        if (file->size() - at < 12) return std::nullopt;
        const std::uint32_t length = GetU32(file->data() + at);
        if (length > file->size() - at - 12) return std::nullopt;
        const std::uint8_t* type = file->data() + at + 4;
        const std::uint8_t* data = type + 4;
        if (GetU32(data + length) != static_cast<std::uint32_t>(crc32(0L, type, length + 4)))
            return std::nullopt;
        const std::string name(type, type + 4);
        if (name == "IHDR") {
            header = ParseHeader(Bytes(data, data + length));
            if (!header) return std::nullopt;
        } else if (name == "IDAT") {
            packed.insert(packed.end(), data, data + length);
        } else if (name == "IEND") {
            ended = true;
        } else if ((type[0] & 0x20) == 0) {
            return std::nullopt;  // a critical chunk we do not understand (a palette, say)
        }
        at += std::size_t{length} + 12;
    }
    if (!header) return std::nullopt;
    const std::size_t rowBytes = header->width * header->channels;
    auto raw = Inflate(packed, (rowBytes + 1) * header->height);
    if (!raw || !Unfilter(*raw, rowBytes, header->height, header->channels)) return std::nullopt;
    return Expand(*raw, *header);
}

}  // namespace brickyard
