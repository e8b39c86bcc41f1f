// The SDL backend: the desktop's windows behind the display interface. Window management is
// here; pixels are in SdlWindow, input translation in SdlInput, waiting in EventWait, moves in
// WindowMove, what only X11 can do in X11Desktop and what only Wayland can do in WaylandDesktop.
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/sdl/EventWait.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/VideoStart.h"
#include "platform/sdl/WaylandDesktop.h"
#include "platform/sdl/WindowMove.h"
#include "platform/sdl/X11Desktop.h"
#include "platform/sdl/X11HeldKeys.h"

namespace plat::sdl {
namespace {

using display::InputEvent;
using display::InputKind;
using display::InputSink;
using display::PixelView;
using display::WindowDesc;
using display::WindowId;

// A window the desktop refuses is a failure of the platform, not of the program: said once,
// then the process ends as it does when no display can be opened.
[[noreturn]] void CannotOpenWindow(const std::string& reason)
{
    std::fprintf(stderr, "%s: cannot open a window: %s\n", program_invocation_short_name,
        reason.empty() ? "the desktop refused it" : reason.c_str());
    std::exit(1);
}

// The DPI of a desktop that says nothing of its own.
constexpr int kDefaultDpi = 96;
// The frame assumed round a captioned window when the desktop cannot say before the window is
// shown (Wayland, a window manager that does not answer): a title bar and thin borders.
constexpr RECT kAssumedFrame {4, 32, 4, 4};

class SdlBackend final : public display::DisplayBackend, private EventHandler {
public:
    // On X11, windows are lent shared segments where the server takes them (asked before any
    // window: ReadScreen, and the lender then holds the answer). On Wayland, scale window
    // pixels to a point of the compositor's (its outputs' scale).
    SdlBackend(int dpi, std::optional<wayland::OutputInfo> wayland, bool serverTakesSegments) : m_dpi(dpi)
    {
        if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11")
            m_segments = std::make_unique<x11::SegmentLender>(serverTakesSegments);
        // The X events themselves: for held keys, and for what SDL's key events leave out
        // that assistive technology hears (KeyOfSystemEvent).
        m_heldKeys.Enable();
        if (wayland) {
            m_wayland = std::make_unique<wayland::Desktop>();
            m_scale = wayland->scale;
        }
    }
    ~SdlBackend() override
    {
        m_windows.clear();
        m_segments.reset();  // detached from SDL's connection before SDL closes it
        m_wayland.reset();  // our objects on SDL's connection, before SDL closes it
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // SDL_Quit also ends what SDL started beside its subsystems (its D-Bus connection).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    std::string_view Name() const override { return "sdl"; }
    int Dpi() const override { return m_dpi; }

    RECT WorkArea() override
    {
        // Windows open on the first display (a template's position is counted from its corner).
        SDL_Rect area {};
        if (SDL_GetDisplayUsableBounds(0, &area) != 0 && SDL_GetDisplayBounds(0, &area) != 0)
            return RECT {0, 0, 1920, 1080};
        if (m_wayland)
            return wayland::UsableArea(area, m_scale);
        return RECT {area.x, area.y, area.x + area.w, area.y + area.h};
    }

    RECT FrameExtents() override
    {
        if (!m_frame) {
            // A window manager answers at once or not at all; a short wait bounds the second.
            if (const std::optional<x11::FrameSize> frame = x11::RequestFrameExtents(500))
                m_frame = RECT {frame->left, frame->top, frame->right, frame->bottom};
            else
                m_frame = RECT {kAssumedFrame.left * m_scale, kAssumedFrame.top * m_scale,
                    kAssumedFrame.right * m_scale, kAssumedFrame.bottom * m_scale};
        }
        return *m_frame;
    }

    RECT ScreenArea(WindowId id) override
    {
        SdlWindow* window = Find(id);
        const int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window->Native())) : 0;
        SDL_Rect area {};
        if (SDL_GetDisplayBounds(display, &area) != 0)
            return WorkArea();
        return RECT {area.x, area.y, area.x + area.w, area.y + area.h};
    }

    void SetFullScreen(WindowId id, bool on) override
    {
        if (SdlWindow* window = Find(id))
            window->SetFullScreen(on, ScreenArea(id));
    }

    void ResizeWindow(WindowId id, int width, int height) override
    {
        if (SdlWindow* window = Find(id))
            window->Resize(width, height);
    }

    void SetFramed(WindowId id, bool framed) override
    {
        if (SdlWindow* window = Find(id))
            SDL_SetWindowBordered(window->Native(), framed ? SDL_TRUE : SDL_FALSE);
    }

    WindowId CreateWindow(const WindowDesc& desc) override
    {
        SdlWindow* owner = Find(desc.owner);
        std::string error;
        auto window = SdlWindow::Create(desc, owner ? owner->Native() : nullptr,
            m_segments && m_segments->ServerTakesSegments(), &error, m_wayland.get(), m_scale);
        if (!window)
            CannotOpenWindow(error);
        if (owner && SDL_SetWindowModalFor(window->Native(), owner->Native()) != 0)
            x11::SetTransientFor(window->Native(), owner->Native());
        x11::SetFrameFunctions(window->Native(), desc.minimizeBox, desc.maximizeBox);
        const WindowId id = window->Id();
        m_windows.emplace(id, std::move(window));
        return id;
    }

    void DestroyWindow(WindowId id) override
    {
        auto it = m_windows.find(id);
        if (it == m_windows.end())
            return;
        const WindowId owner = it->second->Owner();
        const bool wasActive = m_active == id;
        SDL_Window* native = it->second->Native();
        if (SDL_GetMouseFocus() == native && (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0) {
            // Its release will never come: SDL reads one now, before the window goes, so that
            // the next press on the window beneath counts. The release event itself is for a
            // window that is gone by the time it is handled, and so nobody's.
            if (x11::ReleaseHeldButtons(native))
                SDL_PumpEvents();
        }
        m_windows.erase(it);
        if (SdlWindow* ownerWindow = Find(owner))
            AwaitExposeFor(*ownerWindow);
        if (wasActive)
            m_active = 0;
        if (m_swallowLeftUp == id)
            m_swallowLeftUp = 0;
        // Without a window manager the desktop leaves the keyboard focus nowhere when the
        // focused window goes; an active popup that closes gives it back to its owner.
        if (SdlWindow* ownerWindow = Find(owner); wasActive && ownerWindow && ownerWindow->Visible())
            Focus(owner);
    }

    void ShowWindow(WindowId id, bool visible) override
    {
        SdlWindow* window = Find(id);
        if (!window || window->Visible() == visible)
            return;
        window->Show(visible);
        // A shown top-level window becomes the active one, as a window manager would make it.
        if (visible)
            Focus(id);
    }

    void SetCaption(WindowId id, std::string_view utf8) override
    {
        if (SdlWindow* window = Find(id))
            window->SetCaption(utf8);
    }

    void SetIcon(WindowId id, PixelView argb) override
    {
        if (SdlWindow* window = Find(id))
            window->SetIcon(argb);
    }

    void SetShape(WindowId id, std::optional<std::span<const RECT>> rects) override
    {
        SdlWindow* window = Find(id);
        if (!window)
            return;
        if (!rects) {
            x11::SetShape(window->Native(), std::nullopt);
            return;
        }
        std::vector<x11::ShapeRect> shape;
        shape.reserve(rects->size());
        for (const RECT& r : *rects)
            shape.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
        // Where the desktop cannot shape a window, the window system's own clipping of drawing
        // and hit testing is all there is.
        x11::SetShape(window->Native(), std::span<const x11::ShapeRect>(shape));
    }

    void MoveWindow(WindowId id, int x, int y) override
    {
        if (SdlWindow* window = Find(id))
            window->Move(x, y);
    }

    POINT WindowPosition(WindowId id) override
    {
        SdlWindow* window = Find(id);
        return window ? window->Position() : POINT {0, 0};
    }

    void BeginMove(WindowId id, POINT clientPoint) override
    {
        SdlWindow* window = Find(id);
        if (!window)
            return;
        POINT pointer {};
        if (!PointerOnScreen(window->Native(), &pointer))
            return;
        if (x11::DesktopOffersMove(window->Native())
            && x11::StartDesktopMove(window->Native(), pointer.x, pointer.y, clientPoint.x, clientPoint.y)) {
            // The window manager keeps the release; the one the desktop move sends us instead
            // ends SDL's idea of a held button and is not the program's.
            m_swallowLeftUp = id;
            return;
        }
        FollowPointer(*window, clientPoint, *this);
    }

    void Focus(WindowId id) override
    {
        SdlWindow* window = Find(id);
        if (!window || !window->Visible())
            return;
        if (m_wayland) {
            // The compositor alone stacks and focuses windows (a shown window gets the keyboard,
            // a closed one hands it back, a popup stays with its parent). Asked to activate one,
            // it only heeds a request that answers input; a raise outside one (a window about to
            // close) could name a surface gone by the time the compositor reads it.
            m_active = id;
            if (m_answeringInput)
                m_wayland->ActivateForInput(window->Native());
            return;
        }
        Raise(*window);
        SDL_SetWindowInputFocus(window->Native());
        m_active = id;
        RaiseOwnedAbove(id);
    }

    void Present(WindowId id, PixelView surface, std::span<const RECT> dirty) override
    {
        SdlWindow* window = Find(id);
        if (!window)
            return;
        std::shared_ptr<x11::Segment> segment = m_segments ? m_segments->Find(surface) : nullptr;
        if (window->Present(surface, dirty, std::move(segment)) == SdlWindow::Presented::Failed)
            CannotOpenWindow(SDL_GetError());
    }

    // A segment on X11 where the server takes them; on Wayland the pixels are copied into the
    // compositor's buffers as they are presented (it may hold a buffer while the program draws
    // the next frame), and so they stay the window system's own.
    std::unique_ptr<display::LentPixels> LendPixels(WindowId id, int width, int height) override
    {
        // The size is the window system's: a window going full screen has its new pixels before
        // the backend resizes it.
        SdlWindow* window = Find(id);
        if (!window || !m_segments)
            return nullptr;
        return m_segments->Lend(window->Native(), width, height);
    }

    bool WaitForInput(InputSink& sink) override
    {
        // With no window there is nothing input could come from.
        if (m_windows.empty())
            return false;
        SinkScope scope(*this, sink);
        WaitForInputEvents(*this, m_sources, m_windows.begin()->second->Native());
        return true;
    }

    void Sleep(std::uint32_t milliseconds, InputSink& sink) override
    {
        const SteadyTime deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        // With no window, SDL could only poll for events; there are none to wait for.
        if (m_windows.empty()) {
            SleepUntil(deadline);
            return;
        }
        SinkScope scope(*this, sink);
        WaitUntil(deadline, *this, m_sources, m_windows.begin()->second->Native());
    }

    void AddWaitSource(display::WaitSource& source) override { m_sources.Add(source); }
    void RemoveWaitSource(display::WaitSource& source) override { m_sources.Remove(source); }

private:
    // The sink that receives input while the thread waits; none outside the waits.
    class SinkScope {
    public:
        SinkScope(SdlBackend& backend, InputSink& sink) : m_backend(backend), m_previous(backend.m_sink)
        {
            backend.m_sink = &sink;
        }
        ~SinkScope() { m_backend.m_sink = m_previous; }
        SinkScope(const SinkScope&) = delete;
        SinkScope& operator=(const SinkScope&) = delete;

    private:
        SdlBackend& m_backend;
        InputSink* m_previous;
    };

    // A popup that goes uncovers its owner, and the X server asks for what it uncovered with an
    // Expose, which repaints the whole window. Once the server has handled the destruction,
    // whether one is on its way is known: then the owner's presents until it arrives need not
    // put what that repaint puts again.
    void AwaitExposeFor(SdlWindow& window)
    {
        if (window.ExposeQueued())
            window.AwaitExpose();
    }

    // A popup stays above its owner whatever raised the owner, with or without a window
    // manager to keep transients on top.
    void RaiseOwnedAbove(WindowId owner)
    {
        for (auto& [id, window] : m_windows)
            if (window->Owner() == owner && window->Visible()) {
                Raise(*window);
                RaiseOwnedAbove(id);
            }
    }

    static void Raise(SdlWindow& window)
    {
        // A minimised window comes back first: raising alone leaves it an icon.
        if (SDL_GetWindowFlags(window.Native()) & SDL_WINDOW_MINIMIZED)
            SDL_RestoreWindow(window.Native());
        SDL_RaiseWindow(window.Native());
    }

    SdlWindow* Find(WindowId id)
    {
        auto it = m_windows.find(id);
        return it == m_windows.end() ? nullptr : it->second.get();
    }

    bool Handle(const SDL_Event& event) override
    {
        if (m_wayland) {
            m_wayland->DispatchPending();
            // SDL's one word that the compositor went away.
            if (event.type == SDL_QUIT && !m_windows.empty())
                wayland::EndIfConnectionLost(m_windows.begin()->second->Native());
        }
        if (event.type == SDL_WINDOWEVENT) {
            SdlWindow* window = Find(event.window.windowID);
            if (window)
                window->CommitDecorations();
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // SDL drops the framebuffer of a resized window; the window system has the pixels.
                if (window)
                    window->FramebufferLost();
                [[fallthrough]];
            case SDL_WINDOWEVENT_EXPOSED:
                if (window && window->ExposeArrived() && !window->NeedsWholePresent())
                    return false;
                if (window && window->NeedsWholePresent()) {
                    if (m_sink)
                        m_sink->OnInput(InputEvent {.kind = InputKind::Exposed, .window = window->Id()});
                } else if (window) {
                    window->Repaint();
                }
                return false;
            case SDL_WINDOWEVENT_MINIMIZED:
                // A popup the window manager lets minimise on its own takes its owner along,
                // rather than leave the owner showing, disabled, with nothing to close. The
                // owner's return brings the popup back (Focus).
                if (SdlWindow* owner = window ? Find(window->Owner()) : nullptr;
                    owner && !(SDL_GetWindowFlags(owner->Native()) & SDL_WINDOW_MINIMIZED))
                    SDL_MinimizeWindow(owner->Native());
                return false;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (window && m_sink)
                    Deliver(InputEvent {.kind = InputKind::Deactivate, .window = window->Id()});
                return false;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (window) {
                    m_active = window->Id();
                    // The window system decides whether that window may have it.
                    if (m_sink)
                        Deliver(InputEvent {.kind = InputKind::Activate, .window = window->Id()});
                }
                return false;
            default:
                break;
            }
        }
        if (event.type == SDL_SYSWMEVENT) {
            m_heldKeys.Observe(event);
            // SDL queues the X event just before the key event it makes of it.
            if (event.syswm.msg)
                m_keyDetail = x11::KeyOfSystemEvent(*event.syswm.msg);
            return false;
        }
        std::optional<InputEvent> input = TranslateInput(event);
        // A key held since before the window had the keyboard repeats; it is not pressed anew.
        if (event.type == SDL_KEYDOWN && m_heldKeys.TakeHeldPress() && input)
            input->repeat = true;
        if (input && (input->kind == InputKind::KeyDown || input->kind == InputKind::KeyUp))
            TakeKeyDetail(*input);
        if (!input)
            return false;
        if (input->kind == InputKind::ButtonUp && input->button == display::MouseButton::Left
            && input->window == m_swallowLeftUp && m_swallowLeftUp != 0) {
            m_swallowLeftUp = 0;
            return false;
        }
        // Keys go to SDL's keyboard-focus window; when the desktop gave SDL none (no window
        // manager, focus following the pointer), to the window last made active.
        if (input->window == 0 && (input->kind == InputKind::KeyDown || input->kind == InputKind::KeyUp))
            input->window = m_active;
        // Input queued for a window destroyed since is nobody's.
        SdlWindow* target = Find(input->window);
        if (!target || !m_sink)
            return false;
        // SDL counts in points; the window system in the window's pixels.
        input->x *= target->Scale();
        input->y *= target->Scale();
        Deliver(*input);
        return true;
    }

    void Deliver(const InputEvent& input)
    {
        const bool outer = m_answeringInput;
        m_answeringInput = true;
        m_sink->OnInput(input);
        m_answeringInput = outer;
    }

    void TakeKeyDetail(InputEvent& key)
    {
        std::optional<x11::KeyDetail> detail = std::exchange(m_keyDetail, std::nullopt);
        if (!detail || detail->press != (key.kind == InputKind::KeyDown))
            return;
        key.keysym = detail->keysym;
        key.keycode = detail->keycode;
        key.modifiers = detail->modifiers;
        key.time = detail->time;
        key.keyText = std::move(detail->text);
    }

    std::map<WindowId, std::unique_ptr<SdlWindow>> m_windows;
    int m_dpi;
    std::unique_ptr<x11::SegmentLender> m_segments;  // null off X11
    std::optional<RECT> m_frame;
    InputSink* m_sink = nullptr;
    WindowId m_active = 0;
    WindowId m_swallowLeftUp = 0;
    x11::HeldKeys m_heldKeys;
    std::unique_ptr<wayland::Desktop> m_wayland;  // null unless SDL's video is on Wayland
    int m_scale = 1;
    bool m_answeringInput = false;  // while the sink takes an input event from the desktop
    std::optional<x11::KeyDetail> m_keyDetail;  // the X side of the key event SDL queues next
    display::WaitSources m_sources;
};

}  // namespace

std::unique_ptr<display::DisplayBackend> CreateSdlBackend(std::string* error)
{
    if (!StartVideo(error))
        return nullptr;
    // A Wayland desktop has no Xft.dpi: there the outputs' scale says how many pixels a point
    // takes, and so 96 DPI times it.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "wayland") {
        const std::optional<wayland::OutputInfo> outputs = wayland::ProbeOutputs();
        const wayland::OutputInfo info = outputs.value_or(wayland::OutputInfo {});
        return std::make_unique<SdlBackend>(kDefaultDpi * info.scale, info, false);
    }
    // X11 programs take the desktop's DPI from Xft.dpi, clamped while it is a floating-point
    // value: a setting beyond the int range (1e19) would otherwise wrap to a tiny or negative
    // resolution on the way to the graphics layer's clamp.
    const x11::ScreenFacts screen = x11::ReadScreen();
    const int dpi = screen.xftDpi
        ? static_cast<int>(std::lround(std::clamp(*screen.xftDpi, double(gfx::kMinDpi), double(gfx::kMaxDpi))))
        : kDefaultDpi;
    // SDL's X11 framebuffer knows visuals of 15, 16, 24 and 32 bits only: on another (a 30-bit
    // screen) it refuses every window, while SDL's framebuffer over a renderer runs. SDL reads
    // this once, at the first window's framebuffer.
    if (screen.depth != 0 && screen.depth != 15 && screen.depth != 16 && screen.depth != 24 && screen.depth != 32)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    return std::make_unique<SdlBackend>(dpi, std::nullopt, screen.sharedPixels);
}

}  // namespace plat::sdl

// LeakSanitizer's hook for a sanitized build: libdbus, which SDL starts for the desktop's
// services, keeps one buffer past its own shutdown; SDL 2.26's Wayland video drops the keymap,
// keyboard state and compose state of every keymap the compositor replaces, and what its EGL
// load allocates. Only allocations made inside those libraries match; nothing of ours is
// allocated there, so nothing of ours is suppressed.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\nleak:libSDL2-2.0.so\n";
}
