// The window system's own interface: backend installation, resets and lookups.

#include <cstring>
#include <string_view>

#include "platform/api/Resource.h"
#include "platform/graphics/Font.h"
#include "platform/window/Geometry.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowClass.h"
#include "platform/window/WindowCreate.h"
#include "platform/window/WindowSystem.h"

namespace plat::window {

void InstallBackend(display::DisplayBackend* backend)
{
    State().backend = backend;
    gfx::SetScreenDpi(backend ? backend->Dpi() : gfx::kBaseDpi);
}

display::DisplayBackend* InstalledBackend()
{
    return State().backend;
}

void ResetWindowSystem()
{
    WindowSystemState& s = State();
    // Owners first: destroying a top-level window takes its owned windows with it.
    while (!s.topLevels.empty()) {
        HWND t = s.topLevels.front();
        DestroyWindow(t);
        if (!s.topLevels.empty() && s.topLevels.front() == t)
            FreeWindowRecord(t);  // a window whose destruction did not complete
    }
    s.windows.clear();
    s.classes.clear();
    RegisterBuiltInClasses();
    s.queue.clear();
    s.quitPosted = false;
    s.quitCode = 0;
    s.focus = s.capture = s.active = s.mainWindow = nullptr;
    s.leftDown = s.shiftDown = false;
    s.paintPending = 0;
    s.themedForced.reset();
    s.themedFromManifest.reset();
}

display::WindowId BackendWindowOf(HWND topLevel)
{
    WindowPtr w = Find(topLevel);
    if (!w || w->IsChild() || w->top->backend != State().backend)
        return 0;
    return w->top->backendId;
}

HWND WindowFromBackend(display::WindowId id)
{
    if (!id)
        return nullptr;
    WindowSystemState& s = State();
    for (HWND t : s.topLevels)
        if (WindowPtr w = Find(t); w && BackendShowing(*w) && w->top->backendId == id)
            return t;
    return nullptr;
}

HWND TopLevelOf(HWND window)
{
    WindowPtr w = FindTopLevel(window);
    return w ? w->handle : nullptr;
}

std::vector<HWND> TopLevelWindows()
{
    return State().topLevels;
}

HWND InputTopLevel()
{
    WindowSystemState& s = State();
    WindowPtr best;
    for (HWND t : s.topLevels) {
        WindowPtr w = Find(t);
        if (!w || !w->Visible() || !w->Enabled() || w->destroying)
            continue;
        if (!best || w->top->activationOrder >= best->top->activationOrder)
            best = w;
    }
    return best ? best->handle : nullptr;
}

std::optional<POINT> ControlCentre(HWND topLevel, int controlId)
{
    WindowPtr top = Find(topLevel);
    if (!top)
        return std::nullopt;
    HWND item = GetDlgItem(topLevel, controlId);
    WindowPtr w = Find(item);
    if (!w)
        return std::nullopt;
    const POINT origin = OriginInTop(*w);
    return POINT {origin.x + w->Width() / 2, origin.y + w->Height() / 2};
}

UINT DialogTemplateId(HWND dialog)
{
    WindowPtr w = Find(dialog);
    return w && w->dialog ? w->dialog->templateId : 0;
}

bool ThemedControls()
{
    WindowSystemState& s = State();
    if (s.themedForced)
        return *s.themedForced;
    if (!s.themedFromManifest) {
        bool themed = false;
        if (const ResourceEntry* e = FindResourceEntry(nullptr, MAKEINTRESOURCE(1), RT_MANIFEST); e && e->data) {
            std::string_view text(static_cast<const char*>(e->data), e->size);
            const auto at = text.find("Microsoft.Windows.Common-Controls");
            if (at != std::string_view::npos) {
                // The version belongs to the same assemblyIdentity element.
                const auto open = text.rfind('<', at);
                const auto close = text.find('>', at);
                std::string_view element = text.substr(open == std::string_view::npos ? 0 : open,
                    close == std::string_view::npos ? std::string_view::npos : close - open + 1);
                themed = element.find("version=\"6.0.0.0\"") != std::string_view::npos;
            }
        }
        s.themedFromManifest = themed;
    }
    return *s.themedFromManifest;
}

void ForceThemedControls(std::optional<bool> themed)
{
    State().themedForced = themed;
    State().themedFromManifest.reset();
}

std::size_t WindowCount()
{
    return State().windows.size();
}

std::size_t QueuedMessageCount()
{
    return State().queue.size();
}

}  // namespace plat::window
