// Icons from .ico resources. The icon directory is read here and each entry's image (a
// device-independent bitmap twice as tall as the icon: colours, then the 1-bit AND mask) is
// wrapped as a .bmp for the shared decoder; the AND mask and the choice of entry are ours,
// since no library decodes one chosen entry of an .ico. Entries stored as PNG go to libpng
// once their chunks are found to hold together (PngCheck.h).
//
// Icons are shared and never freed: one per resource, made on first use.
#include "platform/graphics/Icon.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "platform/api/Gdi.h"
#include "platform/api/Resource.h"
#include "platform/graphics/BmpDecoder.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Png.h"
#include "platform/graphics/PngCheck.h"

namespace plat::gfx {
namespace {

struct IconStore {
    std::map<std::uintptr_t, IconImages> icons;
    std::map<const void*, std::uintptr_t> byResource;
    std::uintptr_t next = 0x7F000000;
};

IconStore& Store()
{
    static IconStore store;
    return store;
}

std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8)
        | (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A PNG entry whose chunks hold together within the entry's bytes and whose header gives the
// directory's size, decoded from the signature to IEND.
std::optional<Surface> DecodePngEntry(std::span<const std::uint8_t> image, int size)
{
    const std::optional<PngLayout> layout = CheckPngStructure(image);
    if (!layout || layout->width != size || layout->height != size)
        return std::nullopt;
    return DecodePng(image.first(layout->length), true);
}

// One entry's image as a surface with alpha: the colour bitmap, made transparent where the
// AND mask is set (or by its own alpha, for a 32-bit image that has any). The image's own
// header must give the directory's size x size: an entry that says otherwise gives nothing.
std::optional<Surface> DecodeEntry(std::span<const std::uint8_t> image, int size)
{
    if (image.size() >= 8 && std::memcmp(image.data(), "\x89PNG", 4) == 0)
        return DecodePngEntry(image, size);
    if (image.size() < 40 || U32(image, 0) != 40)
        return std::nullopt;
    const std::int32_t width = static_cast<std::int32_t>(U32(image, 4));
    const std::int32_t doubled = static_cast<std::int32_t>(U32(image, 8));
    const int bitCount = U16(image, 14);
    const std::uint32_t clrUsed = U32(image, 32);
    if (width != size || doubled != 2 * size || !BitmapSizeIsSane(width, doubled))
        return std::nullopt;
    const int height = size;
    std::size_t colours = 0;
    if (bitCount <= 8)
        colours = clrUsed ? clrUsed : (std::size_t {1} << bitCount);

    // Wrap as a .bmp of the colour half: the decoder checks every size against the bytes.
    std::vector<std::uint8_t> bmp(14 + image.size());
    bmp[0] = 'B';
    bmp[1] = 'M';
    Put32(bmp, 2, static_cast<std::uint32_t>(bmp.size()));
    Put32(bmp, 10, static_cast<std::uint32_t>(14 + 40 + colours * 4));
    std::memcpy(bmp.data() + 14, image.data(), image.size());
    Put32(bmp, 14 + 8, static_cast<std::uint32_t>(height));
    Put32(bmp, 14 + 20, 0);  // image size: recomputed from the dimensions
    std::optional<Surface> colour = DecodeBmpFile(bmp, true);
    if (!colour)
        return std::nullopt;

    const std::size_t colourStride = static_cast<std::size_t>((static_cast<long long>(width) * bitCount + 31) / 32 * 4);
    const std::size_t maskStride = static_cast<std::size_t>((width + 31) / 32 * 4);
    const std::size_t maskStart = 40 + colours * 4 + colourStride * static_cast<std::size_t>(height);
    const bool haveMask = maskStart + maskStride * static_cast<std::size_t>(height) <= image.size();

    Surface out(width, height, true);
    bool anyAlpha = false;
    if (colour->HasAlpha()) {
        for (int i = 0; i < width * height && !anyAlpha; ++i)
            anyAlpha = (colour->Pixels()[i] >> 24) != 0;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = colour->Pixel(x, y);
            std::uint32_t alpha = 0xFF;
            if (anyAlpha) {
                alpha = p >> 24;
            } else if (haveMask) {
                // The mask is stored bottom-up like the colours.
                const std::size_t row = maskStart + maskStride * static_cast<std::size_t>(height - 1 - y);
                if ((image[row + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1)
                    alpha = 0;
            }
            out.Pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]
                = alpha == 0 ? 0u : ((alpha << 24) | (p & 0x00FFFFFF));
        }
    }
    return out;
}

// Nearest-pixel resampling of an icon image to size x size.
Surface Resize(const Surface& from, int size)
{
    Surface out(size, size, true);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            out.Pixels()[y * size + x] = from.Pixel(x * from.Width() / size, y * from.Height() / size);
    return out;
}

}  // namespace

std::optional<IconImages> DecodeIcoFile(std::span<const std::uint8_t> file)
{
    if (file.size() < 6 || U16(file, 0) != 0 || U16(file, 2) != 1)
        return std::nullopt;
    const std::size_t count = U16(file, 4);
    if (count == 0 || 6 + count * 16 > file.size())
        return std::nullopt;
    struct Candidate {
        int size;
        int bits;
        std::span<const std::uint8_t> image;
    };
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = 6 + i * 16;
        const int w = file[e] ? file[e] : 256;
        const int h = file[e + 1] ? file[e + 1] : 256;
        const std::size_t bytes = U32(file, e + 8);
        const std::size_t offset = U32(file, e + 12);
        if (w != h || offset > file.size() || bytes > file.size() - offset)
            continue;
        candidates.push_back({w, U16(file, e + 6), file.subspan(offset, bytes)});
    }
    // Largest first, most colours first within a size (the first listed among equals), so the
    // first entry of a size that decodes is the one to keep.
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.size != b.size ? a.size > b.size : a.bits > b.bits; });
    // Every image DecodeEntry gives is exactly its entry's size x size.
    auto first = [&](auto wanted) -> std::optional<Surface> {
        for (const Candidate& c : candidates)
            if (wanted(c.size))
                if (std::optional<Surface> s = DecodeEntry(c.image, c.size))
                    return s;
        return std::nullopt;
    };
    std::map<int, Surface> entries;
    for (const Candidate& c : candidates)
        if (!entries.contains(c.size))
            if (std::optional<Surface> decoded = DecodeEntry(c.image, c.size))
                entries.emplace(c.size, std::move(*decoded));
    std::optional<Surface> large = first([](int size) { return size == 32; });
    if (!large)
        large = first([](int) { return true; });  // no 32 x 32 image: the largest, resampled
    if (!large)
        return std::nullopt;
    if (large->Width() != 32)
        large = Resize(*large, 32);
    std::optional<Surface> small = first([](int size) { return size == 16; });
    if (!small)
        small = Resize(*large, 16);
    return IconImages {std::move(*large), std::move(*small), std::move(entries), {}};
}

int IconSize()
{
    return ScaleToDpi(32);
}

const Surface& IconImageAt(IconImages& images, int size)
{
    if (size == 32)
        return images.large;
    if (size == 16)
        return images.small;
    if (auto it = images.entries.find(size); it != images.entries.end())
        return it->second;
    if (auto it = images.resampled.find(size); it != images.resampled.end())
        return it->second;
    const Surface* source = &images.large;
    if (!images.entries.empty()) {
        auto above = images.entries.lower_bound(size);
        source = above != images.entries.end() ? &above->second : &images.entries.rbegin()->second;
    }
    return images.resampled.emplace(size, Resize(*source, std::max(1, size))).first->second;
}

namespace {

IconImages* Find(HICON icon)
{
    auto& icons = Store().icons;
    auto it = icons.find(reinterpret_cast<std::uintptr_t>(icon));
    return it == icons.end() ? nullptr : &it->second;
}

}  // namespace

plat::display::PixelView IconImage(HICON icon, int size)
{
    const IconImages* images = Find(icon);
    if (!images || (size != 16 && size != 32))
        return {};
    return size == 32 ? images->large.View() : images->small.View();
}

}  // namespace plat::gfx

using namespace plat::gfx;

HICON LoadIcon(HINSTANCE module, LPCSTR name)
{
    const ResourceEntry* entry = FindResourceEntry(module, name, RT_GROUP_ICON);
    if (!entry || !entry->data)
        return nullptr;
    IconStore& store = Store();
    if (auto it = store.byResource.find(entry->data); it != store.byResource.end())
        return reinterpret_cast<HICON>(it->second);
    std::optional<IconImages> images
        = DecodeIcoFile(std::span(static_cast<const std::uint8_t*>(entry->data), entry->size));
    if (!images)
        return nullptr;
    const std::uintptr_t id = store.next++;
    store.icons.emplace(id, std::move(*images));
    store.byResource.emplace(entry->data, id);
    return reinterpret_cast<HICON>(id);
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    IconImages* images = Find(icon);
    DeviceContext* d = DCFromHandle(dc);
    Surface* s = d ? d->Target() : nullptr;
    if (!images || !s)
        return FALSE;
    const Surface& img = IconImageAt(*images, IconSize());
    const RECT at = d->ToTarget(RECT {x, y, x + img.Width(), y + img.Height()});
    Region area = d->EffectiveClip();
    area.Intersect(at);
    for (const RECT& r : area.Rects()) {
        for (int py = r.top; py < r.bottom; ++py) {
            std::uint32_t* row = s->Pixels() + static_cast<std::size_t>(py) * static_cast<std::size_t>(s->Stride());
            for (int px = r.left; px < r.right; ++px) {
                const std::uint32_t src = img.Pixel(px - at.left, py - at.top);
                const unsigned a = src >> 24;
                if (a == 0)
                    continue;
                const std::uint32_t dst = row[px];
                auto blend = [a](unsigned sc, unsigned dc) { return (sc * a + dc * (255 - a) + 127) / 255; };
                row[px] = 0xFF000000u | (blend((src >> 16) & 0xFF, (dst >> 16) & 0xFF) << 16)
                    | (blend((src >> 8) & 0xFF, (dst >> 8) & 0xFF) << 8) | blend(src & 0xFF, dst & 0xFF);
            }
        }
    }
    s->AddDamage(area);
    return TRUE;
}
