#include "platform/entry/runner/ScriptPlayer.h"

#include <cstdio>

#include "platform/entry/runner/Quote.h"
#include "platform/runtime/Clock.h"
#include "platform/window/WindowSystem.h"

namespace plat::runner {

using display::InputEvent;
using display::InputKind;
using headless::HeadlessBackend;

namespace {

}  // namespace

ScriptPlayer::ScriptPlayer(HeadlessBackend& backend, std::vector<ScriptLine> lines, ReportFn report)
    : m_backend(backend), m_lines(std::move(lines)), m_report(std::move(report))
{
    if (!m_report)
        m_report = [](const ScriptError& error) { std::fprintf(stderr, "%s\n", FormatScriptError(error).c_str()); };
}

ScriptPlayer::~ScriptPlayer()
{
    *m_alive = false;
    m_backend.SetIdleHandler({});
}

void ScriptPlayer::Start()
{
    m_backend.SetIdleHandler([this] { return OnIdle(); });
    // A failure here is reported now and ends the run at the program's first wait.
    ScheduleFollowing(m_backend.Now());
}

bool ScriptPlayer::OnIdle()
{
    if (Failed())
        return false;
    const std::uint32_t now = m_backend.Now();
    if (!m_pending.empty()) {
        // An earlier line has yet to happen: let time run to the first such moment.
        const std::int32_t ahead = TickDistance(now, m_anchor + m_pending.begin()->first);
        if (ahead <= 0) {
            // The backend runs what is due before asking; a moment already past has nothing left.
            m_pending.erase(m_pending.begin());
            return true;
        }
        m_backend.AdvanceTime(static_cast<std::uint32_t>(ahead));
        return !Failed();
    }
    if (m_next == m_lines.size())
        return false;

    const ScriptLine& line = m_lines[m_next++];
    if (line.action.kind == ActionKind::Wait) {
        // The wait's end is one more moment to come; lines timed inside it arrive on their own.
        const std::uint32_t end = now + line.action.ms;
        AddPending(end, 0);
        m_backend.ScheduleAt(end, [this, alive = m_alive, end] {
            if (*alive)
                ForgetPending(end, 0);
        });
        return ScheduleFollowing(now);
    }
    // The line's own input goes before anything timed after it, even "+0".
    return Perform(line) && ScheduleFollowing(now);
}

bool ScriptPlayer::ScheduleFollowing(std::uint32_t base)
{
    std::uint64_t ahead = 0;
    while (m_next < m_lines.size() && m_lines[m_next].delay) {
        // Ticks are ordered by signed distance: a run of delays may not reach half the clock.
        ahead += *m_lines[m_next].delay;
        if (ahead > 0x7FFFFFFF)
            return Fail(m_lines[m_next], "timed more than 2147483647 ms after the last line taken");
        base += *m_lines[m_next].delay;
        AddPending(base, m_lines[m_next].line);
        m_backend.ScheduleAt(base, [this, alive = m_alive, index = m_next, tick = base] {
            if (*alive)
                Arrive(index, tick);
        });
        ++m_next;
    }
    return true;
}

void ScriptPlayer::Arrive(std::size_t index, std::uint32_t tick)
{
    ForgetPending(tick, m_lines[index].line);
    if (!Failed())
        Perform(m_lines[index]);
}

void ScriptPlayer::AddPending(std::uint32_t tick, int line)
{
    if (m_pending.empty())
        m_anchor = m_backend.Now();
    m_pending.emplace(tick - m_anchor, line);
}

void ScriptPlayer::ForgetPending(std::uint32_t tick, int line)
{
    m_pending.erase({tick - m_anchor, line});
}

bool ScriptPlayer::ReportUntaken()
{
    if (Failed())
        return false;
    int first = m_next < m_lines.size() ? m_lines[m_next].line : 0;
    for (const auto& [offset, line] : m_pending)
        if (line != 0 && (first == 0 || line < first))
            first = line;
    if (first == 0)
        return false;
    m_error = ScriptError {first, "not carried out: the program ended before this line"};
    m_report(*m_error);
    return true;
}

bool ScriptPlayer::Fail(const ScriptLine& line, std::string message, ScriptErrorKind kind)
{
    m_error = ScriptError {line.line, std::move(message), kind};
    m_report(*m_error);
    return false;
}

void ScriptPlayer::Post(const InputEvent& event)
{
    // Timed at this moment rather than queued for the next wait, so that input arriving
    // inside Sleep reaches the window system now, and a line's input stays ahead of "+0" lines.
    m_backend.PostInputAt(m_backend.Now(), event);
}

bool ScriptPlayer::Perform(const ScriptLine& line)
{
    const ScriptAction& action = line.action;

    if (action.kind == ActionKind::Key) {
        const display::WindowId focused = m_backend.FocusedWindow();
        Post(HeadlessBackend::KeyEvent(InputKind::KeyDown, focused, action.vk, action.shift));
        Post(HeadlessBackend::KeyEvent(InputKind::KeyUp, focused, action.vk, action.shift));
        return true;
    }

    const HWND active = window::InputTopLevel();
    const display::WindowId id = active ? window::BackendWindowOf(active) : 0;
    const headless::HeadlessWindow* shown = id ? m_backend.Find(id) : nullptr;
    if (!shown)
        return Fail(line, "no active window to take the action");

    switch (action.kind) {
    case ActionKind::ClickControl:
    case ActionKind::ClickPoint: {
        POINT point = action.point;
        if (action.kind == ActionKind::ClickControl) {
            const auto centre = window::ControlCentre(active, action.controlId);
            if (!centre)
                return Fail(line, "no control " + std::to_string(action.controlId) + " in the active window");
            point = *centre;
        }
        if (point.x >= shown->desc.width || point.y >= shown->desc.height || point.x < 0 || point.y < 0)
            return Fail(line,
                "point " + std::to_string(point.x) + " " + std::to_string(point.y) + " is outside the active window's "
                    + std::to_string(shown->desc.width) + " x " + std::to_string(shown->desc.height) + " client area");
        Post(HeadlessBackend::MouseEvent(InputKind::MouseMove, id, point));
        Post(HeadlessBackend::MouseEvent(InputKind::ButtonDown, id, point));
        Post(HeadlessBackend::MouseEvent(InputKind::ButtonUp, id, point));
        return true;
    }
    case ActionKind::Close: {
        InputEvent close;
        close.kind = InputKind::Close;
        close.window = id;
        Post(close);
        return true;
    }
    case ActionKind::Capture: {
        std::string error;
        if (!m_backend.CapturePng(id, action.path, &error))
            return Fail(
                line, "cannot write capture " + Quote(action.path, PATH_LIMIT) + ": " + error, ScriptErrorKind::Io);
        return true;
    }
    case ActionKind::Key:
    case ActionKind::Wait:
        break;
    }
    return true;
}

}  // namespace plat::runner
