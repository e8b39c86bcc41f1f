/*
 * Steps through a PNG's chunks from the signature to IEND, carrying the read position, whether an
 * IDAT has been seen and the layout being filled in. The header's fields are checked as it is met,
 * while pixel data is not decompressed and CRCs are stepped over without being compared.
 */
#include "platform/graphics/PngCheck.h"

#include <cstring>
#include <string_view>

#include "platform/graphics/BmpDecoder.h"

namespace plat::gfx {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkOverhead = 12;  // length, type, CRC
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;

// PNG stores numbers most significant byte first, so the bytes 00 00 01 00 give 256. The caller
// makes sure that four bytes exist at the offset.
std::uint32_t Be32(std::span<const std::uint8_t> b, std::size_t at)
{
    return (static_cast<std::uint32_t>(b[at]) << 24) | (static_cast<std::uint32_t>(b[at + 1]) << 16)
        | (static_cast<std::uint32_t>(b[at + 2]) << 8) | static_cast<std::uint32_t>(b[at + 3]);
}

bool IsChunkType(std::span<const std::uint8_t> type)
{
    for (std::uint8_t c : type)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

// The view borrows the file's bytes, so it lasts only as long as they do.
std::string_view TypeOf(std::span<const std::uint8_t> type)
{
    return std::string_view(reinterpret_cast<const char*>(type.data()), type.size());
}

// Bit depths each colour type allows.
bool DepthFitsColourType(int depth, int colourType)
{
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;  // grey
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;  // palette
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;  // RGB, grey + alpha, RGBA
    default:
        return false;
    }
}

// Writes the size to out only once every field has passed; a failed check leaves it untouched.
bool CheckHeader(std::span<const std::uint8_t> data, PngLayout& out)
{
    if (data.size() != 13)
        return false;
    const std::uint32_t width = Be32(data, 0);
    const std::uint32_t height = Be32(data, 4);
    const int depth = data[8];
    const int colourType = data[9];
    // Compression, filter method and interlace: only the ones the format defines.
    if (data[10] != 0 || data[11] != 0 || data[12] > 1 || !DepthFitsColourType(depth, colourType)
        || !BitmapSizeIsSane(width, height))
        return false;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return true;
}

}  // namespace

std::optional<PngLayout> CheckPngStructure(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < sizeof(kSignature) || std::memcmp(bytes.data(), kSignature, sizeof(kSignature)) != 0)
        return std::nullopt;
    PngLayout layout;
    bool haveData = false;
    std::size_t at = sizeof(kSignature);
    for (bool first = true;; first = false) {
        if (bytes.size() - at < kChunkOverhead)
            return std::nullopt;
        const std::uint32_t length = Be32(bytes, at);
        // Sizes are subtracted rather than added so that a huge length cannot overflow, and the
        // check above has already left room for the overhead. With 45 bytes and the position at 8,
        // at most 45 - 8 - 12 = 25 data bytes fit.
        if (length > kMaxChunkLength || length > bytes.size() - at - kChunkOverhead)
            return std::nullopt;
        const std::span<const std::uint8_t> type = bytes.subspan(at + 4, 4);
        const std::span<const std::uint8_t> data = bytes.subspan(at + 8, length);
        if (!IsChunkType(type))
            return std::nullopt;
        const std::string_view name = TypeOf(type);
        if (first != (name == "IHDR"))
            return std::nullopt;  // IHDR comes first, and only there
        if (first && !CheckHeader(data, layout))
            return std::nullopt;
        haveData = haveData || name == "IDAT";
        // A 13-byte IHDR moves the position from 8 to 8 + 12 + 13 = 33. Even an empty chunk
        // advances it by 12, so the walk always ends.
        at += kChunkOverhead + length;
        if (name == "IEND") {
            if (length != 0 || !haveData)
                return std::nullopt;
            layout.length = at;
            return layout;
        }
    }
}

}  // namespace plat::gfx
