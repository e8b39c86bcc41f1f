// The Wayland side of the SDL backend: our own objects on SDL's connection. With WaylandSurface,
// the only files that include Wayland headers.
#include "platform/sdl/WaylandDesktop.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "xdg-activation-v1-client-protocol.h"

namespace plat::sdl::wayland {
namespace {

// What SDL tells of a window on Wayland; nullopt for a window elsewhere (or none).
std::optional<SDL_SysWMinfo> WaylandInfo(SDL_Window* window)
{
    if (!window)
        return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND)
        return std::nullopt;
    return info;
}

wl_display* DisplayOf(SDL_Window* window)
{
    const std::optional<SDL_SysWMinfo> info = WaylandInfo(window);
    return info ? info->info.wl.display : nullptr;
}

// The outputs of the probe: each one's scale and current mode until its done event.
struct ProbedOutput {
    wl_output* output = nullptr;
    int scale = 1;
    int width = 0;  // pixels
    int height = 0;
};

void OutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t)
{
}
void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    auto* o = static_cast<ProbedOutput*>(data);
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        o->width = width;
        o->height = height;
    }
}
void OutputDone(void*, wl_output*)
{
}
void OutputScale(void* data, wl_output*, int32_t factor)
{
    static_cast<ProbedOutput*>(data)->scale = std::max(1, factor);
}
// Bound at version 2 at most: the later events (name, description) never come.
const wl_output_listener kOutputListener {OutputGeometry, OutputMode, OutputDone, OutputScale, nullptr, nullptr};

void ProbeGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto* outputs = static_cast<std::vector<ProbedOutput>*>(data);
    if (std::strcmp(interface, wl_output_interface.name) == 0 && outputs->size() < 16) {
        // Version 2 brings the scale; the vector is reserved, so the listener's data stays put.
        ProbedOutput& o = outputs->emplace_back();
        o.output
            = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2u)));
        wl_output_add_listener(o.output, &kOutputListener, &o);
    }
}
void GlobalRemoved(void*, wl_registry*, uint32_t)
{
}

}  // namespace

std::optional<OutputInfo> ProbeOutputs()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return std::nullopt;
    std::vector<ProbedOutput> outputs;
    outputs.reserve(16);
    wl_registry* registry = wl_display_get_registry(display);
    const wl_registry_listener listener {ProbeGlobal, GlobalRemoved};
    wl_registry_add_listener(registry, &listener, &outputs);
    // The first round trip announces the globals, the second the outputs' own events.
    const bool answered = wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0;
    OutputInfo info;
    for (const ProbedOutput& o : outputs)
        info.scale = std::max(info.scale, o.scale);
    if (!outputs.empty()) {
        info.width = outputs[0].width / outputs[0].scale;
        info.height = outputs[0].height / outputs[0].scale;
    }
    for (ProbedOutput& o : outputs)
        wl_output_destroy(o.output);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered)
        return std::nullopt;
    return info;
}

RECT UsableArea(const SDL_Rect& points, int scale)
{
    // The height of a desktop's panel in points (GNOME's top bar, swaybar, a KDE panel).
    constexpr int kAssumedPanel = 32;
    const int panel = points.h > 4 * kAssumedPanel ? kAssumedPanel : 0;
    return RECT {
        points.x * scale, (points.y + panel) * scale, (points.x + points.w) * scale, (points.y + points.h) * scale};
}

int ConnectionFd(SDL_Window* window)
{
    wl_display* display = DisplayOf(window);
    return display ? wl_display_get_fd(display) : -1;
}

void EndOnLostConnection(wl_display*)
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr, "%s: lost the connection to the Wayland compositor %s\n", program_invocation_short_name,
        name && *name ? name : "wayland-0");
    std::fflush(nullptr);
    // As on X11: nothing can go on without the compositor, and destructors would talk to it.
    std::_Exit(1);
}

void EndIfConnectionLost(SDL_Window* anyWindow)
{
    wl_display* display = DisplayOf(anyWindow);
    if (!display)
        return;
    // A round trip of our own on a queue nobody else uses: it fails only on a lost connection.
    wl_event_queue* queue = wl_display_create_queue(display);
    const bool lost = wl_display_get_error(display) != 0 || wl_display_roundtrip_queue(display, queue) < 0;
    wl_event_queue_destroy(queue);
    if (lost)
        EndOnLostConnection(display);
}

wl_surface* SurfaceOf(SDL_Window* window)
{
    const std::optional<SDL_SysWMinfo> info = WaylandInfo(window);
    return info ? info->info.wl.surface : nullptr;
}

// Our objects beside the shared-memory interface.
struct Desktop::Objects {
    wl_registry* registry = nullptr;
    xdg_activation_v1* activation = nullptr;
    std::string token;  // the activation token last handed out
    bool tokenDone = false;

    ~Objects()
    {
        if (activation)
            xdg_activation_v1_destroy(activation);
        if (registry)
            wl_registry_destroy(registry);
    }
};

namespace {

using Objects = Desktop::Objects;

struct Binding {
    Objects* objects;
    wl_shm** shm;
};

void DesktopGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto* b = static_cast<Binding*>(data);
    if (!b)
        return;
    Objects& o = *b->objects;
    if (std::strcmp(interface, wl_shm_interface.name) == 0 && !*b->shm) {
        *b->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0 && !o.activation) {
        o.activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, std::min(version, 1u)));
    }
}

void TokenDone(void* data, xdg_activation_token_v1*, const char* token)
{
    auto* o = static_cast<Objects*>(data);
    o->token = token ? token : "";
    o->tokenDone = true;
}
const xdg_activation_token_v1_listener kTokenListener {TokenDone};

}  // namespace

Desktop::Desktop() = default;

Desktop::~Desktop()
{
    m_objects.reset();
    if (m_shm)
        wl_shm_destroy(m_shm);
    if (m_queue)
        wl_event_queue_destroy(m_queue);
}

bool Desktop::Connect(SDL_Window* window)
{
    if (m_display)
        return m_shm != nullptr;
    wl_display* display = DisplayOf(window);
    if (!display)
        return false;
    m_display = display;
    m_queue = wl_display_create_queue(display);
    m_objects = std::make_unique<Objects>();
    // A wrapper puts the registry, and so everything bound from it, on our queue from the start.
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), m_queue);
    m_objects->registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    Binding binding {m_objects.get(), &m_shm};
    // The registry keeps the listener for as long as it lives.
    static const wl_registry_listener kListener {DesktopGlobal, GlobalRemoved};
    wl_registry_add_listener(m_objects->registry, &kListener, &binding);
    // The globals. No seat of our own: with a second wl_keyboard in the process, SDL 2.26's
    // keyboard code crashes in its keymap lookup as a virtual keyboard comes and goes.
    Roundtrip();
    // Globals announced later (a new output) are SDL's business: the binding's data goes now.
    wl_proxy_set_user_data(reinterpret_cast<wl_proxy*>(m_objects->registry), nullptr);
    return m_shm != nullptr;
}

void Desktop::DispatchPending()
{
    if (m_queue && wl_display_dispatch_queue_pending(m_display, m_queue) < 0)
        EndOnLostConnection(m_display);
}

void Desktop::Roundtrip()
{
    if (m_queue && wl_display_roundtrip_queue(m_display, m_queue) < 0)
        EndOnLostConnection(m_display);
}

void Desktop::ActivateForInput(SDL_Window* window)
{
    if (!m_objects || !m_objects->activation)
        return;
    wl_surface* target = SurfaceOf(window);
    SDL_Window* focused = SDL_GetKeyboardFocus();
    if (!target || focused == window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN))
        return;
    Objects& o = *m_objects;
    xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(o.activation);
    o.tokenDone = false;
    xdg_activation_token_v1_add_listener(token, &kTokenListener, &o);
    // SDL keeps the input serials to itself; the surface that has the keyboard is what the
    // compositor can check the request against.
    if (wl_surface* from = SurfaceOf(focused))
        xdg_activation_token_v1_set_surface(token, from);
    xdg_activation_token_v1_commit(token);
    // The compositor hands out the token as it takes the commit: one round trip has it.
    for (int i = 0; i < 3 && !o.tokenDone; ++i)
        Roundtrip();
    xdg_activation_token_v1_destroy(token);
    if (!o.tokenDone)
        return;
    xdg_activation_v1_activate(o.activation, o.token.c_str(), target);
    wl_display_flush(m_display);
}

}  // namespace plat::sdl::wayland
