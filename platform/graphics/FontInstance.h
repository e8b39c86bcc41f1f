// A face chain at one pixel size: what a font handle draws and measures with. Instances are
// shared by every handle asking for the same face, size and style, and live for the process,
// so a font created and deleted per popup reuses its glyphs the next time.
#pragma once

#include "platform/api/Gdi.h"
#include "platform/graphics/FontConfig.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat::gfx {

class FontFace;
struct GlyphImage;

struct FontKey {
    std::string familyUtf8;
    int emPixels = 0;  // the em (character height), in pixels
    int weight = 400;
    bool italic = false;
    bool operator==(const FontKey&) const = default;
};

class FontInstance {
public:
    FontInstance(std::shared_ptr<const FaceChain> chain, int emPixels, int weight);
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    int EmPixels() const { return m_em; }
    const TEXTMETRIC& Metrics() const { return m_metrics; }
    // The family of the face that draws what it can, "" when no face could be opened.
    std::string PrimaryFamily() const;
    // The family of the face that draws this character, "" when none does.
    std::string FamilyFor(char32_t ch);

    // Whole-pixel advance; control characters have none.
    int Advance(char32_t ch);
    // The glyph image for drawing (no image for a control character: nullptr).
    std::shared_ptr<const GlyphImage> Image(char32_t ch);

private:
    struct Mapped {
        FontFace* face = nullptr;
        unsigned glyph = 0;
    };
    FontFace* Slot(std::size_t i);
    Mapped Map(char32_t ch);

    std::shared_ptr<const FaceChain> m_chain;
    std::vector<FontFace*> m_faces;  // opened lazily; not owned
    std::vector<bool> m_tried;
    int m_em;
    TEXTMETRIC m_metrics{};
    std::unordered_map<char32_t, Mapped> m_map;
};

// The shared instance for a key; the face is resolved through the program's font rules.
std::shared_ptr<FontInstance> GetFontInstance(const FontKey& key);

// The pixel size of the em for a LOGFONT height on the face the family resolves to: a
// negative height is the character height itself, a positive one the cell height, 0 the
// stock GUI font's 12 pixels.
int EmPixelsFor(const std::string& familyUtf8, LONG lfHeight, int weight, bool italic);

}  // namespace plat::gfx
