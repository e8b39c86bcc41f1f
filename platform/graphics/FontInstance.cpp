#include "platform/graphics/FontInstance.h"

#include "platform/graphics/FontFace.h"
#include "platform/graphics/GlyphCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

namespace plat::gfx {

namespace {

// Large enough for a full-window 320-point numeral, small enough that a bad LOGFONT cannot
// ask FreeType for gigabytes.
constexpr int kMaxEmPixels = 2048;
constexpr int kDefaultEmPixels = 12;
constexpr char32_t kReplacement = U'\uFFFD';

bool IsControl(char32_t ch)
{
    return ch < 0x20 || ch == 0x7F;
}

// Texts come from code page 932, whose single-byte characters are the half-width ones:
// ASCII and the half-width katakana.
bool IsHalfWidth(char32_t ch)
{
    return (ch >= 0x20 && ch < 0x7F) || (ch >= 0xFF61 && ch <= 0xFF9F);
}

// Narrows a glyph reaching wider than the cell to the cell's width, and centres it.
GlyphFit FitToCell(const GlyphSpan& span, int cell)
{
    constexpr std::int64_t kOne = 0x10000;
    const std::int64_t cell64 = std::int64_t {cell} * 64;
    const std::int64_t width = std::max<std::int64_t>(1, std::int64_t {span.right} - span.left);
    GlyphFit fit;
    fit.advance = cell;
    if (width > cell64) {
        fit.xScale = static_cast<std::int32_t>(cell64 * kOne / width);  // rounded down: never past the cell
    }
    const std::int64_t left = std::int64_t {span.left} * fit.xScale / kOne;
    const std::int64_t scaledWidth = width * fit.xScale / kOne;
    fit.shift = static_cast<std::int32_t>((cell64 - scaledWidth) / 2 - left);
    return fit;
}

int Scaled(int units, int em, int unitsPerEm)
{
    return static_cast<int>(std::lround(static_cast<double>(units) * em / std::max(1, unitsPerEm)));
}

FaceMetrics CellOf(const std::optional<CellShape>& shape, const FontFace& face, int em)
{
    if (shape) {
        return {Scaled(shape->ascent, em, shape->unitsPerEm), Scaled(shape->descent, em, shape->unitsPerEm)};
    }
    return face.Metrics(em);
}

FontFace* FirstFace(const FaceChain& chain)
{
    for (const FaceFile& file : chain) {
        if (FontFace* face = FontFace::Open(file)) {
            return face;
        }
    }
    return nullptr;
}

}  // namespace

FontInstance::FontInstance(std::shared_ptr<const FaceChain> chain, int emPixels, int weight,
    std::optional<CellShape> cellShape, bool fixedPitch, std::optional<FaceQuery> query)
    : m_chain(std::move(chain)), m_query(std::move(query)), m_em(std::clamp(emPixels, 1, kMaxEmPixels)),
      m_fixedPitch(fixedPitch)
{
    m_faces.assign(m_chain->size(), nullptr);
    m_tried.assign(m_chain->size(), false);

    m_metrics.tmWeight = weight > 0 ? weight : FW_NORMAL;
    FontFace* primary = nullptr;
    for (std::size_t i = 0; i < m_chain->size() && !primary; ++i) {
        const FaceChain* was = m_chain.get();
        primary = Slot(i);
        if (m_chain.get() != was) {
            i = static_cast<std::size_t>(-1);  // the new chain from its start
        }
    }
    if (!primary) {
        return;
    }
    FaceMetrics cell = CellOf(cellShape, *primary, m_em);
    m_metrics.tmAscent = cell.ascent;
    m_metrics.tmDescent = cell.descent;
    m_metrics.tmHeight = cell.ascent + cell.descent;
    m_metrics.tmInternalLeading = std::max(0, m_metrics.tmHeight - m_em);
    m_metrics.tmExternalLeading = 0;
    m_metrics.tmMaxCharWidth = m_fixedPitch ? m_em : primary->MaxAdvance(m_em);
}

const TEXTMETRIC& FontInstance::Metrics()
{
    if (!m_averageMeasured) {
        m_averageMeasured = true;
        // The average of the 52 Latin letters, as dialog base units are measured; 0 when no
        // face could be opened.
        if (m_metrics.tmHeight > 0) {
            int sum = 0;
            for (char32_t c = U'a'; c <= U'z'; ++c) {
                sum += AdvanceOf(c, false) + AdvanceOf(c - U'a' + U'A', false);
            }
            m_metrics.tmAveCharWidth = (sum + 26) / 52;
        }
    }
    return m_metrics;
}

FontFace* FontInstance::Slot(std::size_t i)
{
    if (!m_tried[i]) {
        m_tried[i] = true;
        m_faces[i] = FontFace::Open((*m_chain)[i]);
        if (!m_faces[i] && m_query) {
            if (std::shared_ptr<const FaceChain> fresh = FontConfig::Instance().Reask(*m_query)) {
                m_chain = std::move(fresh);
                m_faces.assign(m_chain->size(), nullptr);
                m_tried.assign(m_chain->size(), false);
                m_map.clear();
                return nullptr;
            }
        }
    }
    return m_faces[i];
}

FontInstance::Mapped FontInstance::Map(char32_t ch)
{
    if (auto it = m_map.find(ch); it != m_map.end()) {
        return it->second;
    }
    Mapped found = Found(ch);
    if (m_fixedPitch && found.face) {
        // The cell is the character's, even when another character's glyph stands in for it.
        found.fit = FitToCell(found.face->Span(m_em, found.glyph), IsHalfWidth(ch) ? (m_em + 1) / 2 : m_em);
    }
    m_map.emplace(ch, found);
    return found;
}

FontInstance::Mapped FontInstance::Found(char32_t ch)
{
    Mapped found;
    for (std::size_t i = 0; i < m_chain->size(); ++i) {
        const FaceChain* was = m_chain.get();
        FontFace* face = Slot(i);
        if (m_chain.get() != was) {
            found = Mapped {};
            i = static_cast<std::size_t>(-1);  // the new chain from its start
            continue;
        }
        if (!face) {
            continue;
        }
        if (!found.face) {
            found.face = face;  // the missing-glyph box of the primary face, if nothing has it
        }
        if (unsigned glyph = face->GlyphIndex(ch)) {
            found = {face, glyph, GlyphFit {}};
            break;
        }
    }
    if (found.glyph == 0 && ch != kReplacement && found.face) {
        Mapped replacement = Found(kReplacement);
        if (replacement.glyph != 0) {
            found = replacement;
        }
    }
    return found;
}

std::string FontInstance::PrimaryFamily() const
{
    for (FontFace* face : m_faces) {
        if (face) {
            return face->Family();
        }
    }
    return {};
}

std::string FontInstance::FamilyFor(char32_t ch)
{
    Mapped m = Map(ch);
    return m.face && m.glyph ? m.face->Family() : std::string();
}

int FontInstance::Advance(char32_t ch)
{
    return AdvanceOf(ch, true);
}

// Text is measured to be drawn, so a glyph not yet cached is rendered with its image: one
// load of the glyph serves both (loading and hinting it costs as much as rendering it).
// Measuring only (the average width) keeps the advance alone.
int FontInstance::AdvanceOf(char32_t ch, bool withImage)
{
    if (IsControl(ch)) {
        return 0;
    }
    Mapped m = Map(ch);
    if (!m.face) {
        return 0;
    }
    if (m_fixedPitch) {
        return m.fit.advance;
    }
    return GlyphCache::Instance().Get(*m.face, m_em, m.glyph, withImage, m.fit)->advance;
}

std::shared_ptr<const CachedGlyph> FontInstance::Image(char32_t ch)
{
    if (IsControl(ch)) {
        return nullptr;
    }
    Mapped m = Map(ch);
    if (!m.face) {
        return nullptr;
    }
    return GlyphCache::Instance().Get(*m.face, m_em, m.glyph, true, m.fit);
}

std::shared_ptr<FontInstance> GetFontInstance(const FontKey& key)
{
    static std::map<std::tuple<std::string, int, int, bool, std::optional<CellShape>, bool>,
        std::shared_ptr<FontInstance>>
        instances;
    int em = std::clamp(key.emPixels, 1, kMaxEmPixels);
    auto mapKey = std::make_tuple(key.familyUtf8, em, key.weight, key.italic, key.cell, key.fixedPitch);
    if (auto it = instances.find(mapKey); it != instances.end()) {
        return it->second;
    }
    const FaceQuery query {key.familyUtf8, key.weight, key.italic};
    auto chain = FontConfig::Instance().Resolve(query);
    auto instance = std::make_shared<FontInstance>(std::move(chain), em, key.weight, key.cell, key.fixedPitch, query);
    instances.emplace(mapKey, instance);
    return instance;
}

int EmPixelsFor(const FontKey& key, LONG lfHeight)
{
    if (lfHeight < 0) {
        return static_cast<int>(std::clamp<long long>(-static_cast<long long>(lfHeight), 1, kMaxEmPixels));
    }
    if (lfHeight == 0) {
        return kDefaultEmPixels;
    }
    int cell = std::min<LONG>(lfHeight, kMaxEmPixels * 2);
    if (key.cell) {
        int units = std::max(1, key.cell->ascent + key.cell->descent);
        return std::clamp(Scaled(cell, key.cell->unitsPerEm, units), 1, kMaxEmPixels);
    }
    const FaceQuery query {key.familyUtf8, key.weight, key.italic};
    std::shared_ptr<const FaceChain> chain = FontConfig::Instance().Resolve(query);
    // A kept answer whose first face does not open is asked again, as the instance would.
    if (!chain->empty() && !FontFace::Open(chain->front())) {
        if (std::shared_ptr<const FaceChain> fresh = FontConfig::Instance().Reask(query))
            chain = std::move(fresh);
    }
    if (FontFace* face = FirstFace(*chain)) {
        return std::clamp(face->PixelSizeForCell(cell), 1, kMaxEmPixels);
    }
    return std::clamp(cell, 1, kMaxEmPixels);
}

}  // namespace plat::gfx
