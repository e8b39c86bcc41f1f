/*
 * Stands in for a window system in memory: windows are records with their own pixel copy, and time
 * is a clock that moves only when told to. Input and scheduled actions wait either in a queue for
 * the next wait or in a map ordered by time. WaitForInput and Sleep lend the backend a sink for
 * the length of the call. Timed items run through RunTimedUntil, which sets the clock to each
 * item's tick before running it, so a script replays without real delays. Drawing reaches a
 * window's copy through Present, and the query methods read back that copy, not the caller's
 * surface.
 */
#include "platform/headless/HeadlessBackend.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/graphics/Png.h"

namespace plat::headless {

HeadlessBackend::HeadlessBackend(std::uint32_t startTick) : m_clock(startTick), m_seenTick(startTick)
{
    // From here on code that asks for the current clock gets this backend's virtual time, so the
    // backend must outlive such use or be destroyed in the usual way.
    InstallClock(&m_clock);
}

HeadlessBackend::~HeadlessBackend()
{
    // Another clock may have been installed since; only this object's own is taken out, so that no
    // pointer to a dead member stays behind.
    if (&CurrentClock() == &m_clock)
        InstallClock(nullptr);
}

std::uint32_t HeadlessBackend::Now() const
{
    return const_cast<ManualClock&>(m_clock).NowMs();
}

// Queued input carries no time. WaitForInput is what empties this queue; AdvanceTime and Sleep
// leave it as it is.
void HeadlessBackend::PostInput(const InputEvent& event)
{
    m_next.push_back(event);
}

void HeadlessBackend::PostInputAt(std::uint32_t tick, const InputEvent& event)
{
    AddTimed(tick, event, {});
}

void HeadlessBackend::ScheduleAt(std::uint32_t tick, std::function<void()> action)
{
    AddTimed(tick, std::nullopt, std::move(action));
}

// Maps a wrapping 32-bit tick to a 64-bit position that keeps growing past the wrap, so the map's
// order holds. With the clock at 0xFFFFFFF0, tick 0x10 lies 32 ahead and sorts after 0xFFFFFFF8,
// which lies 8 ahead, though its number is smaller. A tick must be less than half the clock's
// range from now, or it counts as lying on the other side.
std::int64_t HeadlessBackend::Timeline(std::uint32_t tick)
{
    // The clock may be set from outside (tests do); any move of less than half the 32-bit
    // clock, either way, is followed.
    const std::uint32_t now = Now();
    m_seenAt += TickDistance(m_seenTick, now);
    m_seenTick = now;
    return m_seenAt + TickDistance(now, tick);
}

// The running number in the key keeps items of the same tick apart and runs them in the order they
// were added.
void HeadlessBackend::AddTimed(std::uint32_t tick, std::optional<InputEvent> event, std::function<void()> action)
{
    m_timed.emplace(TimedKey {Timeline(tick), m_order++}, Timed {tick, std::move(event), std::move(action)});
}

void HeadlessBackend::SetIdleHandler(std::function<bool()> handler)
{
    m_idle = std::move(handler);
}

// During a wait or a sleep, the items that fall due on the way run at their own ticks. With no
// sink the clock just jumps, and items passed over stay in the map until the next wait or sleep
// runs them as overdue.
void HeadlessBackend::AdvanceTime(std::uint32_t milliseconds)
{
    const std::uint32_t until = Now() + milliseconds;
    if (m_sink)
        RunTimedUntil(until);
    m_clock.Set(until);
}

InputEvent HeadlessBackend::MouseEvent(InputKind kind, WindowId window, POINT point)
{
    InputEvent e;
    e.kind = kind;
    e.window = window;
    e.x = point.x;
    e.y = point.y;
    return e;
}

InputEvent HeadlessBackend::KeyEvent(InputKind kind, WindowId window, UINT vk, bool shift, bool repeat)
{
    InputEvent e;
    e.kind = kind;
    e.window = window;
    e.vk = vk;
    e.shift = shift;
    e.repeat = repeat;
    return e;
}

void HeadlessBackend::Click(WindowId window, POINT point)
{
    PostInput(MouseEvent(InputKind::MouseMove, window, point));
    PostInput(MouseEvent(InputKind::ButtonDown, window, point));
    PostInput(MouseEvent(InputKind::ButtonUp, window, point));
}

// The target is the window focused now, at posting, not at delivery; with no focus the events
// carry window 0.
void HeadlessBackend::Key(UINT vk, bool shift)
{
    PostInput(KeyEvent(InputKind::KeyDown, m_focused, vk, shift));
    PostInput(KeyEvent(InputKind::KeyUp, m_focused, vk, shift));
}

void HeadlessBackend::CloseBox(WindowId window)
{
    InputEvent e;
    e.kind = InputKind::Close;
    e.window = window;
    PostInput(e);
}

std::vector<WindowId> HeadlessBackend::Windows() const
{
    std::vector<WindowId> ids;
    ids.reserve(m_windows.size());
    for (const auto& [id, w] : m_windows)
        ids.push_back(id);
    return ids;
}

const HeadlessWindow* HeadlessBackend::Find(WindowId window) const
{
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : &it->second;
}

std::optional<std::uint32_t> HeadlessBackend::PixelAt(WindowId window, int x, int y) const
{
    const HeadlessWindow* w = Find(window);
    if (!w || x < 0 || y < 0 || x >= w->desc.width || y >= w->desc.height)
        return std::nullopt;
    return w->pixels[static_cast<std::size_t>(y) * w->desc.width + x];
}

// The view points into the window's own pixels, so it must not be kept across a resize, a
// full-screen switch or the window's destruction.
display::PixelView HeadlessBackend::Presented(WindowId window) const
{
    const HeadlessWindow* w = Find(window);
    if (!w)
        return {};
    return {w->pixels.data(), w->desc.width, w->desc.height, w->desc.width};
}

bool HeadlessBackend::CapturePng(WindowId window, const std::string& path, std::string* error) const
{
    std::error_code written;
    if (!Find(window))
        written = std::make_error_code(std::errc::no_such_device);
    else
        gfx::WritePng(path, Presented(window), &written);
    // The message is written on failure only; after a success the caller's string keeps what it
    // held.
    if (written && error)
        *error = written.message();
    return !written;
}

WindowId HeadlessBackend::CreateWindow(const display::WindowDesc& desc)
{
    // Ids count up and are not handed out again when a window goes, so a stale id finds nothing
    // instead of a newer window.
    const WindowId id = m_nextId++;
    HeadlessWindow& w = m_windows[id];
    w.desc = desc;
    w.desc.width = std::max(0, desc.width);
    w.desc.height = std::max(0, desc.height);
    w.captionUtf8 = desc.captionUtf8;
    w.position = {desc.x, desc.y};
    w.pixels.assign(static_cast<std::size_t>(w.desc.width) * w.desc.height, 0);
    return id;
}

void HeadlessBackend::DestroyWindow(WindowId window)
{
    m_windows.erase(window);
    // Clearing the focus keeps later Key calls from addressing a window that is gone.
    if (m_focused == window)
        m_focused = 0;
}

void HeadlessBackend::ShowWindow(WindowId window, bool visible)
{
    if (auto it = m_windows.find(window); it != m_windows.end())
        it->second.visible = visible;
}

void HeadlessBackend::SetCaption(WindowId window, std::string_view utf8)
{
    if (auto it = m_windows.find(window); it != m_windows.end())
        it->second.captionUtf8 = std::string(utf8);
}

void HeadlessBackend::SetIcon(WindowId window, display::PixelView argb)
{
    auto it = m_windows.find(window);
    if (it == m_windows.end())
        return;
    HeadlessWindow& w = it->second;
    w.icon.clear();
    w.iconWidth = argb.pixels ? argb.width : 0;
    w.iconHeight = argb.pixels ? argb.height : 0;
    // Rows are copied one at a time to drop the source's stride: the stored icon is packed,
    // iconWidth pixels to a row. A view without pixels leaves the icon empty.
    for (int y = 0; y < w.iconHeight; ++y)
        w.icon.insert(w.icon.end(), argb.pixels + static_cast<std::ptrdiff_t>(y) * argb.stride,
            argb.pixels + static_cast<std::ptrdiff_t>(y) * argb.stride + argb.width);
}

void HeadlessBackend::SetShape(WindowId window, std::optional<std::span<const RECT>> rects)
{
    auto it = m_windows.find(window);
    if (it == m_windows.end())
        return;
    // No value removes the shape, while an empty list is kept as a shape of no rectangles; the two
    // are different states.
    if (rects)
        it->second.shape = std::vector<RECT>(rects->begin(), rects->end());
    else
        it->second.shape.reset();
}

void HeadlessBackend::SetFullScreen(WindowId window, bool on)
{
    auto it = m_windows.find(window);
    // The saved rectangle doubles as the full-screen flag: it has a value exactly while the window
    // is full screen. Asking for the present state again returns here, so the saved place is not
    // overwritten with the screen's.
    if (it == m_windows.end() || it->second.windowed.has_value() == on)
        return;
    HeadlessWindow& w = it->second;
    RECT place {};
    if (on) {
        // A 640 x 480 window at (100, 50) is saved as {100, 50, 740, 530}, and leaving full screen
        // derives position and size from that.
        w.windowed = RECT {w.position.x, w.position.y, w.position.x + w.desc.width, w.position.y + w.desc.height};
        place = ScreenArea(window);
    } else {
        place = *w.windowed;
        w.windowed.reset();
    }
    w.position = {place.left, place.top};
    w.desc.width = std::max<int>(0, place.right - place.left);
    w.desc.height = std::max<int>(0, place.bottom - place.top);
    // What was presented is gone with the old size; the window system presents it whole.
    w.pixels.assign(static_cast<std::size_t>(w.desc.width) * w.desc.height, 0);
}

void HeadlessBackend::ResizeWindow(WindowId window, int width, int height)
{
    auto it = m_windows.find(window);
    if (it == m_windows.end())
        return;
    HeadlessWindow& w = it->second;
    // In full screen the new size goes to the saved rectangle and takes effect on return; the
    // pixels shown now stay.
    if (w.windowed) {
        w.windowed->right = w.windowed->left + width;
        w.windowed->bottom = w.windowed->top + height;
        return;
    }
    w.desc.width = std::max(0, width);
    w.desc.height = std::max(0, height);
    w.pixels.assign(static_cast<std::size_t>(w.desc.width) * w.desc.height, 0);
}

void HeadlessBackend::SetFramed(WindowId window, bool framed)
{
    if (auto it = m_windows.find(window); it != m_windows.end())
        it->second.desc.hasCaption = framed;
}

void HeadlessBackend::MoveWindow(WindowId window, int x, int y)
{
    if (auto it = m_windows.find(window); it != m_windows.end())
        it->second.position = {x, y};
}

POINT HeadlessBackend::WindowPosition(WindowId window)
{
    auto it = m_windows.find(window);
    return it == m_windows.end() ? POINT {0, 0} : it->second.position;
}

void HeadlessBackend::BeginMove(WindowId window, POINT clientPoint)
{
    // No pointer follows in memory: the move ends where it began.
    if (auto it = m_windows.find(window); it != m_windows.end()) {
        ++it->second.moves;
        it->second.lastMovePoint = clientPoint;
    }
}

void HeadlessBackend::Focus(WindowId window)
{
    if (m_windows.count(window))
        m_focused = window;
}

void HeadlessBackend::Present(WindowId window, display::PixelView surface, std::span<const RECT> dirty)
{
    auto it = m_windows.find(window);
    if (it == m_windows.end() || !surface.pixels)
        return;
    HeadlessWindow& w = it->second;
    // Counts calls, even one whose dirty list is empty.
    ++w.presents;
    // Surface and window may differ in size for a while, so each rectangle is clipped to the part
    // they share; both strides are needed, since source rows may be padded and the window's are
    // packed.
    const int width = std::min(w.desc.width, surface.width);
    const int height = std::min(w.desc.height, surface.height);
    for (const RECT& r : dirty) {
        const int left = std::max<int>(0, r.left), right = std::min<int>(width, r.right);
        const int top = std::max<int>(0, r.top), bottom = std::min<int>(height, r.bottom);
        for (int y = top; y < bottom; ++y)
            std::copy(surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.stride + left,
                surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.stride + right,
                w.pixels.begin() + static_cast<std::ptrdiff_t>(y) * w.desc.width + left);
    }
}

// Notes that input arrived, which is what ends a wait. Without a sink the event is queued for the
// next one.
void HeadlessBackend::Deliver(const InputEvent& event)
{
    if (m_sink) {
        m_delivered = true;
        m_sink->OnInput(event);
    } else {
        m_next.push_back(event);
    }
}

// Runs items up to and including the given tick, also those added meanwhile by an item. From 100
// to 150 with items at 90 and 130, the first runs at 100, since the clock is not turned back, and
// the second at 130; moving on to 150 is left to the caller.
bool HeadlessBackend::RunTimedUntil(std::uint32_t until)
{
    bool ran = false;
    const std::int64_t limit = Timeline(until);
    while (!m_timed.empty() && m_timed.begin()->first.at <= limit) {
        // The item leaves the map before it runs, because its action or the sink may add timed
        // items or run the map themselves.
        Timed item = std::move(m_timed.extract(m_timed.begin()).mapped());
        if (TickDistance(Now(), item.tick) > 0)
            m_clock.Set(item.tick);
        if (item.event)
            Deliver(*item.event);
        if (item.action)
            item.action();
        ran = true;
    }
    return ran;
}

bool HeadlessBackend::ServeWaitSources()
{
    if (m_sources.Empty())
        return false;
    std::vector<pollfd> fds;
    m_sources.Prepare(fds);
    int ready = 0;
    // The zero timeout makes this a check, not a wait; a call interrupted by a signal is repeated.
    do
        ready = fds.empty() ? 0 : poll(fds.data(), fds.size(), 0);
    while (ready < 0 && errno == EINTR);
    // After a failed poll the revents are not to be relied on, so they are cleared and Dispatch
    // sees no descriptor as ready.
    if (ready <= 0)
        for (pollfd& fd : fds)
            fd.revents = 0;
    return m_sources.Dispatch(fds);
}

// Returns false when nothing is left that could end the wait, or when the idle handler reports no
// more work and no input was delivered.
bool HeadlessBackend::WaitForInput(display::InputSink& sink)
{
    // Waits can nest when a handler waits in turn; the outer sink is put back at the end.
    display::InputSink* outer = std::exchange(m_sink, &sink);
    m_delivered = false;
    bool result = true;
    for (;;) {
        // Timed items already due come first: they were posted for a moment now past.
        RunTimedUntil(Now());
        while (!m_next.empty()) {
            // Copied and popped before delivery, since the handler may post more input or start a
            // wait that drains the same queue.
            InputEvent e = m_next.front();
            m_next.pop_front();
            Deliver(e);
        }
        // Input a source posted is the window system's own queue's: this wait is over too.
        if (ServeWaitSources() || m_delivered)
            break;
        if (m_idle) {
            // One call is one step of a script: the program gets to act on what it did (a
            // posted message, a timer's worth of virtual time) before the next step runs.
            result = m_idle() || m_delivered;
            // Input the step only posted is delivered now, in this same wait.
            if (result && !m_delivered) {
                RunTimedUntil(Now());
                while (!m_next.empty()) {
                    InputEvent e = m_next.front();
                    m_next.pop_front();
                    Deliver(e);
                }
            }
            break;
        }
        // Reached only without an idle handler; with one, the clock does not jump to the next item
        // by itself. An item that only runs an action does not end the wait, so the loop goes on
        // to the next.
        if (m_timed.empty()) {
            result = false;
            break;
        }
        // Waiting lets time pass up to the next timed item.
        RunTimedUntil(m_timed.begin()->second.tick);
    }
    m_sink = outer;
    return result;
}

// Takes no real time: timed items run on the way, then the clock is set to the end and the wait
// sources are served once.
void HeadlessBackend::Sleep(std::uint32_t milliseconds, display::InputSink& sink)
{
    display::InputSink* outer = std::exchange(m_sink, &sink);
    const std::uint32_t until = Now() + milliseconds;
    RunTimedUntil(until);
    m_clock.Set(until);
    ServeWaitSources();
    m_sink = outer;
}

}  // namespace plat::headless
