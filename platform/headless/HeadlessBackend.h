// The display backend that keeps every window in memory. Tests and the headless runner create
// it directly: it owns a virtual clock that it installs as the process clock, takes scripted
// input (at the program's next wait, or at a given virtual time, so that input can arrive
// while the program is inside Sleep), keeps the pixels each window was last presented with,
// and writes them out as PNG.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/DisplayBackend.h"
#include "platform/display/WaitSources.h"
#include "platform/runtime/Clock.h"

namespace plat::headless {

using display::InputEvent;
using display::InputKind;
using display::WindowId;

// One window as the backend holds it: what the window system asked for and what it presented.
struct HeadlessWindow {
    display::WindowDesc desc;
    bool visible = false;
    std::string captionUtf8;
    POINT position {};  // client origin on the screen
    std::optional<std::vector<RECT>> shape;  // nullopt: rectangular
    std::vector<std::uint32_t> icon;  // the last icon's pixels (0xAARRGGBB)
    int iconWidth = 0;
    int iconHeight = 0;
    std::vector<std::uint32_t> pixels;  // width * height, what was presented, 0 until then
    int presents = 0;  // Present calls so far
    int moves = 0;  // BeginMove calls so far
    POINT lastMovePoint {};
    // While full screen: its place and size in a window (desc then has the screen's size).
    std::optional<RECT> windowed;
};

class HeadlessBackend final : public display::DisplayBackend {
public:
    // The virtual clock starts at startTick and is installed as the process clock for the
    // backend's lifetime (the monotonic clock is restored on destruction).
    explicit HeadlessBackend(std::uint32_t startTick = 0);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // --- Time.
    std::uint32_t Now() const;
    ManualClock& Clock() { return m_clock; }

    // --- Input and actions.
    // Delivered, in order, when the program next waits for input.
    void PostInput(const InputEvent& event);
    // Delivered at that virtual time, even while the program is inside Sleep; items due at
    // the same time keep the order they were posted in. A time already past is delivered at
    // the next wait or sleep.
    void PostInputAt(std::uint32_t tick, const InputEvent& event);
    // Runs an action at that virtual time, in order with timed input (for captures or checks
    // taken inside a Sleep, or script lines that look up a control when they happen).
    void ScheduleAt(std::uint32_t tick, std::function<void()> action);
    // Called whenever the program waits for input and nothing is queued or due. It may post
    // input, schedule actions or let time pass (AdvanceTime); returning false says that no
    // input will ever come again. Each call is one step: the wait returns after it (even when
    // it posted nothing) so that the program acts on what the step did before the next one.
    // Without a handler, a wait with nothing queued returns false unless timed items are
    // pending, in which case time runs on to the next of them.
    void SetIdleHandler(std::function<bool()> handler);
    // Lets virtual time pass while the program waits, running the timed items that fall due.
    // Outside a wait it only moves the clock and leaves timed items for the next wait.
    void AdvanceTime(std::uint32_t milliseconds);
    // Pending input and timed items, for tests that check a script was used up.
    std::size_t PendingCount() const { return m_next.size() + m_timed.size(); }

    // Helpers that build events. Mouse points are client pixels of the window.
    static InputEvent MouseEvent(InputKind kind, WindowId window, POINT point);
    static InputEvent KeyEvent(InputKind kind, WindowId window, UINT vk, bool shift = false, bool repeat = false);
    // Press and release the left button at a point; press and release a key in the window
    // that has the keyboard focus; the close box. All delivered at the next wait.
    void Click(WindowId window, POINT point);
    void Key(UINT vk, bool shift = false);
    void CloseBox(WindowId window);

    // --- Windows.
    std::vector<WindowId> Windows() const;  // in creation order
    const HeadlessWindow* Find(WindowId window) const;
    WindowId FocusedWindow() const { return m_focused; }
    // One presented pixel (0xAARRGGBB), nullopt outside the window.
    std::optional<std::uint32_t> PixelAt(WindowId window, int x, int y) const;
    display::PixelView Presented(WindowId window) const;
    // Writes the presented client area as a PNG file, as a whole or not at all (a failure leaves
    // no file cut short). False on failure, with the system's reason ("No space left on device").
    bool CapturePng(WindowId window, const std::string& path, std::string* error = nullptr) const;

    // --- The desktop it stands for: 96 DPI, a 1920 x 1080 screen, no window frames, unless
    // set otherwise (before the window system is given the backend, for the DPI).
    void SetDpi(int dpi) { m_dpi = dpi; }
    void SetScreen(RECT workArea, RECT frameExtents)
    {
        m_workArea = workArea;
        m_frameExtents = frameExtents;
    }
    // The whole screen, panels included; the work area until set.
    void SetScreenArea(RECT screen) { m_screenArea = screen; }

    // --- DisplayBackend.
    std::string_view Name() const override { return "headless"; }
    int Dpi() const override { return m_dpi; }
    RECT WorkArea() override { return m_workArea; }
    RECT FrameExtents() override { return m_frameExtents; }
    RECT ScreenArea(WindowId) override { return m_screenArea.value_or(m_workArea); }
    void SetFullScreen(WindowId window, bool on) override;
    void ResizeWindow(WindowId window, int width, int height) override;
    void SetFramed(WindowId window, bool framed) override;
    WindowId CreateWindow(const display::WindowDesc& desc) override;
    void DestroyWindow(WindowId window) override;
    void ShowWindow(WindowId window, bool visible) override;
    void SetCaption(WindowId window, std::string_view utf8) override;
    void SetIcon(WindowId window, display::PixelView argb) override;
    void SetShape(WindowId window, std::optional<std::span<const RECT>> rects) override;
    void MoveWindow(WindowId window, int x, int y) override;
    POINT WindowPosition(WindowId window) override;
    void BeginMove(WindowId window, POINT clientPoint) override;
    void Focus(WindowId window) override;
    void Present(WindowId window, display::PixelView surface, std::span<const RECT> dirty) override;
    bool WaitForInput(display::InputSink& sink) override;
    void Sleep(std::uint32_t milliseconds, display::InputSink& sink) override;
    // Served once at each step of a wait for input and once at the end of each Sleep, with
    // what their descriptors have ready then: the clock is virtual, so nothing is waited for.
    void AddWaitSource(display::WaitSource& source) override { m_sources.Add(source); }
    void RemoveWaitSource(display::WaitSource& source) override { m_sources.Remove(source); }

private:
    // Timed items are ordered on a 64-bit timeline that does not wrap, so that the queue is a
    // map: each insertion and each item run is logarithmic however many are pending. A 32-bit
    // tick is placed on it by its signed distance from now, as the clock compares ticks.
    struct TimedKey {
        std::int64_t at;
        std::uint64_t order;  // posting order among items due at the same moment
        auto operator<=>(const TimedKey&) const = default;
    };
    struct Timed {
        std::uint32_t tick;
        std::optional<InputEvent> event;
        std::function<void()> action;
    };
    std::int64_t Timeline(std::uint32_t tick);
    void AddTimed(std::uint32_t tick, std::optional<InputEvent> event, std::function<void()> action);
    // Runs the timed items due at or before `until`, moving the clock to each one's time.
    bool RunTimedUntil(std::uint32_t until);
    void Deliver(const InputEvent& event);
    // One round of the wait sources; true when one delivered input.
    bool ServeWaitSources();

    ManualClock m_clock;
    int m_dpi = 96;
    RECT m_workArea {0, 0, 1920, 1080};
    RECT m_frameExtents {0, 0, 0, 0};
    std::optional<RECT> m_screenArea;
    std::map<WindowId, HeadlessWindow> m_windows;
    WindowId m_nextId = 1;
    WindowId m_focused = 0;
    std::deque<InputEvent> m_next;
    std::map<TimedKey, Timed> m_timed;
    std::uint64_t m_order = 0;
    // The clock's tick when Timeline last looked, and where that tick lies on the timeline.
    std::uint32_t m_seenTick = 0;
    std::int64_t m_seenAt = 0;
    std::function<bool()> m_idle;
    display::InputSink* m_sink = nullptr;  // while the program waits or sleeps
    bool m_delivered = false;
    display::WaitSources m_sources;
};

}  // namespace plat::headless
