// The checks that make a .bmp safe to hand to SDL's reader, and the conversion of what it
// reads into a surface.
//
// SDL reads from a bounded memory stream, so it cannot read past the bytes; the checks here
// keep it from allocating for sizes the bytes cannot hold, and rewrite colour indices past
// the table (which SDL refuses) to index 0.
#include "platform/graphics/BmpDecoder.h"

#include <climits>
#include <cstring>
#include <vector>

#include "platform/api/Gdi.h"
#include "platform/graphics/SdlImage.h"

namespace plat::gfx {
namespace {

constexpr long long kMaxSide = 16384;
constexpr long long kMaxPixelBytes = 64ll * 1024 * 1024;

std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8)
        | (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

struct BmpLayout {
    long long width = 0;
    long long height = 0;  // rows, always positive
    int bitCount = 0;
    std::size_t pixelOffset = 0;
    std::size_t stride = 0;  // bytes per row
    std::size_t colours = 0;  // colour table entries (bit counts up to 8)
};

// Checks the headers against the file's size. nullopt for anything SDL should not be shown.
std::optional<BmpLayout> CheckHeaders(std::span<const std::uint8_t> f)
{
    if (f.size() < 14 + 12 || f[0] != 'B' || f[1] != 'M')
        return std::nullopt;
    const std::size_t offBits = U32(f, 10);
    const std::size_t headerSize = U32(f, 14);
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108
        && headerSize != 124)
        return std::nullopt;
    if (14 + headerSize > f.size())
        return std::nullopt;

    BmpLayout l;
    long long height = 0;
    int planes = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t clrUsed = 0;
    std::size_t entryBytes = 4;
    if (headerSize == 12) {
        l.width = U16(f, 18);
        height = U16(f, 20);
        planes = U16(f, 22);
        l.bitCount = U16(f, 24);
        entryBytes = 3;
    } else {
        l.width = static_cast<std::int32_t>(U32(f, 18));
        const std::int32_t h = static_cast<std::int32_t>(U32(f, 22));
        if (h == INT_MIN)
            return std::nullopt;
        height = h < 0 ? -static_cast<long long>(h) : h;  // negative: rows stored top-down
        planes = U16(f, 26);
        l.bitCount = U16(f, 28);
        compression = U32(f, 30);
        clrUsed = U32(f, 46);
    }
    l.height = height;
    if (planes != 1 || !BitmapSizeIsSane(l.width, l.height))
        return std::nullopt;
    switch (l.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (compression != BI_RGB)
            return std::nullopt;
        break;
    case 16:
    case 32:
        if (compression != BI_RGB && compression != BI_BITFIELDS)
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }

    std::size_t tableStart = 14 + headerSize;
    if (compression == BI_BITFIELDS && headerSize == 40)
        tableStart += 12;  // the three masks follow a 40-byte header
    if (l.bitCount <= 8) {
        const std::size_t maxColours = std::size_t {1} << l.bitCount;
        if (clrUsed > maxColours)
            return std::nullopt;
        l.colours = clrUsed ? clrUsed : maxColours;
    } else if (clrUsed > 256) {
        return std::nullopt;
    }
    const std::size_t tableEnd = tableStart + (l.bitCount <= 8 ? l.colours : clrUsed) * entryBytes;
    if (tableEnd > f.size())
        return std::nullopt;

    l.stride = static_cast<std::size_t>((l.width * l.bitCount + 31) / 32 * 4);
    l.pixelOffset = offBits;
    if (offBits < 14 + headerSize || offBits > f.size()
        || l.stride * static_cast<std::size_t>(l.height) > f.size() - offBits)
        return std::nullopt;
    return l;
}

// A copy of the file with every colour index past the table set to 0, or nothing when all
// indices are in range.
std::optional<std::vector<std::uint8_t>> ClampIndices(std::span<const std::uint8_t> f, const BmpLayout& l)
{
    if (l.bitCount > 8 || l.colours == (std::size_t {1} << l.bitCount))
        return std::nullopt;
    std::optional<std::vector<std::uint8_t>> copy;
    const int perByte = 8 / l.bitCount;
    const unsigned mask = (1u << l.bitCount) - 1;
    for (long long y = 0; y < l.height; ++y) {
        const std::size_t row = l.pixelOffset + static_cast<std::size_t>(y) * l.stride;
        for (long long x = 0; x < l.width; ++x) {
            const std::size_t at = row + static_cast<std::size_t>(x / perByte);
            const int shift = 8 - l.bitCount * static_cast<int>(x % perByte + 1);
            const unsigned index = (f[at] >> shift) & mask;
            if (index < l.colours)
                continue;
            if (!copy)
                copy.emplace(f.begin(), f.end());
            (*copy)[at] = static_cast<std::uint8_t>((*copy)[at] & ~(mask << shift));
        }
    }
    return copy;
}

}  // namespace

bool BitmapSizeIsSane(long long width, long long height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height * 4 <= kMaxPixelBytes;
}

std::optional<Surface> DecodeBmpFile(std::span<const std::uint8_t> file, bool keepAlpha)
{
    const std::optional<BmpLayout> layout = CheckHeaders(file);
    if (!layout)
        return std::nullopt;
    const std::optional<std::vector<std::uint8_t>> clamped = ClampIndices(file, *layout);
    const std::span<const std::uint8_t> bytes = clamped ? std::span<const std::uint8_t>(*clamped) : file;

    const SdlStreamPtr stream = ReadStreamOver(bytes);
    if (!stream)
        return std::nullopt;
    const SdlSurfacePtr loaded(SDL_LoadBMP_RW(stream.get(), 0));
    if (!loaded || loaded->w != layout->width || loaded->h != layout->height)
        return std::nullopt;
    return SurfaceFromSdl(*loaded, keepAlpha && layout->bitCount == 32 ? SdlAlpha::Keep : SdlAlpha::Drop);
}

}  // namespace plat::gfx
