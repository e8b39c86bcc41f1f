// What must hold however the host clicks: checked from the window system's trace as each
// change happens, and from the windows' state each time the program waits for input.
//
// - No number is revealed twice, and each reveal is the next of the game's order.
// - Outside a command, the enabled number buttons are exactly the drawn numbers, START is
//   enabled exactly when the game is not finished, the remaining label gives the count, and
//   the graphics objects and windows are as many as at the first rest.
// - At most one popup is open; while it is open it takes the input, the main window is
//   disabled and nothing on it changes (no draw, no announcement, no label); a draw's popup
//   shows its number with START disabled.
// - A draw's popup shows its number at 320 points, an announcement's its text at 120 points;
//   once the popup has closed, the big display shows the last number drawn.
// - Some window always takes input while the program waits, and it has the keyboard.
// - The main window ends only after an Escape or its close box reached it (or when the monkey
//   stops giving input), with no popup open; the program then exits 0 and gives back every
//   window and graphics object.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/GdiObject.h"
#include "platform/window/Trace.h"

namespace bingo::test::monkey {

class InvariantChecker final : public plat::window::TraceObserver {
public:
    // A new run of the program, whose game draws in this order from this tick; the windows and
    // graphics objects that exist now are those it must leave behind.
    void StartRun(const std::vector<int>& order, std::uint32_t startTick);
    void OnTrace(const plat::window::WindowChange& e) override;
    // The program waits for input: checks its state at rest. keyboard: the top-level window
    // that the desktop sends keys to now.
    void AtRest(HWND keyboard);
    // An Escape or the close box reached the main window while it took input.
    void EndAsked() { m_endAllowed = true; }
    // The monkey gives no more input: the window system closes the windows as a session end would.
    void InputEnded() { m_inputEnded = true; }
    void ProgramEnded(int status);

    // The monkey stops at the first failed check; the program still runs to its end, so what
    // that fault leads to (a second reveal after a stacked popup) is kept too, a few at most.
    bool Failed() const { return !m_failures.empty(); }
    const std::vector<std::string>& Failures() const { return m_failures; }
    int Draws() const { return static_cast<int>(m_drawn.size()); }
    int Popups() const { return m_popupsShown; }
    HWND MainWindow() const { return m_main; }

private:
    void Fail(const std::string& what);
    void Reveal(int number);
    void CheckAtRestOutsideCommand();

    std::vector<int> m_order;
    std::uint32_t m_startTick = 0;
    std::vector<int> m_drawn;  // in the order revealed
    std::array<bool, 76> m_isDrawn {};  // by number
    HWND m_main = nullptr;
    struct Popup {
        HWND window;
        int number;  // the drawn number it shows; 0 for an announcement
    };
    std::vector<Popup> m_popups;  // open now, oldest first
    int m_revealPending = 0;  // revealed, its popup not open yet
    int m_popupsShown = 0;
    bool m_endAllowed = false;
    bool m_inputEnded = false;
    bool m_mainEnded = false;
    plat::gfx::ObjectCounts m_beforeRun;
    std::size_t m_windowsBeforeRun = 0;
    std::optional<plat::gfx::ObjectCounts> m_atRest;
    std::size_t m_windowsAtRest = 0;
    std::vector<std::string> m_failures;
};

}  // namespace bingo::test::monkey
