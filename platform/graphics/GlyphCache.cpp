/*
 * Answers glyph requests from a shared table, rendering on a miss and keeping a running total of
 * coverage bytes that decides when the whole table is dropped.
 */
#include "platform/graphics/GlyphCache.h"

#include "platform/graphics/FontFace.h"

namespace plat::gfx {

GlyphCache& GlyphCache::Instance()
{
    static GlyphCache cache;
    return cache;
}

std::shared_ptr<const CachedGlyph> GlyphCache::Get(
    FontFace& face, int pixelSize, unsigned glyphIndex, bool withImage, const GlyphFit& fit)
{
    Key key {face.Id(), pixelSize, glyphIndex, fit};
    auto it = m_entries.find(key);
    // An entry kept without its image counts as a miss once the image is wanted; the new glyph
    // then replaces it below.
    if (it != m_entries.end() && (it->second->rendered || !withImage)) {
        return it->second;
    }

    auto glyph = std::make_shared<const CachedGlyph>(face.Render(pixelSize, glyphIndex, withImage, fit));
    std::size_t bytes = glyph->coverage.Bytes();
    if (m_bytes + bytes > kByteBudget) {
        Clear();
        // Clearing invalidates the iterator, so end() sends the glyph to the insert branch.
        it = m_entries.end();
    }
    m_bytes += bytes;
    if (it != m_entries.end()) {
        m_bytes -= it->second->coverage.Bytes();
        it->second = glyph;
    } else {
        m_entries.emplace(key, glyph);
    }
    return glyph;
}

void GlyphCache::Clear()
{
    m_entries.clear();
    m_bytes = 0;
}

}  // namespace plat::gfx
