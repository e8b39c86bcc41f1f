// The stream of changes and its subscribers.

#include "platform/window/Changes.h"

#include <algorithm>
#include <vector>

#include "platform/window/Tell.h"
#include "platform/window/Window.h"

namespace plat::window {

namespace {

struct Subscribers {
    // A slot is emptied, not erased, while a change is being told, so that the loop telling
    // it skips nobody; the empty slots go once it is done.
    std::vector<ChangeObserver*> observers;
    int telling = 0;
};

Subscribers& TheSubscribers()
{
    static Subscribers subscribers;
    return subscribers;
}

void TellAll(const WindowChange& change)
{
    Subscribers& s = TheSubscribers();
    ++s.telling;
    // By index: a subscriber may leave meanwhile.
    for (std::size_t i = 0; i < s.observers.size(); ++i)
        if (ChangeObserver* observer = s.observers[i])
            observer->OnChange(change);
    if (--s.telling == 0)
        std::erase(s.observers, nullptr);
}

bool Heard()
{
    return !TheSubscribers().observers.empty();
}

UINT TemplateIdOf(const Window& top)
{
    return top.dialog ? top.dialog->templateId : 0;
}

}  // namespace

// The list is made before any observer, so that it outlives every one, a static one too.
ChangeObserver::ChangeObserver()
{
    TheSubscribers();
}

ChangeObserver::~ChangeObserver()
{
    Unsubscribe(*this);
}

void Subscribe(ChangeObserver& observer)
{
    Subscribers& s = TheSubscribers();
    if (std::find(s.observers.begin(), s.observers.end(), &observer) == s.observers.end())
        s.observers.push_back(&observer);
}

void Unsubscribe(ChangeObserver& observer)
{
    Subscribers& s = TheSubscribers();
    const auto it = std::find(s.observers.begin(), s.observers.end(), &observer);
    if (it == s.observers.end())
        return;
    if (s.telling > 0)
        *it = nullptr;
    else
        s.observers.erase(it);
}

void TellTop(const Window& top, ChangeKind kind)
{
    if (!top.top || !Heard())
        return;
    WindowChange change;
    change.kind = kind;
    change.window = top.handle;
    change.win = TemplateIdOf(top);
    change.text = top.text;
    change.afterCreate = top.top->traced;
    TellAll(change);
}

void TellControl(const Window& control, WindowChange change)
{
    if (!control.IsChild() || !Heard())
        return;
    WindowPtr top = FindTopLevel(control.handle);
    if (!top)
        return;
    change.window = control.handle;
    change.win = TemplateIdOf(*top);
    change.id = static_cast<int>(control.id);
    change.afterCreate = top->top->traced;
    TellAll(change);
}

void Tell(ChangeKind kind)
{
    if (!Heard())
        return;
    WindowChange change;
    change.kind = kind;
    TellAll(change);
}

}  // namespace plat::window
