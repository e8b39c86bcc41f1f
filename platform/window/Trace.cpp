// Reporting visible changes to the trace observer.

#include "platform/window/Trace.h"

#include "platform/window/Window.h"

namespace plat::window {

namespace {

TraceObserver*& Observer()
{
    static TraceObserver* observer = nullptr;
    return observer;
}

}  // namespace

void SetTraceObserver(TraceObserver* observer)
{
    Observer() = observer;
}

void TraceTop(const Window& top, TraceKind kind)
{
    TraceObserver* observer = Observer();
    if (!observer || !top.top)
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
    TraceObserver* observer = Observer();
    if (!observer || !control.IsChild())
        return;
    WindowPtr top = FindTopLevel(control.handle);
    if (!top || !top->top->traced)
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
