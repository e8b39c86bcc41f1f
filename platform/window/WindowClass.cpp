// Window classes: the registered table and the built-in "BUTTON", "STATIC" and dialog classes.

#include <strings.h>

#include "platform/window/WindowClass.h"

namespace plat::window {

namespace {

constexpr LPCSTR kDialogClass = "#32770";

bool SameName(const std::string& a, LPCSTR b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

void AddClass(LPCSTR name, WNDPROC proc, HBRUSH background, bool builtIn)
{
    auto entry = std::make_unique<WindowClassEntry>();
    entry->name = name;
    entry->proc = proc;
    entry->background = background;
    entry->builtIn = builtIn;
    State().classes.push_back(std::move(entry));
}

}  // namespace

const WindowClassEntry* FindClass(LPCSTR name)
{
    // The built-in classes are there before the program's first lookup or registration, so that
    // a class the program registers comes after them and wins by name. They are never removed
    // but together with every class (ResetWindowSystem), which makes them again.
    if (State().classes.empty())
        RegisterBuiltInClasses();
    if (!name)
        return nullptr;
    if (IS_INTRESOURCE(name))
        return nullptr;  // class atoms are not kept
    // Latest first, so a program's class of the same name as a built-in one wins.
    auto& classes = State().classes;
    for (auto it = classes.rbegin(); it != classes.rend(); ++it)
        if (SameName((*it)->name, name))
            return it->get();
    return nullptr;
}

void RegisterBuiltInClasses()
{
    AddClass("BUTTON", &ButtonProc, nullptr, true);
    AddClass("STATIC", &StaticProc, nullptr, true);
    AddClass(kDialogClass, &DefDlgProc, nullptr, true);
}

}  // namespace plat::window

using namespace plat::window;

BOOL RegisterClass(const WNDCLASS* cls)
{
    if (!cls || !cls->lpszClassName || IS_INTRESOURCE(cls->lpszClassName) || !cls->lpfnWndProc)
        return FALSE;
    const WindowClassEntry* existing = FindClass(cls->lpszClassName);
    if (existing && !existing->builtIn)
        return FALSE;  // already registered
    auto entry = std::make_unique<WindowClassEntry>();
    entry->name = cls->lpszClassName;
    entry->proc = cls->lpfnWndProc;
    entry->instance = cls->hInstance;
    entry->icon = cls->hIcon;
    entry->background = cls->hbrBackground;
    entry->style = cls->style;
    State().classes.push_back(std::move(entry));
    return TRUE;
}
