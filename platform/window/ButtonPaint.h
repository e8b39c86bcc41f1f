// How a push button looks: themed (rounded, gradient face) when the program's manifest asks
// for the themed controls, else the classic 3-D bevel. The behaviour is ButtonBehaviour's.
#pragma once

#include <string_view>

#include "platform/api/Types.h"

namespace plat::window {

struct ButtonLook {
    RECT rect {};
    std::string_view text;  // code page 932
    HFONT font = nullptr;  // NULL: the stock GUI font
    HBRUSH background = nullptr;  // the parent's WM_CTLCOLORBTN reply, behind the corners
    bool pressed = false;
    bool focused = false;
    bool isDefault = false;
    bool enabled = true;
    bool themed = true;
};

void PaintButton(HDC dc, const ButtonLook& look);

}  // namespace plat::window
