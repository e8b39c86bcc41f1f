// Copies between device contexts (BitBlt, StretchBlt) and reading a bitmap's pixels
// (GetDIBits). Only plain copies are drawn: the source replaces the destination.
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/api/Gdi.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"

namespace plat::gfx {
namespace {

pixman_image_t* Image(const Surface& s)
{
    return static_cast<pixman_image_t*>(s.NativeImage());
}

// The destination area of a copy: the destination rectangle, clipped by the DC.
Region DestinationArea(DeviceContext& dst, const RECT& targetRect)
{
    Region area = dst.EffectiveClip();
    area.Intersect(targetRect);
    return area;
}

// The source's own pixels, copied out when source and destination share a surface: pixman
// gives no result for overlapping copies.
struct SourceImage {
    Surface* surface = nullptr;
    std::optional<Surface> copy;
    pixman_image_t* image = nullptr;
};

SourceImage PrepareSource(Surface& src, const Surface& dst)
{
    SourceImage s;
    s.surface = &src;
    if (&src == &dst) {
        s.copy.emplace(src.Width(), src.Height());
        std::memcpy(s.copy->Pixels(), src.Pixels(),
            static_cast<std::size_t>(src.Width()) * static_cast<std::size_t>(src.Height()) * 4);
        s.surface = &*s.copy;
    }
    s.image = Image(*s.surface);
    return s;
}

}  // namespace
}  // namespace plat::gfx

using namespace plat::gfx;

namespace {

RECT Intersection(const RECT& a, const RECT& b)
{
    return RECT {
        std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool IsEmptyRect(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Copies one row of count pixels; the rows of a copy within one surface may overlap.
void CopyRow(std::uint32_t* out, const std::uint32_t* in, std::size_t count)
{
    std::memmove(out, in, count * sizeof(std::uint32_t));
}

// Copies rows of count pixels between different surfaces. A tile's rows are a few hundred
// bytes at any 4-byte offset; copied in 64-byte pieces that, after the first, start on cache
// line boundaries, they cost much less than through memmove, whose stores straddle lines and
// which chooses its method anew for every row. Built for the widest vectors the processor has.
#if defined(__x86_64__)
#define BINGO_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define BINGO_VECTOR_CLONES
#endif
BINGO_VECTOR_CLONES
void CopyRowsApart(std::uint32_t* __restrict out, std::size_t outStride, const std::uint32_t* __restrict in,
    std::size_t inStride, std::size_t count, int rows)
{
    typedef std::uint32_t Piece __attribute__((vector_size(64)));
    constexpr std::size_t kPiece = sizeof(Piece) / sizeof(std::uint32_t);
    auto copyPiece = [](std::uint32_t* to, const std::uint32_t* from) {
        Piece p;
        std::memcpy(&p, from, sizeof p);
        std::memcpy(to, &p, sizeof p);
    };
    for (int y = 0; y < rows; ++y, out += outStride, in += inStride) {
        if (count < kPiece) {
            for (std::size_t i = 0; i < count; ++i)
                out[i] = in[i];
            continue;
        }
        // The first piece, then pieces from the first line boundary past the row's start
        // (1 to 16 pixels in), then one ending at the row's end, overlapping what came before.
        copyPiece(out, in);
        std::size_t i = (64 - (reinterpret_cast<std::uintptr_t>(out) & 63)) / sizeof(std::uint32_t);
        for (; i + kPiece <= count; i += kPiece)
            copyPiece(out + i, in + i);
        if (i < count)
            copyPiece(out + count - kPiece, in + count - kPiece);
    }
}

// Copies the destination rectangle r (target coordinates) from the source, whose pixel
// (x + shiftX, y + shiftY) lands on destination (x, y). The source may be the destination:
// rows are then taken in the order that reads each before it is overwritten.
void CopyRect(Surface& to, Surface& from, const RECT& r, int shiftX, int shiftY)
{
    const int rows = r.bottom - r.top;
    const std::size_t count = static_cast<std::size_t>(r.right - r.left);
    const std::size_t toStride = static_cast<std::size_t>(to.Stride());
    const std::size_t fromStride = static_cast<std::size_t>(from.Stride());
    // Every pixel of r is written, so the destination need not put them in place first.
    std::uint32_t* base = &to == &from ? to.RowsUpTo(std::max(r.bottom, r.bottom + shiftY)) : to.PixelsToOverwrite(r);
    std::uint32_t* out = base + static_cast<std::size_t>(r.top) * toStride + static_cast<std::size_t>(r.left);
    const std::uint32_t* in = from.RowsUpTo(r.bottom + shiftY) + static_cast<std::size_t>(r.top + shiftY) * fromStride
        + static_cast<std::size_t>(r.left + shiftX);
    if (count == toStride && count == fromStride) {
        // Whole rows of equally wide surfaces: one block.
        std::memmove(out, in, count * static_cast<std::size_t>(rows) * sizeof(std::uint32_t));
        return;
    }
    if (&to != &from) {
        CopyRowsApart(out, toStride, in, fromStride, count, rows);
        return;
    }
    if (shiftY < 0) {
        // The source lies above: from the bottom row up.
        out += static_cast<std::size_t>(rows - 1) * toStride;
        in += static_cast<std::size_t>(rows - 1) * fromStride;
        for (int y = 0; y < rows; ++y, out -= toStride, in -= fromStride)
            CopyRow(out, in, count);
        return;
    }
    for (int y = 0; y < rows; ++y, out += toStride, in += fromStride)
        CopyRow(out, in, count);
}

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    DeviceContext* d = DCFromHandle(dst);
    DeviceContext* s = DCFromHandle(src);
    if (!d || !s || rop != SRCCOPY || width < 0 || height < 0)
        return FALSE;
    Surface* ds = d->Target();
    Surface* ss = s->Target();
    if (!ds || !ss || ds->IsEmpty() || ss->IsEmpty())
        return FALSE;
    const RECT target = d->ToTarget(RECT {x, y, x + width, y + height});
    // Destination pixel (dx, dy) takes source pixel (dx + shiftX, dy + shiftY); only
    // destination pixels with a source pixel behind them are written.
    const int shiftX = srcX + s->Origin().x - target.left;
    const int shiftY = srcY + s->Origin().y - target.top;
    const RECT sourceArea {-shiftX, -shiftY, ss->Width() - shiftX, ss->Height() - shiftY};
    const RECT bounded = Intersection(target, sourceArea);
    if (IsEmptyRect(bounded))
        return TRUE;
    RECT simple {};
    if (d->SimpleClip(simple)) {
        // One clip rectangle, the usual case: no region arithmetic per copy.
        const RECT r = Intersection(simple, bounded);
        if (IsEmptyRect(r))
            return TRUE;
        CopyRect(*ds, *ss, r, shiftX, shiftY);
        ds->AddDamage(r);
        return TRUE;
    }
    Region area = d->EffectiveClip();
    area.Intersect(bounded);
    if (area.IsEmpty())
        return TRUE;
    // Rectangles of one region may read what an earlier one wrote: copy out a source that is
    // the destination.
    SourceImage source = PrepareSource(*ss, *ds);
    for (const RECT& r : area.Rects())
        CopyRect(*ds, *source.surface, r, shiftX, shiftY);
    ds->AddDamage(area);
    return TRUE;
}

BOOL StretchBlt(
    HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight, DWORD rop)
{
    if (width == srcWidth && height == srcHeight)
        return BitBlt(dst, x, y, width, height, src, srcX, srcY, rop);
    DeviceContext* d = DCFromHandle(dst);
    DeviceContext* s = DCFromHandle(src);
    // Mirroring (negative sizes) is not drawn.
    if (!d || !s || rop != SRCCOPY || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return FALSE;
    Surface* ds = d->Target();
    Surface* ss = s->Target();
    if (!ds || !ss || ds->IsEmpty() || ss->IsEmpty())
        return FALSE;
    const RECT target = d->ToTarget(RECT {x, y, x + width, y + height});
    const Region area = DestinationArea(*d, target);
    if (area.IsEmpty())
        return TRUE;
    SourceImage source = PrepareSource(*ss, *ds);

    // Destination pixel (i, j) of the rectangle samples the source at
    // (srcX + (i + 0.5) * srcWidth / width, srcY + (j + 0.5) * srcHeight / height), nearest pixel.
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = pixman_double_to_fixed(static_cast<double>(srcWidth) / width);
    t.matrix[0][2] = pixman_int_to_fixed(srcX + s->Origin().x);
    t.matrix[1][1] = pixman_double_to_fixed(static_cast<double>(srcHeight) / height);
    t.matrix[1][2] = pixman_int_to_fixed(srcY + s->Origin().y);
    pixman_image_set_transform(source.image, &t);
    pixman_image_set_filter(source.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    // Samples that fall outside the source take its nearest edge pixel.
    pixman_image_set_repeat(source.image, PIXMAN_REPEAT_PAD);
    for (const RECT& r : area.Rects()) {
        pixman_image_composite32(PIXMAN_OP_SRC, source.image, nullptr, Image(*ds), r.left - target.left,
            r.top - target.top, 0, 0, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    pixman_image_set_transform(source.image, nullptr);
    pixman_image_set_repeat(source.image, PIXMAN_REPEAT_NONE);
    ds->AddDamage(area);
    return TRUE;
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage)
{
    Surface* s = SurfaceOf(bitmap);
    if (!DCFromHandle(dc) || !s || s->IsEmpty() || !info || usage != DIB_RGB_COLORS)
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    if (!bits) {
        // No buffer: describe the bitmap as a bottom-up 32-bit DIB.
        h.biWidth = s->Width();
        h.biHeight = s->Height();
        h.biPlanes = 1;
        h.biBitCount = 32;
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(s->Width() * s->Height() * 4);
        return s->Height();
    }
    if ((h.biBitCount != 24 && h.biBitCount != 32) || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0
        || h.biHeight == INT32_MIN || h.biPlanes != 1)
        return 0;
    const bool topDown = h.biHeight < 0;
    const long long dibHeight = topDown ? -static_cast<long long>(h.biHeight) : h.biHeight;
    const int bytesPerPixel = h.biBitCount / 8;
    const std::size_t stride
        = static_cast<std::size_t>((static_cast<long long>(h.biWidth) * h.biBitCount + 31) / 32 * 4);
    if (start >= dibHeight)
        return 0;
    const long long count = std::min<long long>(lines, dibHeight - start);
    // A stated image size smaller than the rows asked for would be written past: refuse.
    if (h.biSizeImage != 0 && static_cast<std::size_t>(count) * stride > h.biSizeImage)
        return 0;

    // Columns past the bitmap's width and rows past its height read as black.
    const int columns = std::min<int>(h.biWidth, s->Width());
    auto* out = static_cast<std::uint8_t*>(bits);
    for (long long line = 0; line < count; ++line) {
        const long long scan = start + line;
        const long long row = topDown ? scan : dibHeight - 1 - scan;
        std::uint8_t* o = out + static_cast<std::size_t>(line) * stride;
        std::memset(o, 0, stride);
        if (row < 0 || row >= s->Height())
            continue;
        const std::uint32_t* p = s->Pixels() + static_cast<std::size_t>(row) * static_cast<std::size_t>(s->Stride());
        for (int x = 0; x < columns; ++x) {
            o[x * bytesPerPixel + 0] = static_cast<std::uint8_t>(p[x]);
            o[x * bytesPerPixel + 1] = static_cast<std::uint8_t>(p[x] >> 8);
            o[x * bytesPerPixel + 2] = static_cast<std::uint8_t>(p[x] >> 16);
        }
    }
    return static_cast<int>(count);
}
