/*
 * Follows one run of the program in a model of its own and compares the real windows with it.
 * StartRun sets the model up, then OnTrace updates it from each window change and judges that
 * change at once, with Reveal keeping the draws. AtRest reads the live windows when the program
 * waits, and goes on to the full comparison only when no popup is open. ProgramEnded makes the
 * last comparison against the counts taken in StartRun. The checks report through Fail, which
 * records and returns, so the program under test keeps running.
 */
#include "tests/ui/MonkeyChecker.h"

#include <algorithm>
#include <sstream>

#include "app/res/resource.h"
#include "logic/CallerState.h"
#include "logic/CallerTexts.h"
#include "platform/api/User.h"
#include "platform/runtime/Clock.h"
#include "platform/window/WindowSystem.h"
#include "ui/Texts.h"

namespace bingo::test::monkey {

using plat::window::ChangeKind;

namespace {

std::string Printable(std::string_view bytes)
{
    // The loop variable is unsigned so that a byte such as 0x82 prints as \x82; as a negative char
    // it would be sign-extended to ffffff82. The stream goes back to decimal after each escape.
    std::ostringstream out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out << c;
        } else {
            out << "\\x" << std::hex << static_cast<int>(c) << std::dec;
        }
    }
    return out.str();
}

std::string EventText(const plat::window::WindowChange& e)
{
    // Indexed by the numeric value of ChangeKind, so the words must stay in the order of the
    // enumerators, and a new kind needs a word here.
    static const char* const kinds[] = {"create", "show", "hide", "destroy", "text", "enable", "font", "visible"};
    std::ostringstream out;
    out << kinds[static_cast<int>(e.kind)] << " win " << e.win;
    if (e.id != 0) {
        out << " id " << e.id;
    }
    if (e.kind == ChangeKind::Enable || e.kind == ChangeKind::Visible) {
        out << (e.on ? " on" : " off");
    }
    if (e.kind == ChangeKind::Text) {
        out << " \"" << Printable(e.text) << "\"";
    }
    if (e.kind == ChangeKind::Font) {
        out << " " << e.tenths;
    }
    return out.str();
}

std::string WindowText(HWND window)
{
    // Holds 255 characters and the terminator; a longer text is cut. The zero fill makes the
    // result an empty string if nothing is written.
    char buffer[256] = {};
    ::GetWindowText(window, buffer, sizeof buffer);
    return buffer;
}

bool IsGridButton(int id)
{
    return id >= IDC_NUMBER_FIRST && id <= IDC_NUMBER_LAST;
}

}  // namespace

// Must be called before the program creates anything, since the counts taken here are what
// ProgramEnded expects to find again. The resting counts are cleared instead, to be taken at the
// run's first rest. Failures are not cleared, so Failed() stays true across runs once a check has
// failed.
void InvariantChecker::StartRun(const std::vector<int>& order, std::uint32_t startTick)
{
    m_order = order;
    m_startTick = startTick;
    m_drawn.clear();
    m_isDrawn.fill(false);
    m_main = nullptr;
    m_popups.clear();
    m_revealPending = 0;
    m_popupsShown = 0;
    m_endAllowed = false;
    m_inputEnded = false;
    m_mainEnded = false;
    m_beforeRun = plat::gfx::LiveObjectCounts();
    m_windowsBeforeRun = plat::window::WindowCount();
    m_atRest.reset();
    m_windowsAtRest = 0;
}

void InvariantChecker::Fail(const std::string& what)
{
    // One of each kind: the part before a colon names it ("the main window changed while a
    // popup was open: ..." comes once, not once per roulette frame).
    constexpr std::size_t kKept = 4;
    // "a number was revealed twice: 12" and the same text with 40 are one kind. A message without
    // a colon is its own kind as a whole, so a differing count inside it makes another kind. The
    // time is appended at the end, which keeps the comparison of the beginning valid.
    const std::string kind = what.substr(0, what.find(':'));
    for (const std::string& failure : m_failures) {
        if (failure.compare(0, kind.size(), kind) == 0) {
            return;
        }
    }
    if (m_failures.size() < kKept) {
        std::ostringstream out;
        out << what << " (at " << plat::CurrentClock().NowMs() - m_startTick << " virtual ms, " << m_drawn.size()
            << " drawn)";
        m_failures.push_back(out.str());
    }
}

void InvariantChecker::Reveal(int number)
{
    // The number is used as an index, 1 to 75; entry 0 of the array stays unused. A repeat is not
    // added to m_drawn again, but it is still left pending so that its popup is judged as a
    // number's popup.
    if (m_isDrawn[number]) {
        Fail("a number was revealed twice: " + std::to_string(number));
        m_revealPending = number;
        return;
    }
    // The count drawn so far is the index of the next number: with 3 drawn, m_order[3] must come,
    // and the message calls it draw 4. The size test comes first because a finished game has no
    // next entry.
    if (m_drawn.size() >= m_order.size() || m_order[m_drawn.size()] != number) {
        Fail("a reveal out of the game's order: " + std::to_string(number) + " as draw "
            + std::to_string(m_drawn.size() + 1) + ", which the game's order gives as "
            + (m_drawn.size() < m_order.size() ? std::to_string(m_order[m_drawn.size()]) : std::string("none")));
        return;
    }
    m_isDrawn[number] = true;
    m_drawn.push_back(number);
    m_revealPending = number;
}

void InvariantChecker::OnTrace(const plat::window::WindowChange& e)
{
    // Destroy is exempt because windows may still be torn down after the main window's own end is
    // traced.
    if (m_mainEnded && e.kind != ChangeKind::Destroy) {
        Fail("a window changed after the main window ended: " + EventText(e));
    }
    if (e.kind == ChangeKind::Create && e.win == IDD_BINGO_DIALOG) {
        if (m_main != nullptr) {
            Fail("a second main window was created");
        }
        m_main = e.window;
        return;
    }
    if (e.kind == ChangeKind::Create && e.win == IDD_ANNOUNCE) {
        if (!m_popups.empty()) {
            Fail("a popup opened while another was open");
        }
        // The popup takes over the number revealed just before it. Clearing the pending number
        // then makes the next popup an announcement, unless another reveal comes first.
        m_popups.push_back({e.window, m_revealPending});
        m_revealPending = 0;
        ++m_popupsShown;
        return;
    }
    if (e.kind == ChangeKind::Destroy && e.win == IDD_ANNOUNCE) {
        // Looked up by window rather than taken from the back, so the list stays right even if
        // stacked popups close out of order.
        auto it = std::find_if(m_popups.begin(), m_popups.end(), [&](const Popup& p) { return p.window == e.window; });
        if (it != m_popups.end()) {
            m_popups.erase(it);
        }
        return;
    }
    if (e.kind == ChangeKind::Destroy && e.window == m_main) {
        if (!m_popups.empty()) {
            Fail("the main window ended while a popup was open");
        }
        if (!m_endAllowed && !m_inputEnded) {
            Fail("the main window ended without an Escape or its close box");
        }
        m_mainEnded = true;
        return;
    }
    if (e.win == IDD_ANNOUNCE && e.kind == ChangeKind::Font && e.id == IDC_ANNOUNCE_TEXT) {
        // The newest popup decides which size and text are right, so its Create must have been
        // traced before these changes.
        const bool draw = !m_popups.empty() && m_popups.back().number != 0;
        if (e.tenths != (draw ? 3200 : 1200)) {
            Fail("a popup's text got the font size " + std::to_string(e.tenths) + " tenths"
                + (draw ? " for a number" : " for an announcement"));
        }
        return;
    }
    if (e.win == IDD_ANNOUNCE && e.kind == ChangeKind::Text && e.id == IDC_ANNOUNCE_TEXT) {
        const std::string text(e.text);
        const int number = m_popups.empty() ? 0 : m_popups.back().number;
        if (number != 0) {
            if (text != std::string(CallerState::NumberText(number))) {
                Fail("the popup of number " + std::to_string(number) + " shows \"" + Printable(text) + "\"");
            }
        } else if (text != TEXT_POPUP_REACH && text != TEXT_POPUP_BINGO && text != TEXT_POPUP_QUESTION) {
            Fail("an announcement popup shows \"" + Printable(text) + "\"");
        }
        return;
    }
    // Changes of the main window itself carry no control ID and end here, so they do not count as
    // changes under an open popup.
    if (e.win != IDD_BINGO_DIALOG || e.id == 0) {
        return;
    }
    // A control of the main window changed.
    if (e.kind == ChangeKind::Font && IsGridButton(e.id) && e.tenths == 200) {
        // A grid button getting the 20-point font is what counts as a reveal. IDs run on from the
        // first button, so the third one gives number 3.
        Reveal(e.id - IDC_NUMBER_FIRST + 1);
    }
    if (!m_popups.empty()) {
        Fail("the main window changed while a popup was open: " + EventText(e));
    }
}

void InvariantChecker::AtRest(HWND keyboard)
{
    using namespace plat::window;
    HWND active = InputTopLevel();
    if (active == nullptr) {
        Fail("the program waits for input with no window taking it");
        return;
    }
    if (keyboard != active) {
        // Enter and Escape would go to a window that cannot act on them.
        Fail("the keyboard goes to another window than the one taking input");
        return;
    }
    // Collected from the live windows, not from m_popups, so this check does not depend on the
    // trace.
    std::vector<HWND> popups;
    for (HWND top : TopLevelWindows()) {
        if (::IsWindow(top) && DialogTemplateId(top) == IDD_ANNOUNCE) {
            popups.push_back(top);
        }
    }
    if (popups.size() > 1) {
        Fail(std::to_string(popups.size()) + " popups open at once");
        return;
    }
    if (popups.size() == 1) {
        if (active != popups.front()) {
            Fail("a popup is open but input goes to another window");
        } else if (m_main != nullptr && ::IsWindowEnabled(m_main)) {
            Fail("the main window is enabled under its popup");
        } else if (!m_popups.empty() && m_popups.back().number != 0
            && ::IsWindowEnabled(::GetDlgItem(m_main, IDC_START))) {
            Fail("START is enabled while the popup of a draw is open");
        }
        // The command that opened the popup is still running, so the resting checks do not apply
        // yet.
        return;
    }
    // Also catches a main window that was never created: active is not null here, so m_main is
    // valid in the checks that follow.
    if (active != m_main) {
        Fail("input goes to a window other than the main window, with no popup open");
        return;
    }
    CheckAtRestOutsideCommand();
}

// Each check returns at its first failure, so the permission to end is withdrawn only after a rest
// at which all of them passed.
void InvariantChecker::CheckAtRestOutsideCommand()
{
    for (int n = 1; n <= CallerState::NUMBER_COUNT; ++n) {
        const bool enabled = ::IsWindowEnabled(::GetDlgItem(m_main, IDC_NUMBER_FIRST + n - 1)) != FALSE;
        if (enabled != m_isDrawn[n]) {
            Fail("outside a command, number " + std::to_string(n) + "'s button is " + (enabled ? "enabled" : "disabled")
                + " but " + (m_isDrawn[n] ? "drawn" : "not drawn"));
            return;
        }
    }
    const bool finished = m_drawn.size() == m_order.size();
    const bool startEnabled = ::IsWindowEnabled(::GetDlgItem(m_main, IDC_START)) != FALSE;
    // The two flags must differ. In a game of 75 numbers, START has to be enabled with 74 drawn
    // and disabled with 75.
    if (startEnabled == finished) {
        Fail(std::string("outside a command, START is ") + (startEnabled ? "enabled" : "disabled") + " with "
            + std::to_string(m_drawn.size()) + " drawn");
        return;
    }
    const std::string big = WindowText(::GetDlgItem(m_main, IDC_BIG_NUMBER));
    // Before the first draw the display is expected to show 99.
    const std::string last = m_drawn.empty() ? std::string("99") : std::string(CallerState::NumberText(m_drawn.back()));
    if (big != last) {
        Fail("the big display shows \"" + Printable(big) + "\" after the draw of " + Printable(last));
        return;
    }
    CString expected;
    expected.Format(REMAINING_TEXT_FORMAT, static_cast<int>(m_order.size() - m_drawn.size()));
    const std::string shown = WindowText(::GetDlgItem(m_main, IDC_REMAINING));
    if (shown != std::string(expected)) {
        Fail(
            "the remaining label shows \"" + Printable(shown) + "\" with " + std::to_string(m_drawn.size()) + " drawn");
        return;
    }
    // Every completed command gives back what it took.
    const plat::gfx::ObjectCounts counts = plat::gfx::LiveObjectCounts();
    const std::size_t windows = plat::window::WindowCount();
    // The first rest sets the baseline because the main window and its objects exist by then,
    // which the counts from StartRun do not include.
    if (!m_atRest) {
        m_atRest = counts;
        m_windowsAtRest = windows;
    } else if (!(counts == *m_atRest) || windows != m_windowsAtRest) {
        std::ostringstream out;
        out << "after a command, live objects are bitmaps " << counts.bitmaps << " regions " << counts.regions
            << " fonts " << counts.fonts << " brushes " << counts.brushes << " DCs " << counts.dcs << " windows "
            << windows << "; at the first rest bitmaps " << m_atRest->bitmaps << " regions " << m_atRest->regions
            << " fonts " << m_atRest->fonts << " brushes " << m_atRest->brushes << " DCs " << m_atRest->dcs
            << " windows " << m_windowsAtRest;
        Fail(out.str());
        return;
    }
    // The program had its chance to act on an Escape that reached the main window and did not.
    m_endAllowed = false;
}

// Call it after the program has returned. The three checks are independent, so one bad ending can
// record several failures.
void InvariantChecker::ProgramEnded(int status)
{
    if (!m_mainEnded) {
        Fail("the program ended without its main window ending");
    }
    if (status != 0) {
        Fail("the program exited with status " + std::to_string(status));
    }
    if (!(plat::gfx::LiveObjectCounts() == m_beforeRun) || plat::window::WindowCount() != m_windowsBeforeRun) {
        Fail("the program did not give back every window and graphics object");
    }
}

}  // namespace bingo::test::monkey
