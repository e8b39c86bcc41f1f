// The program's windows as a tree of accessible objects: the application at the root, its
// shown top-level windows in the order they were made, each with its controls in Z order
// (a dialog's template order). Objects are made when assistive technology first asks for
// them, and each change the window system reports becomes the event a screen reader expects:
// focus and activation moves, text and state changes, windows shown and closed.
//
// One tree at a time; it lives on the program's thread, and every call comes from there.
#pragma once

#include <atk/atk.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/api/Types.h"
#include "platform/window/Access.h"
#include "platform/window/Changes.h"

namespace plat::a11y {

class AccessTree final : public window::ChangeObserver, public window::AccessKeyListener {
public:
    // Names the application (as the desktop lists it), takes over ATK's root, subscribes to
    // the window system's changes and listens to its keys.
    explicit AccessTree(const std::string& applicationName);
    ~AccessTree() override;
    AccessTree(const AccessTree&) = delete;
    AccessTree& operator=(const AccessTree&) = delete;

    static AccessTree* Current();

    AtkObject* Root() const { return m_root; }
    // A new reference to the window's object, made on first use.
    AtkObject* Ref(HWND window);
    // The window's object if it was made; not a new reference.
    AtkObject* Lookup(HWND window) const;
    const std::vector<HWND>& ShownTopLevels() const { return m_shown; }
    int IndexOfTopLevel(HWND window) const;

    // A press action posted input since the last call: the waiting message loop must run.
    void NoteInputPosted() { m_inputPosted = true; }
    bool TakeInputPosted();

    // Whether the desktop's focus is on the program, as last told (Settle).
    bool HasDesktopFocus() const { return m_desktopFocus; }
    // The focused control, as told: none while the desktop's focus is elsewhere.
    HWND ToldFocus() const;

    // The bridge is listening (it added its key listener, the last of its listeners).
    void NoteListenersReady() { m_listenersReady = true; }
    // After the bus was served: says what settled meanwhile, the desktop's focus gone or
    // back, and once the bridge listens, the active window and focus again.
    void Settle();

    void OnChange(const window::WindowChange& change) override;
    bool OnKey(const window::AccessKey& key) override;

private:
    void Shown(HWND top);
    void Gone(HWND top, bool destroyed);
    void TextChanged(HWND window);
    void FocusMoved();
    void ActiveMoved();
    void UpdatePopupName(HWND top);
    void Reannounce();

    AtkObject* m_root = nullptr;
    std::unordered_map<HWND, AtkObject*> m_objects;  // owned references
    std::unordered_map<HWND, std::string> m_texts;  // the text last announced, per object
    std::vector<HWND> m_shown;  // the root's children
    HWND m_focus = nullptr;  // the focus as told: NULL while the desktop's focus is elsewhere
    HWND m_active = nullptr;  // the same for the active window
    bool m_desktopFocus = true;
    bool m_listenersReady = false;
    bool m_announced = false;
    bool m_inputPosted = false;
};

}  // namespace plat::a11y
