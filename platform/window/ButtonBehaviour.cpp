#include "platform/window/ButtonBehaviour.h"

namespace plat::window {

ButtonBehaviour::Effect ButtonBehaviour::MouseDown(bool inside)
{
    Effect e;
    if (m_press != Press::None || !inside)
        return e;
    m_press = Press::Mouse;
    m_inside = true;
    e.capture = true;
    e.redraw = true;
    return e;
}

ButtonBehaviour::Effect ButtonBehaviour::MouseMove(bool inside)
{
    Effect e;
    if (m_press != Press::Mouse || m_inside == inside)
        return e;
    m_inside = inside;
    e.redraw = true;
    return e;
}

ButtonBehaviour::Effect ButtonBehaviour::MouseUp(bool inside)
{
    Effect e;
    if (m_press != Press::Mouse)
        return e;
    const bool wasPressedLook = m_inside;
    m_press = Press::None;
    m_inside = false;
    e.release = true;
    e.redraw = wasPressedLook;
    e.click = inside;
    return e;
}

ButtonBehaviour::Effect ButtonBehaviour::SpaceDown(bool repeat)
{
    Effect e;
    if (m_press != Press::None || repeat)
        return e;
    m_press = Press::Key;
    e.redraw = true;
    return e;
}

ButtonBehaviour::Effect ButtonBehaviour::SpaceUp()
{
    Effect e;
    if (m_press != Press::Key)
        return e;
    m_press = Press::None;
    e.redraw = true;
    e.click = true;
    return e;
}

ButtonBehaviour::Effect ButtonBehaviour::Cancel()
{
    Effect e;
    if (m_press == Press::None)
        return e;
    e.release = m_press == Press::Mouse;
    e.redraw = LooksPressed();
    m_press = Press::None;
    m_inside = false;
    return e;
}

}  // namespace plat::window
