// Brushes and the system colours.
#include "platform/graphics/Brush.h"

#include <array>

#include "platform/api/Gdi.h"

namespace plat::gfx {

// No value can mean two things: the handle is not a live brush, or the brush itself has no colour.
std::optional<COLORREF> BrushColor(HBRUSH brush)
{
    const Brush* b = Lookup<Brush>(brush);
    return b ? b->Color() : std::nullopt;
}

}  // namespace plat::gfx

using namespace plat::gfx;

HBRUSH CreateSolidBrush(COLORREF color)
{
    // Only the three colour bytes are kept, so 0xFF112233 is stored as 0x00112233.
    return static_cast<HBRUSH>(RegisterObject(std::make_unique<Brush>(color & 0x00FFFFFF)));
}

COLORREF GetSysColor(int index)
{
    switch (index) {
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    case COLOR_BTNTEXT:
        return RGB(0, 0, 0);
    case COLOR_WINDOW:
        return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
        return RGB(0, 0, 0);
    case COLOR_GRAYTEXT:
        return RGB(109, 109, 109);
    default:
        return 0;
    }
}

HBRUSH GetSysColorBrush(int index)
{
    // One stock brush per system colour, made on first use.
    constexpr int kColors = 31;
    // A null entry means that brush has not been made yet.
    static std::array<HBRUSH, kColors> brushes {};
    if (index < 0 || index >= kColors)
        return nullptr;
    // Registered as stock, so DeleteObject leaves it alone and the cached handle stays usable. An
    // index that GetSysColor does not list gets a black brush, from its default of 0.
    if (!brushes[static_cast<std::size_t>(index)])
        brushes[static_cast<std::size_t>(index)]
            = static_cast<HBRUSH>(RegisterObject(std::make_unique<Brush>(GetSysColor(index)), true));
    return brushes[static_cast<std::size_t>(index)];
}
