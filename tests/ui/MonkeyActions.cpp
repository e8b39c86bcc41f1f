/*
 * Turns a stream of seeded random numbers into host input and can describe that input as text.
 * Next looks at the scene and hands over to OnMainWindow or OnPopup, which draw one number below
 * 1000, pick a kind of action from it and build its inputs with the smaller helpers. All choices
 * share m_random, so adding, removing or reordering a draw changes every later action for the same
 * seed.
 */
#include "tests/ui/MonkeyActions.h"

#include <sstream>

#include "app/res/resource.h"
#include "platform/api/User.h"

namespace bingo::test::monkey {

namespace {

std::string ControlName(int id)
{
    switch (id) {
    case IDC_START:
        return "START";
    case IDC_REACH:
        return "REACH";
    case IDC_BINGO:
        return "BINGO";
    case IDC_QUESTION:
        return "QUESTION";
    case IDC_BIG_NUMBER:
        return "BIG_NUMBER";
    case IDC_TITLE:
        return "TITLE";
    case IDC_REMAINING:
        return "REMAINING";
    case IDC_ANNOUNCE_TEXT:
        return "POPUP_TEXT";
    default:
        break;
    }
    // Grid IDs run in number order from IDC_NUMBER_FIRST, so IDC_NUMBER_FIRST + 6 reads "number
    // 7".
    if (id >= IDC_NUMBER_FIRST && id <= IDC_NUMBER_LAST) {
        return "number " + std::to_string(id - IDC_NUMBER_FIRST + 1);
    }
    return std::to_string(id);
}

std::string KeyName(UINT vk, bool shift)
{
    switch (vk) {
    case VK_SPACE:
        return "Space";
    case VK_RETURN:
        return "Enter";
    case VK_ESCAPE:
        return "Escape";
    case VK_TAB:
        return shift ? "Shift+Tab" : "Tab";
    default:
        return std::to_string(vk);
    }
}

// The controls of the main window a host aims at, by how often: START most, then the grid.
int MainControl(Random& random)
{
    // Out of 100: 35 for START, 15 shared by the three announcement buttons, 5 for the big number,
    // 5 for the title or the remaining label, and 40 spread over the grid.
    const int r = random.Below(100);
    if (r < 35) {
        return IDC_START;
    }
    if (r < 50) {
        const int announcements[] = {IDC_REACH, IDC_BINGO, IDC_QUESTION};
        return announcements[random.Below(3)];
    }
    if (r < 55) {
        return IDC_BIG_NUMBER;
    }
    if (r < 60) {
        return random.Below(2) == 0 ? IDC_TITLE : IDC_REMAINING;
    }
    return IDC_NUMBER_FIRST + random.Below(IDC_NUMBER_LAST - IDC_NUMBER_FIRST + 1);
}

}  // namespace

// A click on START with delay 300 and point 10,20 reads "+300 click START (else 10,20)"; the point
// in brackets is the fallback for a window without that control.
std::string Input::Describe() const
{
    std::ostringstream out;
    if (delay != 0) {
        out << "+" << delay << " ";
    }
    switch (kind) {
    case Kind::Click:
        out << "click ";
        if (control != 0) {
            out << ControlName(control) << " (else ";
        }
        out << point.x << "," << point.y;
        if (control != 0) {
            out << ")";
        }
        break;
    case Kind::Key:
        out << "key " << KeyName(vk, shift);
        break;
    case Kind::HeldKey:
        out << "hold " << KeyName(vk, shift) << " with " << repeats << " repeats";
        break;
    case Kind::CloseBox:
        out << "close box";
        break;
    }
    if (target == Target::Other) {
        out << " on the window under the active one";
    }
    return out.str();
}

std::string Action::Describe() const
{
    std::string text;
    for (const Input& input : inputs) {
        text += (text.empty() ? "" : "; ") + input.Describe();
    }
    if (wait != 0) {
        text += (text.empty() ? "" : "; ") + std::string("wait ") + std::to_string(wait);
    }
    return text.empty() ? "nothing" : text;
}

Input ActionGenerator::ClickAnywhere(SIZE size, Input::Target target)
{
    // A margin around the window: clicks just outside it reach nothing.
    Input input;
    input.kind = Input::Kind::Click;
    input.target = target;
    // For a width of 600, x runs from -12 to 611, which is 12 pixels beyond either edge. Braced
    // initialisation evaluates left to right, so x is drawn before y with every compiler and a
    // seed keeps its meaning.
    input.point = POINT {m_random.Between(-12, size.cx + 11), m_random.Between(-12, size.cy + 11)};
    return input;
}

Input ActionGenerator::ClickOnControl(const Scene& scene)
{
    // The random point is drawn even though a control is usually set, since it serves as the
    // fallback. With no controls listed on a popup, control stays 0 and this is a plain click at
    // that point.
    Input input = ClickAnywhere(scene.activeSize, Input::Target::Active);
    if (scene.activeTemplate == IDD_BINGO_DIALOG) {
        input.control = MainControl(m_random);
    } else if (!scene.controls.empty()) {
        input.control = scene.controls[m_random.Below(static_cast<int>(scene.controls.size()))];
    }
    return input;
}

// Out of 100: 30 Space, 25 Enter, 15 Tab, 10 Shift+Tab. The last 20 are Escape on a popup but
// Space on the main window, where Space therefore reaches 50.
Input ActionGenerator::AnyKey(bool onMainWindow)
{
    Input input;
    input.kind = Input::Kind::Key;
    const int r = m_random.Below(100);
    // Escape on the main window ends the program, so there it comes only as a deliberate end.
    if (r < 30) {
        input.vk = VK_SPACE;
    } else if (r < 55) {
        input.vk = VK_RETURN;
    } else if (r < 70) {
        input.vk = VK_TAB;
    } else if (r < 80) {
        input.vk = VK_TAB;
        input.shift = true;
    } else {
        input.vk = onMainWindow ? VK_SPACE : VK_ESCAPE;
    }
    return input;
}

// Aims at main window controls even when the scene shows a popup, because the target is settled on
// arrival and the main window may be in front by then. Fallback points still come from the size of
// the window active now.
Input ActionGenerator::Later(const Scene& scene, std::uint32_t lo, std::uint32_t hi)
{
    Input input;
    const int r = m_random.Below(1000);
    if (r < 450) {
        input = ClickAnywhere(scene.activeSize, Input::Target::Active);
        input.control = MainControl(m_random);
    } else if (r < 650) {
        input = ClickAnywhere(scene.activeSize, Input::Target::Active);
    } else if (r < 920) {
        // Now and then an Escape, which ends the program when it lands on the main window.
        input = AnyKey(m_random.Below(100) >= 2);
    } else if (r < 996) {
        // Passing true keeps Escape out of held keys, whatever window they land on.
        input = AnyKey(true);
        input.kind = Input::Kind::HeldKey;
        input.repeats = m_random.Between(1, 8);
    } else {
        // The close box of whatever window is in front when it arrives: rare, as it may end
        // the program.
        input.kind = Input::Kind::CloseBox;
    }
    // Set after the branches, because most of them replace the whole input and would wipe an
    // earlier delay.
    input.delay = static_cast<std::uint32_t>(m_random.Between(static_cast<int>(lo), static_cast<int>(hi)));
    return input;
}

Input ActionGenerator::HeldKey(bool onMainWindow)
{
    Input input = AnyKey(onMainWindow);
    input.kind = Input::Kind::HeldKey;
    input.repeats = m_random.Between(1, 12);
    return input;
}

Action ActionGenerator::Next(const Scene& scene)
{
    // No window takes input, so let 100 ms pass. No random number is used here, so idle turns do
    // not shift the actions that follow.
    if (scene.activeTemplate == 0) {
        Action action;
        action.wait = 100;
        return action;
    }
    return scene.activeTemplate == IDD_BINGO_DIALOG ? OnMainWindow(scene) : OnPopup(scene);
}

Action ActionGenerator::OnMainWindow(const Scene& scene)
{
    Action action;
    // The limits are cumulative, in thousandths: r < 2 and r < 3 together end the program on
    // purpose in 3 of 1000 actions, while 700 to 849 gives a draw with later input 150 times.
    const int r = m_random.Below(1000);
    if (r < 2) {
        Input end;
        end.kind = Input::Kind::Key;
        end.vk = VK_ESCAPE;
        action.inputs.push_back(end);
    } else if (r < 3) {
        action.inputs.push_back(Input {Input::Kind::CloseBox});
    } else if (r < 230) {
        action.inputs.push_back(ClickOnControl(scene));
    } else if (r < 350) {
        action.inputs.push_back(ClickAnywhere(scene.activeSize, Input::Target::Active));
    } else if (r < 470) {
        action.inputs.push_back(AnyKey(true));
    } else if (r < 520) {
        action.inputs.push_back(HeldKey(true));
    } else if (r < 600) {
        action.wait = static_cast<std::uint32_t>(m_random.Between(1, 3000));
    } else if (r < 700) {
        // A double click: the second press queued with the first, or at a human's speed
        // while the roulette of the first runs.
        Input first = ClickOnControl(scene);
        // START is forced 70 times in 100; the other 30 keep their control, which is START 35
        // times in 100 anyway, so about 80 in 100 double clicks hit it.
        if (m_random.Below(100) < 70) {
            first.control = IDC_START;
        }
        // Copied after the control is settled, so both presses aim at the same place.
        Input second = first;
        second.delay = m_random.Below(2) == 0 ? 0 : static_cast<std::uint32_t>(m_random.Between(30, 250));
        action.inputs = {first, second};
    } else if (r < 850) {
        Input start = ClickOnControl(scene);
        // Replaces the control just chosen but keeps the random fallback point.
        start.control = IDC_START;
        action.inputs.push_back(start);
        // The count is drawn once, when the loop starts. The delays are drawn independently, so
        // the inputs are not in order of arrival.
        for (int n = m_random.Between(1, 4); n > 0; --n) {
            action.inputs.push_back(Later(scene, 0, 2500));
        }
    } else if (r < 950) {
        // The lower bound of 1 keeps delay from being 0, which would mean the next wait instead of
        // a set time.
        for (int n = m_random.Between(1, 3); n > 0; --n) {
            action.inputs.push_back(Later(scene, 1, 3000));
        }
    } else {
        // Space twice: the second lands while the first one's command runs, or is queued.
        Input space;
        space.kind = Input::Kind::Key;
        space.vk = VK_SPACE;
        Input again = space;
        again.delay = static_cast<std::uint32_t>(m_random.Between(0, 400));
        action.inputs = {space, again};
    }
    return action;
}

Action ActionGenerator::OnPopup(const Scene& scene)
{
    Action action;
    // When there is no other window, the 720 to 799 range falls through to the wait below, raising
    // its share from 100 to 180 in 1000.
    const int r = m_random.Below(1000);
    if (r < 300) {
        action.inputs.push_back(ClickOnControl(scene));
    } else if (r < 450) {
        action.inputs.push_back(ClickAnywhere(scene.activeSize, Input::Target::Active));
    } else if (r < 600) {
        // False lets Escape through: here it goes to the popup rather than the main window.
        action.inputs.push_back(AnyKey(false));
    } else if (r < 650) {
        action.inputs.push_back(HeldKey(false));
    } else if (r < 720) {
        action.inputs.push_back(Input {Input::Kind::CloseBox});
    } else if (r < 800 && scene.hasOther) {
        Input other = ClickAnywhere(scene.otherSize, Input::Target::Other);
        // Half of these clicks name a main window control, as that is the window lying under a
        // popup; the rest land on a random point of it.
        if (m_random.Below(2) == 0) {
            other.control = MainControl(m_random);
        }
        action.inputs.push_back(other);
    } else if (r < 900) {
        action.wait = static_cast<std::uint32_t>(m_random.Between(1, 2000));
    } else {
        // Input that lands while this popup closes and the main window takes over again.
        action.inputs.push_back(ClickOnControl(scene));
        for (int n = m_random.Between(1, 3); n > 0; --n) {
            action.inputs.push_back(Later(scene, 0, 1500));
        }
    }
    return action;
}

}  // namespace bingo::test::monkey
