// Plays a parsed script into the headless backend, as the user the script describes.
//
// Lines are taken in the order they are written. A plain line is taken when the program waits
// for input and every earlier line has happened: its input is then delivered at once, a "wait"
// lets virtual time pass (input timed inside it still arrives at its own moment). The "+MS"
// lines that follow a line are timed from the moment it was taken, each from the one before,
// and arrive at their moment even while the program is inside Sleep; a "click ID" among them
// looks its control up when it arrives. When the script has run out and the program waits,
// the player says that no input will come again, and the window system closes the windows.
//
// A line that cannot be carried out (no active window, no such control, a point outside the
// window) or a capture the system will not write (ScriptErrorKind::Io, with the system's
// reason) is reported with its line number; the player then
// takes nothing more, and the windows are closed at the program's next wait. Lines still left
// when the program ends on its own (after an Escape, say) were not carried out either.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/entry/runner/Script.h"
#include "platform/headless/HeadlessBackend.h"

namespace plat::runner {

class ScriptPlayer {
public:
    using ReportFn = std::function<void(const ScriptError&)>;

    // report defaults to writing FormatScriptError's line on standard error.
    ScriptPlayer(headless::HeadlessBackend& backend, std::vector<ScriptLine> lines, ReportFn report = {});
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Becomes the backend's idle handler and times the script's leading "+MS" lines from now.
    void Start();

    bool Failed() const { return m_error.has_value(); }
    const std::optional<ScriptError>& Error() const { return m_error; }
    // Every line has been taken and every timed line has arrived.
    bool Finished() const { return m_next == m_lines.size() && m_pending.empty(); }
    // After the program has ended: the first line whose action never happened (not taken, or
    // timed and not arrived), reported as an error, since the script meant more than was done.
    // A wait cut short by the program's end is not counted. False when there is none.
    bool ReportUntaken();

private:
    bool OnIdle();
    // Times the "+MS" lines that follow the last line taken, which was taken at base.
    bool ScheduleFollowing(std::uint32_t base);
    void Arrive(std::size_t index, std::uint32_t tick);
    // Carries out an action now. False, with the error reported, when it cannot be.
    bool Perform(const ScriptLine& line);
    bool Fail(const ScriptLine& line, std::string message, ScriptErrorKind kind = ScriptErrorKind::BadLine);
    void Post(const display::InputEvent& event);
    void AddPending(std::uint32_t tick, int line);
    void ForgetPending(std::uint32_t tick, int line);

    headless::HeadlessBackend& m_backend;
    std::vector<ScriptLine> m_lines;
    ReportFn m_report;
    std::size_t m_next = 0;  // the next line to take
    // Timed lines and wait ends still to come, in the order the backend runs them: by their
    // distance from m_anchor, then by line (a wait's end, line 0, was scheduled before the
    // lines timed inside it). Lines are only taken when nothing is pending, and nothing is
    // timed half the clock or more after the line it follows, so the distances from the moment
    // the set was last empty keep the order of the ticks.
    std::set<std::pair<std::uint32_t, int>> m_pending;
    std::uint32_t m_anchor = 0;
    std::optional<ScriptError> m_error;
    // Timed actions outlive nothing: the backend may hold them after the player is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace plat::runner
