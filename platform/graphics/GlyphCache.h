// Rasterised glyphs kept between draws, keyed by (face, pixel size, glyph index, fit), so
// that redrawing the same text costs only the blending.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/graphics/CoverageRuns.h"

namespace plat::gfx {

class FontFace;

// One glyph at one size as the face renders it: its advance, and, once asked for, its
// coverage image placed relative to the pen position on the baseline (left to the right, top
// upwards).
struct GlyphImage {
    int advance = 0;  // whole pixels, as the text layout steps
    bool rendered = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // height rows of width bytes, 0..255
};

// The same glyph as the cache keeps it and text draws it: the image as runs.
struct CachedGlyph {
    int advance = 0;
    bool rendered = false;
    int left = 0;
    int top = 0;
    CoverageRuns coverage;  // its width and height are the image's

    explicit CachedGlyph(const GlyphImage& image)
        : advance(image.advance), rendered(image.rendered), left(image.left), top(image.top),
          coverage(image.coverage, image.width, image.height)
    {
    }
};

// How a glyph is fitted to a fixed-pitch cell: narrowed horizontally by xScale (16.16 fixed
// point, never above 1.0), moved right by shift (1/64 pixel) and given the cell's width as
// its advance. The default draws the glyph as its face does.
struct GlyphFit {
    std::int32_t xScale = 0x10000;
    std::int32_t shift = 0;
    int advance = -1;  // whole pixels; negative: the glyph's own advance
    bool operator==(const GlyphFit&) const = default;
};

class GlyphCache {
public:
    // The cache every font shares.
    static GlyphCache& Instance();

    // The glyph, with its coverage image when withImage. The pointer stays valid after later
    // calls even if the cache drops the entry meanwhile.
    std::shared_ptr<const CachedGlyph> Get(
        FontFace& face, int pixelSize, unsigned glyphIndex, bool withImage, const GlyphFit& fit = {});

    std::size_t Bytes() const { return m_bytes; }
    std::size_t Size() const { return m_entries.size(); }
    void Clear();

    // Past this many bytes of coverage runs the cache starts again from empty. Every glyph a
    // whole game draws (the windows' texts, the main display's and the popup's digits) takes
    // about 90 KB as runs, a digit of the popup's display size 4-6 KB of it (60-70 KB as a
    // plain image), so a game draws from the cache throughout, with room for other sizes.
    static constexpr std::size_t kByteBudget = 256u << 10;

private:
    struct Key {
        int face;
        int pixelSize;
        unsigned glyph;
        GlyphFit fit;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            std::uint64_t v = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.face)) << 48)
                ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.pixelSize)) << 32) ^ k.glyph;
            std::uint64_t f = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.fit.xScale)) << 32)
                ^ static_cast<std::uint32_t>(k.fit.shift)
                ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.fit.advance)) << 16);
            return std::hash<std::uint64_t> {}(v) ^ (std::hash<std::uint64_t> {}(f)*31);
        }
    };

    std::unordered_map<Key, std::shared_ptr<const CachedGlyph>, KeyHash> m_entries;
    std::size_t m_bytes = 0;
};

}  // namespace plat::gfx
