// A face chain at one pixel size: what a font handle draws and measures with. Instances are
// shared by every handle asking for the same face, size and style, and live for the process,
// so a font created and deleted per popup reuses its glyphs the next time.
#pragma once

#include "platform/api/Gdi.h"
#include "platform/graphics/FontConfig.h"
#include "platform/graphics/GlyphCache.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat::gfx {

class FontFace;

// A cell's ascent and descent as fractions ascent/unitsPerEm, descent/unitsPerEm of the em.
struct CellShape {
    int ascent = 0;
    int descent = 0;
    int unitsPerEm = 1;
    bool operator==(const CellShape&) const = default;
    auto operator<=>(const CellShape&) const = default;
};

struct FontKey {
    std::string familyUtf8;
    int emPixels = 0;  // the em (character height), in pixels
    int weight = 400;
    bool italic = false;
    // When set, the cell has this shape instead of the drawing face's own: a stand-in keeps
    // the cell of the face it stands in for, so text sits where the layout expects it.
    std::optional<CellShape> cell;
    // When set, every character advances as in the fixed-pitch face the drawing face stands
    // in for: a half-width one (a single byte in code page 932) half the em, rounded, any
    // other the whole em. A glyph wider than its cell is narrowed to it, every glyph is
    // centred in it, none is widened; so a text measures the same on every machine.
    bool fixedPitch = false;
    bool operator==(const FontKey&) const = default;
};

class FontInstance {
public:
    // query: what the chain answers, asked again (FontConfig::Reask) when a face of a kept
    // answer does not open; none for a chain given as it is.
    FontInstance(std::shared_ptr<const FaceChain> chain, int emPixels, int weight, std::optional<CellShape> cell,
        bool fixedPitch = false, std::optional<FaceQuery> query = std::nullopt);
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    int EmPixels() const { return m_em; }
    // The whole metrics. The average character width is measured on first use (52 glyphs
    // loaded and hinted), and only dialog units and GetTextMetrics ask for it: most fonts
    // only draw.
    const TEXTMETRIC& Metrics();
    // What drawing and measuring text need, without the average.
    int Height() const { return m_metrics.tmHeight; }
    int Ascent() const { return m_metrics.tmAscent; }
    // The family of the face that draws what it can, "" when no face could be opened.
    std::string PrimaryFamily() const;
    // The family of the face that draws this character, "" when none does.
    std::string FamilyFor(char32_t ch);

    // Whole-pixel advance; control characters have none.
    int Advance(char32_t ch);
    // The glyph image for drawing (no image for a control character: nullptr).
    std::shared_ptr<const CachedGlyph> Image(char32_t ch);

private:
    struct Mapped {
        FontFace* face = nullptr;
        unsigned glyph = 0;
        GlyphFit fit;  // the default unless fixed pitch
    };
    Mapped Found(char32_t ch);
    // The face i of the chain, opened on first use. When it does not open and the chain is a
    // kept answer, the chain is replaced by fontconfig's own answer and nullptr returned:
    // the caller starts over (ChainReplaced).
    FontFace* Slot(std::size_t i);
    Mapped Map(char32_t ch);
    int AdvanceOf(char32_t ch, bool withImage);

    std::shared_ptr<const FaceChain> m_chain;
    std::optional<FaceQuery> m_query;
    std::vector<FontFace*> m_faces;  // opened lazily; not owned
    std::vector<bool> m_tried;
    int m_em;
    bool m_fixedPitch;
    TEXTMETRIC m_metrics {};
    bool m_averageMeasured = false;  // tmAveCharWidth is set
    std::unordered_map<char32_t, Mapped> m_map;
};

// The shared instance for a key; the face is resolved through the program's font rules.
std::shared_ptr<FontInstance> GetFontInstance(const FontKey& key);

// The pixel size of the em for a LOGFONT height with the key's face and cell: a negative
// height is the character height itself, a positive one the cell height, 0 the stock GUI
// font's 12 pixels. The key's own emPixels is not used.
int EmPixelsFor(const FontKey& key, LONG lfHeight);

}  // namespace plat::gfx
