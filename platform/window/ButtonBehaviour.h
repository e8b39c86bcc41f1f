// What a push button does with the mouse and the Space key, apart from how it looks.
//
// A press with the left button captures the pointer; the button looks pressed while the
// pointer stays inside and clicks when the button is released inside. Space presses it and
// its release clicks, once, however many repeats the held key sends. A press of one kind
// ignores the other kind until it ends; losing the capture or the focus, or being disabled,
// ends a press without a click.
#pragma once

namespace plat::window {

class ButtonBehaviour {
public:
    enum class Press { None, Mouse, Key };

    // What the button must do after an event.
    struct Effect {
        bool capture = false;  // take the mouse capture
        bool release = false;  // give the mouse capture back
        bool redraw = false;  // the pressed look changed
        bool click = false;  // notify BN_CLICKED (after releasing and redrawing)
    };

    Effect MouseDown(bool inside);
    Effect MouseMove(bool inside);
    Effect MouseUp(bool inside);
    Effect SpaceDown(bool repeat);
    Effect SpaceUp();
    // Capture lost, focus lost or disabled: the press ends without a click.
    Effect Cancel();

    Press Current() const { return m_press; }
    bool LooksPressed() const { return m_press == Press::Key || (m_press == Press::Mouse && m_inside); }

private:
    Press m_press = Press::None;
    bool m_inside = false;
};

}  // namespace plat::window
