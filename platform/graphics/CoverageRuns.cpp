#include "platform/graphics/CoverageRuns.h"

#include <algorithm>
#include <cassert>

namespace plat::gfx {
namespace {

bool IsPartial(std::uint8_t c)
{
    return c != 0 && c != 255;
}

CoverageKind KindOf(std::uint8_t c)
{
    return c == 0 ? CoverageKind::Transparent : c == 255 ? CoverageKind::Full : CoverageKind::Partial;
}

}  // namespace

CoverageRuns::CoverageRuns(std::span<const std::uint8_t> plain, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    assert(plain.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    m_width = width;
    m_height = height;
    m_rowEnds.reserve(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        EncodeRow(plain.subspan(
            static_cast<std::size_t>(y) * static_cast<std::size_t>(width), static_cast<std::size_t>(width)));
        m_rowEnds.push_back(static_cast<std::uint32_t>(m_spans.size()));
    }
    m_spans.shrink_to_fit();
}

void CoverageRuns::EncodeRow(std::span<const std::uint8_t> row)
{
    std::size_t end = row.size();
    while (end > 0 && row[end - 1] == 0)
        --end;
    std::size_t x = 0;
    while (x < end) {
        const CoverageKind kind = KindOf(row[x]);
        std::size_t n = 1;
        if (kind == CoverageKind::Partial) {
            // A lone empty or full pixel followed by a partial one joins the partial stretch.
            while (x + n < end && (IsPartial(row[x + n]) || (x + n + 1 < end && IsPartial(row[x + n + 1]))))
                ++n;
        } else {
            while (x + n < end && row[x + n] == row[x])
                ++n;
        }
        Append(kind, row.subspan(x, n));
        x += n;
    }
}

void CoverageRuns::Append(CoverageKind kind, std::span<const std::uint8_t> pixels)
{
    for (std::size_t at = 0; at < pixels.size(); at += kMaxSpan) {
        const std::size_t length = std::min<std::size_t>(kMaxSpan, pixels.size() - at);
        m_spans.push_back(static_cast<std::uint8_t>((static_cast<unsigned>(kind) << 6) | (length - 1)));
        if (kind == CoverageKind::Partial)
            m_spans.insert(m_spans.end(), pixels.begin() + static_cast<std::ptrdiff_t>(at),
                pixels.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
}

}  // namespace plat::gfx
