// DrawText on arbitrary code page 932 bytes, formats, rectangles, faces and sizes, and the
// line layout under it on arbitrary widths. Drawing never touches a pixel outside the
// rectangle unless DT_NOCLIP says so, measuring gives the height drawing takes, and the lines
// hold every character that is not a blank or a line break, in order, within the width.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "FuzzCheck.h"
#include "platform/api/Gdi.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GdiObject.h"
#include "platform/graphics/Surface.h"
#include "platform/graphics/TextLayout.h"
#include "platform/runtime/CodePage.h"

namespace {

using namespace plat::gfx;

constexpr int kWidth = 96, kHeight = 64;
constexpr std::uint32_t kField = 0xFF123456;

// The program's three faces and one no rule knows.
constexpr std::array<const char*, 4> kFaces
    = {"Arial", "MS UI Gothic", "HG\x91n\x89p\x8Ap\xCE\xDF\xAF\xCC\xDF\x91\xCC", "Nowhere Sans"};
constexpr std::array<int, 5> kTenths = {90, 120, 200, 360, 720};

// Fonts stay for the whole run: making one asks fontconfig, which costs more than the text.
HFONT FontFor(std::size_t face, std::size_t size)
{
    static std::map<std::pair<std::size_t, std::size_t>, HFONT> fonts;
    HFONT& font = fonts[{face, size}];
    if (!font)
        font = CreatePointFont(kTenths[size], kFaces[face]);
    FUZZ_CHECK(font != nullptr);
    return font;
}

bool IsBlankOrBreak(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\r' || c == U'\n';
}

// A synthetic advance with zero widths among the others.
int Advance(char32_t c)
{
    return static_cast<int>((static_cast<std::uint32_t>(c) * 2654435761u) >> 28) % 9;
}

void CheckLayout(std::u32string_view text, UINT format, int maxWidth)
{
    const std::vector<TextLine> lines = LayoutText(text, format, maxWidth, Advance);
    FUZZ_CHECK(!lines.empty());
    std::size_t covered = 0;  // everything before this index is on a line or may be left off
    for (const TextLine& line : lines) {
        FUZZ_CHECK(covered <= line.begin && line.begin <= line.end && line.end <= text.size());
        for (std::size_t i = covered; i < line.begin; ++i)
            FUZZ_CHECK(IsBlankOrBreak(text[i]));
        int width = 0;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            width += Advance(text[i]);
            if (!(format & DT_SINGLELINE))
                FUZZ_CHECK(text[i] != U'\r' && text[i] != U'\n');
        }
        FUZZ_CHECK(line.width == width);
        // Blanks at the end of a line hang past the width; of the rest, only a character too
        // wide by itself may pass it.
        std::size_t end = line.end;
        while (end > line.begin && IsBlankOrBreak(text[end - 1]))
            width -= Advance(text[--end]);
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && end - line.begin > 1)
            FUZZ_CHECK(width <= maxWidth);
        covered = line.end;
    }
    for (std::size_t i = covered; i < text.size(); ++i)
        FUZZ_CHECK(IsBlankOrBreak(text[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::size_t face = in.ConsumeIntegralInRange<std::size_t>(0, kFaces.size() - 1);
    const std::size_t tenths = in.ConsumeIntegralInRange<std::size_t>(0, kTenths.size() - 1);
    const UINT format = in.ConsumeIntegral<std::uint16_t>();
    const POINT origin {in.ConsumeIntegralInRange<LONG>(-8, 8), in.ConsumeIntegralInRange<LONG>(-8, 8)};
    RECT rect {};
    rect.left = in.ConsumeIntegralInRange<LONG>(-40, kWidth + 40);
    rect.top = in.ConsumeIntegralInRange<LONG>(-40, kHeight + 40);
    rect.right = in.ConsumeIntegralInRange<LONG>(-40, kWidth + 40);
    rect.bottom = in.ConsumeIntegralInRange<LONG>(-40, kHeight + 40);
    const int mode = in.ConsumeBool() ? OPAQUE : TRANSPARENT;
    const bool terminated = in.ConsumeBool();
    const std::string text = in.ConsumeRemainingBytesAsString().substr(0, 256);
    const int length = terminated ? -1 : static_cast<int>(text.size());

    std::u32string chars
        = plat::Cp932ToUnicode(std::string_view(text.c_str(), terminated ? std::strlen(text.c_str()) : text.size()));
    std::size_t underlined = std::u32string::npos;
    const std::u32string stripped = StripPrefixes(chars, &underlined);
    FUZZ_CHECK(stripped.size() <= chars.size());
    FUZZ_CHECK(underlined == std::u32string::npos || underlined < stripped.size());
    CheckLayout(format & DT_NOPREFIX ? chars : stripped, format, rect.right - rect.left);

    static Surface surface(kWidth, kHeight);
    HFONT font = FontFor(face, tenths);
    const ObjectCounts before = LiveObjectCounts();
    surface.Fill(kField);
    HDC dc = CreateSurfaceDC(surface, origin, Region(surface.Bounds()));
    SelectObject(dc, font);
    SetBkMode(dc, mode);
    SetBkColor(dc, RGB(1, 2, 3));
    SetTextColor(dc, RGB(250, 251, 252));
    RECT clipBefore {};
    GetClipBox(dc, &clipBefore);

    RECT measured = rect;
    const int measuredHeight = DrawText(dc, text.c_str(), length, &measured, format | DT_CALCRECT);
    FUZZ_CHECK(measured.left == rect.left && measured.top == rect.top);
    FUZZ_CHECK(measured.right >= measured.left && measured.bottom - measured.top == measuredHeight);
    for (int i = 0; i < kWidth * kHeight; ++i)
        FUZZ_CHECK(surface.Pixels()[i] == kField);  // measuring draws nothing

    RECT drawn = rect;
    const int drawnHeight = DrawText(dc, text.c_str(), length, &drawn, format & ~DT_CALCRECT);
    FUZZ_CHECK(
        drawn.left == rect.left && drawn.top == rect.top && drawn.right == rect.right && drawn.bottom == rect.bottom);
    if (!(format & DT_SINGLELINE))
        FUZZ_CHECK(drawnHeight == measuredHeight);
    if (!(format & DT_NOCLIP)) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= rect.left + origin.x && x < rect.right + origin.x && y >= rect.top + origin.y
                    && y < rect.bottom + origin.y;
                FUZZ_CHECK(inside || surface.Pixel(x, y) == kField);
            }
    }
    RECT clipAfter {};
    GetClipBox(dc, &clipAfter);
    FUZZ_CHECK(clipAfter.left == clipBefore.left && clipAfter.top == clipBefore.top
        && clipAfter.right == clipBefore.right && clipAfter.bottom == clipBefore.bottom);
    DeleteDC(dc);
    FUZZ_CHECK(LiveObjectCounts() == before);
    return 0;
}
