// Reporting visible changes to the trace observer, and the same to the accessibility observer.

#include "platform/window/Trace.h"

#include <optional>

#include "platform/window/Window.h"

namespace plat::window {

namespace {

// Returns a reference to the pointer itself, so SetTraceObserver assigns through it and the
// reporting functions read the same variable.
TraceObserver*& Observer()
{
    static TraceObserver* observer = nullptr;
    return observer;
}

// What the accessibility observer hears of the same changes.
std::optional<AccessChange> AccessChangeOf(TraceKind kind)
{
    // Create and Font give an empty result, so they reach the trace observer only.
    switch (kind) {
    case TraceKind::Show:
        return AccessChange::Shown;
    case TraceKind::Hide:
        return AccessChange::Hidden;
    case TraceKind::Destroy:
        return AccessChange::Destroyed;
    case TraceKind::Text:
        return AccessChange::Text;
    case TraceKind::Enable:
        return AccessChange::Enabled;
    case TraceKind::Visible:
        return AccessChange::Visible;
    case TraceKind::Create:
    case TraceKind::Font:
        break;
    }
    return std::nullopt;
}

}  // namespace

void SetTraceObserver(TraceObserver* observer)
{
    Observer() = observer;
}

// Does nothing for a child, which has no top-level data. The accessibility observer is told first,
// whether or not a trace observer is set.
void TraceTop(const Window& top, TraceKind kind)
{
    if (!top.top)
        return;
    if (const auto change = AccessChangeOf(kind))
        NotifyAccess(*change, top.handle);
    TraceObserver* observer = Observer();
    if (!observer)
        return;
    TraceEvent e;
    e.kind = kind;
    e.window = top.handle;
    e.win = top.dialog ? top.dialog->templateId : 0;
    e.text = top.text;
    observer->OnTrace(e);
}

void TraceControl(const Window& control, TraceKind kind, std::string_view text, bool on, int tenths)
{
    if (!control.IsChild())
        return;
    WindowPtr top = FindTopLevel(control.handle);
    // Until the top-level window is marked traced, changes to its controls reach neither observer.
    // CreateWindowInternal sets the mark for windows without dialog data, after their WM_CREATE
    // and WM_SIZE, so what a window does to its controls while being created goes unreported.
    if (!top || !top->top->traced)
        return;
    if (const auto change = AccessChangeOf(kind))
        NotifyAccess(*change, control.handle);
    TraceObserver* observer = Observer();
    if (!observer)
        return;
    TraceEvent e;
    e.kind = kind;
    e.window = control.handle;
    e.win = top->dialog ? top->dialog->templateId : 0;
    e.id = static_cast<int>(control.id);
    e.text = text;
    e.on = on;
    e.tenths = tenths;
    observer->OnTrace(e);
}

}  // namespace plat::window
