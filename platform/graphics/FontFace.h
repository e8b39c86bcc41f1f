// FreeType faces, one per font file face, shared by every font that draws with it and kept
// for the life of the process.
#pragma once

#include "platform/graphics/FontConfig.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat::gfx {

struct GlyphFit;
struct GlyphImage;

// Vertical metrics of a face at one size, in whole pixels: ascent above and descent below
// the baseline, as the classic system measures a cell (from the face's Windows metrics
// where it has them).
struct FaceMetrics {
    int ascent = 0;
    int descent = 0;
};

// Where a glyph reaches horizontally, in 1/64 pixel from the pen position: the union of its
// advance and its ink, so a glyph fitted by this box keeps both inside a cell.
struct GlyphSpan {
    std::int32_t left = 0;
    std::int32_t right = 0;
};

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The face for that file and index; nullptr when FreeType cannot open it.
    static FontFace* Open(const FaceFile& file);

    int Id() const { return m_id; }
    const std::string& Family() const { return m_family; }

    // 0 when the face has no glyph for the character.
    unsigned GlyphIndex(char32_t ch) const;

    FaceMetrics Metrics(int pixelSize) const;

    // The widest advance the face declares, at that size.
    int MaxAdvance(int pixelSize) const;

    // The pixel size whose cell (ascent + descent) is as near as possible to cellHeight.
    int PixelSizeForCell(int cellHeight) const;

    // The glyph's reach at an em of pixelSize, as Render draws it without a fit.
    GlyphSpan Span(int pixelSize, unsigned glyphIndex);

    // Loads (and with withImage rasterises, anti-aliased) one glyph at an em of pixelSize,
    // fitted as fit says. Called by the glyph cache on a miss.
    GlyphImage Render(int pixelSize, unsigned glyphIndex, bool withImage, const GlyphFit& fit);

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl, int id, std::string family);

    std::unique_ptr<Impl> m_impl;
    int m_id;
    std::string m_family;
};

}  // namespace plat::gfx
