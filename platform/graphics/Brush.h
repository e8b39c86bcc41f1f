// Solid brushes; the null brush paints nothing.
#pragma once

#include <optional>

#include "platform/api/Types.h"
#include "platform/graphics/GdiObject.h"

namespace plat::gfx {

class Brush final : public GdiObject {
public:
    static constexpr GdiKind kKind = GdiKind::Brush;
    explicit Brush(std::optional<COLORREF> color) : GdiObject(kKind), m_color(color) { }
    // nullopt for the null brush.
    std::optional<COLORREF> Color() const { return m_color; }

private:
    std::optional<COLORREF> m_color;
};

// The colour a brush paints; nullopt for the null brush or a handle that is not a brush.
std::optional<COLORREF> BrushColor(HBRUSH brush);

}  // namespace plat::gfx
