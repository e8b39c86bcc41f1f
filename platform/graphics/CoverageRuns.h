// A glyph's coverage image (0 nothing .. 255 full colour) kept as runs, row by row. Most pixels
// of a large glyph are either empty or fully covered: a draw skips the empty ones and fills the
// full ones with the colour, reading no byte per pixel for either, and the cache holds a
// fraction of the plain image's bytes (a digit of the popup's display size: 60-70 KB plain,
// 4-6 KB as runs).
//
// Each row is a sequence of spans laid end to end from the image's left edge. A span is one
// header byte, kind << 6 | (length - 1), so 1 to 64 pixels, followed for a partial span by its
// length coverage bytes:
//
//   kind 0  transparent   coverage 0, nothing stored
//   kind 1  full          coverage 255, nothing stored
//   kind 2  partial       the coverage bytes themselves (any value, 0 and 255 included)
//
// Longer runs take several headers. Transparent pixels at the end of a row are not stored,
// so an empty row is no bytes at all. A lone empty or full pixel between partial ones stays
// in the partial span: one byte against the two headers that splitting would cost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace plat::gfx {

enum class CoverageKind : std::uint8_t { Transparent = 0, Full = 1, Partial = 2 };

// A stretch of one row, clipped to what was asked for: x is the image column of its first
// pixel; for a partial stretch coverage points at the coverage of that pixel.
struct CoverageSpan {
    CoverageKind kind;
    int x;
    int length;
    const std::uint8_t* coverage;  // partial stretches only
};

class CoverageRuns {
public:
    static constexpr int kMaxSpan = 64;

    CoverageRuns() = default;  // an image of no pixels
    // The runs of a plain image of height rows of width bytes (plain.size() == width * height).
    CoverageRuns(std::span<const std::uint8_t> plain, int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }
    // What the runs take in memory, for the cache's budget.
    std::size_t Bytes() const { return m_spans.size() + m_rowEnds.size() * sizeof(std::uint32_t); }

    // Calls visit(const CoverageSpan&) for the full and partial stretches of row y that lie in
    // columns x0 .. x1-1, left to right; transparent ones are passed over. The row and the
    // columns must lie inside the image.
    template <class Visit> void ForEachCovered(int y, int x0, int x1, Visit&& visit) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_spans;  // every row's span bytes, row after row
    std::vector<std::uint32_t> m_rowEnds;  // where each row's bytes end in m_spans
};

template <class Visit> void CoverageRuns::ForEachCovered(int y, int x0, int x1, Visit&& visit) const
{
    const std::uint8_t* at = m_spans.data() + (y == 0 ? 0 : m_rowEnds[static_cast<std::size_t>(y) - 1]);
    const std::uint8_t* const end = m_spans.data() + m_rowEnds[static_cast<std::size_t>(y)];
    int x = 0;
    while (at < end && x < x1) {
        const auto kind = static_cast<CoverageKind>(*at >> 6);
        const int length = (*at & (kMaxSpan - 1)) + 1;
        ++at;
        const std::uint8_t* const coverage = at;
        if (kind == CoverageKind::Partial)
            at += length;
        const int from = x < x0 ? x0 : x;
        const int to = x + length > x1 ? x1 : x + length;
        if (kind != CoverageKind::Transparent && from < to)
            visit(
                CoverageSpan {kind, from, to - from, kind == CoverageKind::Partial ? coverage + (from - x) : nullptr});
        x += length;
    }
}

}  // namespace plat::gfx
