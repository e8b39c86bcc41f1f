#include "platform/graphics/CoverageRuns.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/runtime/Verify.h"

namespace plat::gfx {
namespace {

bool IsPartial(std::uint8_t c)
{
    return c != 0 && c != 255;
}

// Where the run of pixels equal to value (0 or 255) that starts at from ends: eight at a time,
// as most of a large glyph's row is such runs.
std::size_t RunEnd(std::span<const std::uint8_t> row, std::size_t from, std::uint8_t value)
{
    const std::uint64_t all = value ? ~std::uint64_t {0} : 0;
    std::size_t x = from;
    for (std::uint64_t word; x + 8 <= row.size(); x += 8) {
        std::memcpy(&word, row.data() + x, 8);
        if (word != all) {
            if constexpr (std::endian::native == std::endian::little)
                return x + static_cast<std::size_t>(std::countr_zero(word ^ all) / 8);
            break;
        }
    }
    while (x < row.size() && row[x] == value)
        ++x;
    return x;
}

// The row without its empty pixels at the end.
std::span<const std::uint8_t> WithoutEmptyEnd(std::span<const std::uint8_t> row)
{
    std::size_t end = row.size();
    for (std::uint64_t word; end >= 8; end -= 8) {
        std::memcpy(&word, row.data() + end - 8, 8);
        if (word != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return row.first(end - static_cast<std::size_t>(std::countl_zero(word) / 8));
            break;
        }
    }
    while (end > 0 && row[end - 1] == 0)
        --end;
    return row.first(end);
}

// Writes the headers (and for a partial stretch the bytes) of pixels of one kind.
std::uint8_t* Append(std::uint8_t* out, CoverageKind kind, std::span<const std::uint8_t> pixels)
{
    for (std::size_t at = 0; at < pixels.size(); at += CoverageRuns::kMaxSpan) {
        const std::size_t length = std::min<std::size_t>(CoverageRuns::kMaxSpan, pixels.size() - at);
        *out++ = static_cast<std::uint8_t>((static_cast<unsigned>(kind) << 6) | (length - 1));
        if (kind == CoverageKind::Partial)
            out = std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(at), length, out);
    }
    return out;
}

// Encodes one row into out, which has room for two bytes a pixel (the most a row can take: a
// lone partial pixel is a header and its byte); returns the end of what it wrote.
std::uint8_t* EncodeRow(std::span<const std::uint8_t> row, std::uint8_t* out)
{
    row = WithoutEmptyEnd(row);
    const std::size_t end = row.size();
    std::size_t x = 0;
    while (x < end) {
        const std::uint8_t c = row[x];
        std::size_t next = x + 1;
        if (IsPartial(c)) {
            // A lone empty or full pixel followed by a partial one joins the partial stretch.
            while (next < end && (IsPartial(row[next]) || (next + 1 < end && IsPartial(row[next + 1]))))
                ++next;
            out = Append(out, CoverageKind::Partial, row.subspan(x, next - x));
        } else {
            next = RunEnd(row, x, c);
            out = Append(out, c ? CoverageKind::Full : CoverageKind::Transparent, row.subspan(x, next - x));
        }
        x = next;
    }
    return out;
}

}  // namespace

CoverageRuns::CoverageRuns(std::span<const std::uint8_t> plain, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    PLAT_VERIFY(plain.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
        "a coverage mask of %zu bytes for %d x %d pixels", plain.size(), width, height);
    m_width = width;
    m_height = height;
    const auto w = static_cast<std::size_t>(width);
    std::vector<std::uint8_t> scratch(2 * w);
    m_rowEnds.reserve(static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        std::uint8_t* const end = EncodeRow(plain.subspan(y * w, w), scratch.data());
        m_spans.insert(m_spans.end(), scratch.data(), end);
        m_rowEnds.push_back(static_cast<std::uint32_t>(m_spans.size()));
    }
    m_spans.shrink_to_fit();
}

}  // namespace plat::gfx
