/*
 * Opens font files through FreeType and turns their glyphs into measures and 8-bit coverage
 * images. A process-wide registry owns each face under its path and index, so Open gives the same
 * pointer for the same face until exit. Metrics, MaxAdvance and PixelSizeForCell only scale
 * numbers from the font's tables, while Span and Render first load a glyph at a pixel size. Such a
 * load changes the size, transform and glyph slot of the one shared FreeType face, so its result
 * has to be read before the next load.
 */
#include "platform/graphics/FontFace.h"

#include "platform/graphics/FontFileStream.h"
#include "platform/graphics/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

namespace plat::gfx {

// The destructor's body runs before the members are destroyed, so the face is closed while its
// stream still exists.
struct FontFace::Impl {
    // Outlives the face: FreeType reads from it until FT_Done_Face.
    FontFileStream stream;
    FT_Face face = nullptr;
    int upem = 1;
    int winAscent = 0;  // font units above the baseline of a cell
    int winDescent = 0;  // font units below it
    // The size last set on the face, 0 before the first. It changes only when FreeType accepts a
    // size, so a refused one is tried again.
    int currentSize = 0;

    ~Impl()
    {
        if (face) {
            FT_Done_Face(face);
        }
    }

    bool SetSize(int pixelSize)
    {
        if (pixelSize == currentSize) {
            return true;
        }
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            return false;
        }
        currentSize = pixelSize;
        return true;
    }

    // Light hinting keeps the shapes of large display sizes and still gives whole-pixel
    // advances, which the layout needs to place lines exactly. The transform is the face's
    // state, shared by every font drawing with it, so each load sets its own.
    bool Load(int pixelSize, unsigned glyphIndex, const GlyphFit& fit)
    {
        if (!SetSize(pixelSize)) {
            return false;
        }
        // FreeType takes the matrix in 16.16 fixed point and the shift in 1/64 pixel. 0x10000 is
        // 1.0, so only the width changes: an xScale of 0x8000 halves it, and a shift of 64 moves
        // the glyph one pixel right.
        FT_Matrix matrix {fit.xScale, 0, 0, 0x10000};
        FT_Vector delta {fit.shift, 0};
        FT_Set_Transform(face, &matrix, &delta);
        return FT_Load_Glyph(face, glyphIndex, FT_LOAD_TARGET_LIGHT) == 0;
    }
};

namespace {

// FreeType's library and every face opened from it. Declared in this order so that the faces
// are done before the library at exit.
struct FaceRegistry {
    struct Library {
        FT_Library handle = nullptr;
        Library() { FT_Init_FreeType(&handle); }
        ~Library()
        {
            if (handle) {
                FT_Done_FreeType(handle);
            }
        }
    } library;
    // A null entry marks a file that could not be used.
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces;
    int nextId = 1;

    static FaceRegistry& Instance()
    {
        static FaceRegistry registry;
        return registry;
    }
};

// Font units to pixels, rounded to nearest: 880 units of a 1000-unit em at 16 pixels are 14.08, so
// 14. Working in double keeps the product from overflowing an int.
int Scaled(int units, int pixelSize, int upem)
{
    return static_cast<int>(std::lround(static_cast<double>(units) * pixelSize / upem));
}

}  // namespace

FontFace::FontFace(std::unique_ptr<Impl> impl, int id, std::string family)
    : m_impl(std::move(impl)), m_id(id), m_family(std::move(family))
{
}

FontFace::~FontFace() = default;

// The registry keeps ownership, so callers must not delete the result. Null means that the face
// cannot be used.
FontFace* FontFace::Open(const FaceFile& file)
{
    FaceRegistry& registry = FaceRegistry::Instance();
    auto key = std::make_pair(file.path, file.index);
    if (auto it = registry.faces.find(key); it != registry.faces.end()) {
        return it->second.get();
    }
    if (!registry.library.handle) {
        return nullptr;
    }

    // On the heap, so the stream keeps its address when ownership later passes to the FontFace;
    // FreeType holds on to the stream pointer as long as the face is open.
    auto impl = std::make_unique<Impl>();
    FT_Open_Args args {};
    args.flags = FT_OPEN_STREAM;
    args.stream = impl->stream.Stream();
    if (!impl->stream.Open(file.path) || FT_Open_Face(registry.library.handle, &args, file.index, &impl->face) != 0
        || !impl->face) {
        // Keeps the destructor from closing a face that was never opened.
        impl->face = nullptr;
        registry.faces.emplace(key, nullptr);  // do not retry a file that fails
        return nullptr;
    }
    // A face with bitmaps only cannot be set to an arbitrary pixel size.
    if (!FT_IS_SCALABLE(impl->face)) {
        registry.faces.emplace(key, nullptr);
        return nullptr;
    }
    FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    // Scaled divides by this, so it must not be 0.
    impl->upem = impl->face->units_per_EM > 0 ? impl->face->units_per_EM : 1000;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(impl->face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF. usWinDescent counts downwards as a
    // positive number, whereas the face's descender is normally negative and is negated below to
    // match.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        impl->winAscent = os2->usWinAscent;
        impl->winDescent = os2->usWinDescent;
    } else {
        impl->winAscent = impl->face->ascender;
        impl->winDescent = -impl->face->descender;
    }

    // Has to be read before the next line moves impl away.
    std::string family = file.family.empty() && impl->face->family_name ? impl->face->family_name : file.family;
    auto face = std::unique_ptr<FontFace>(new FontFace(std::move(impl), registry.nextId++, std::move(family)));
    FontFace* raw = face.get();
    registry.faces.emplace(key, std::move(face));
    return raw;
}

// Gives 0 when the face has no glyph for the character.
unsigned FontFace::GlyphIndex(char32_t ch) const
{
    return FT_Get_Char_Index(m_impl->face, static_cast<FT_ULong>(ch));
}

FaceMetrics FontFace::Metrics(int pixelSize) const
{
    return {Scaled(m_impl->winAscent, pixelSize, m_impl->upem), Scaled(m_impl->winDescent, pixelSize, m_impl->upem)};
}

int FontFace::MaxAdvance(int pixelSize) const
{
    return Scaled(m_impl->face->max_advance_width, pixelSize, m_impl->upem);
}

// Finds the largest em size, from a rounded first guess downwards, whose cell is no taller than
// asked, but at least 1. With ascent 850, descent 250 and a 1000-unit em, a cell of 11 first gives
// 10 pixels; there the parts round to 9 + 3 = 12, so it steps down to 9, where 8 + 2 = 10 fits.
int FontFace::PixelSizeForCell(int cellHeight) const
{
    int units = std::max(1, m_impl->winAscent + m_impl->winDescent);
    int size = std::max(1, Scaled(cellHeight, m_impl->upem, units));
    // Rounding ascent and descent separately can overshoot by a pixel; step back if so.
    while (size > 1) {
        FaceMetrics m = Metrics(size);
        if (m.ascent + m.descent <= cellHeight) {
            break;
        }
        --size;
    }
    return size;
}

// Works in 1/64 pixel. The span starts as 0 to the advance and grows where the ink sticks out:
// advance 640, bearing -32 and width 700 give -32 to 668. A glyph without ink keeps the plain
// advance.
GlyphSpan FontFace::Span(int pixelSize, unsigned glyphIndex)
{
    if (!m_impl->Load(pixelSize, glyphIndex, GlyphFit {})) {
        return {};
    }
    const FT_GlyphSlot slot = m_impl->face->glyph;
    GlyphSpan span {0, static_cast<std::int32_t>(slot->advance.x)};
    if (slot->metrics.width > 0) {
        span.left = std::min<std::int32_t>(span.left, static_cast<std::int32_t>(slot->metrics.horiBearingX));
        span.right = std::max<std::int32_t>(
            span.right, static_cast<std::int32_t>(slot->metrics.horiBearingX + slot->metrics.width));
    }
    return span;
}

GlyphImage FontFace::Render(int pixelSize, unsigned glyphIndex, bool withImage, const GlyphFit& fit)
{
    GlyphImage out;
    if (!m_impl->Load(pixelSize, glyphIndex, fit)) {
        return out;
    }
    FT_GlyphSlot slot = m_impl->face->glyph;
    // A negative fit.advance means the glyph's own, rounded from 1/64 pixel: 672 (10.5 pixels)
    // becomes 704 >> 6 = 11.
    out.advance = fit.advance >= 0 ? fit.advance : static_cast<int>((slot->advance.x + 32) >> 6);
    if (!withImage) {
        return out;
    }
    // Set before drawing, so it also holds for a glyph that ends up without an image.
    out.rendered = true;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return out;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) {
        return out;  // a space, or a format we do not draw: advance only
    }
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    const int pitch = bitmap.pitch;
    // With a negative pitch the top row is last in memory: pitch -8 and 3 rows start at byte 16,
    // then go to 8 and 0. Copying row by row also drops the padding between rows.
    const unsigned char* rowStart
        = pitch >= 0 ? bitmap.buffer : bitmap.buffer + static_cast<std::ptrdiff_t>(-pitch) * (out.height - 1);
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(&out.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width)],
            rowStart + static_cast<std::ptrdiff_t>(pitch) * y, static_cast<std::size_t>(out.width));
    }
    // Stretches other grey scales to 0..255: with 17 levels, 16 becomes 255 and 8 becomes 127.
    if (bitmap.num_grays != 256 && bitmap.num_grays > 1) {
        for (auto& c : out.coverage) {
            c = static_cast<std::uint8_t>(c * 255 / (bitmap.num_grays - 1));
        }
    }
    return out;
}

}  // namespace plat::gfx
