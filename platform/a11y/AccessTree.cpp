#include "platform/a11y/AccessTree.h"

#include <algorithm>
#include <map>

#include "platform/a11y/AccessText.h"
#include "platform/a11y/AccessibleObject.h"
#include "platform/api/User.h"
#include "platform/window/WindowSystem.h"

namespace plat::a11y {
namespace {

AccessTree* g_current = nullptr;
std::string g_applicationName;

AtkObject* UtilRoot()
{
    return g_current ? g_current->Root() : nullptr;
}

const gchar* ToolkitName()
{
    return "bingo";
}
const gchar* ToolkitVersion()
{
    return "1.0";
}

// The key listeners, as a toolkit keeps them: the bridge adds one once a screen reader
// listens, and forwards each key to it over the bus, where the screen reader may take it.
struct KeyListener {
    AtkKeySnoopFunc function = nullptr;
    gpointer data = nullptr;
};
std::map<guint, KeyListener> g_keyListeners;
guint g_nextKeyListener = 1;

guint AddKeyListener(AtkKeySnoopFunc function, gpointer data)
{
    if (!function)
        return 0;
    const guint id = g_nextKeyListener++;
    g_keyListeners[id] = KeyListener {function, data};
    // The bridge adds its key listener last of all its listeners: from here on, what the
    // tree says reaches the bus.
    if (g_current)
        g_current->NoteListenersReady();
    return id;
}

void RemoveKeyListener(guint id)
{
    g_keyListeners.erase(id);
}

// ATK asks its AtkUtil class for the root, the toolkit and its key listeners; a program
// without a toolkit that does so answers itself. The class's own event listener registry
// serves the bridge as it is.
void InstallUtil()
{
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = UtilRoot;
    util->get_toolkit_name = ToolkitName;
    util->get_toolkit_version = ToolkitVersion;
    util->add_key_event_listener = AddKeyListener;
    util->remove_key_event_listener = RemoveKeyListener;
    g_type_class_unref(util);
}

bool IsTopLevel(HWND window)
{
    return window::TopLevelOf(window) == window;
}

}  // namespace

AccessTree::AccessTree(const std::string& applicationName)
{
    g_applicationName = applicationName;
    InstallUtil();
    m_root = NewApplicationAccessible(g_applicationName.c_str());
    g_current = this;
    for (HWND top : window::TopLevelWindows())
        if (IsWindowVisible(top))
            m_shown.push_back(top);
    m_desktopFocus = window::DesktopFocusIsOurs();
    m_focus = ToldFocus();
    m_active = m_desktopFocus ? GetActiveWindow() : nullptr;
    window::Subscribe(*this);
    window::SetAccessKeyListener(this);
}

AccessTree::~AccessTree()
{
    window::SetAccessKeyListener(nullptr);
    window::Unsubscribe(*this);
    for (auto& [window, object] : m_objects) {
        MarkDefunct(object);
        g_object_unref(object);
    }
    m_objects.clear();
    g_current = nullptr;
    g_object_unref(m_root);
}

AccessTree* AccessTree::Current()
{
    return g_current;
}

AtkObject* AccessTree::Lookup(HWND window) const
{
    const auto it = m_objects.find(window);
    return it == m_objects.end() ? nullptr : it->second;
}

AtkObject* AccessTree::Ref(HWND window)
{
    if (AtkObject* object = Lookup(window))
        return static_cast<AtkObject*>(g_object_ref(object));
    if (!IsWindow(window))
        return nullptr;
    AtkObject* parent = m_root;
    if (!IsTopLevel(window)) {
        parent = Ref(GetParent(window));
        if (!parent)
            return nullptr;
        g_object_unref(parent);  // kept alive by the map
    }
    AtkObject* object = NewWindowAccessible(window, parent);
    m_objects.emplace(window, object);
    m_texts[window] = AccessibleTextOf(window);
    UpdatePopupName(window);
    return static_cast<AtkObject*>(g_object_ref(object));
}

int AccessTree::IndexOfTopLevel(HWND window) const
{
    const auto it = std::find(m_shown.begin(), m_shown.end(), window);
    return it == m_shown.end() ? -1 : static_cast<int>(it - m_shown.begin());
}

bool AccessTree::TakeInputPosted()
{
    const bool posted = m_inputPosted;
    m_inputPosted = false;
    return posted;
}

// Every change counts, a window's own while it is being made too: one that shows itself from
// its WM_CREATE is on the screen before its Create is told.
void AccessTree::OnChange(const window::WindowChange& change)
{
    using window::ChangeKind;
    switch (change.kind) {
    case ChangeKind::Show:
        Shown(change.window);
        break;
    case ChangeKind::Hide:
        Gone(change.window, false);
        break;
    case ChangeKind::Destroy:
        Gone(change.window, true);
        break;
    case ChangeKind::Caption:
    case ChangeKind::Text:
        TextChanged(change.window);
        break;
    case ChangeKind::Enable:
        if (AtkObject* object = Lookup(change.window)) {
            const bool on = IsWindowEnabled(change.window) != FALSE;
            atk_object_notify_state_change(object, ATK_STATE_ENABLED, on);
            atk_object_notify_state_change(object, ATK_STATE_SENSITIVE, on);
            if (window::AccessRoleOf(change.window) == window::AccessRole::PushButton)
                atk_object_notify_state_change(object, ATK_STATE_FOCUSABLE, on);
        }
        break;
    case ChangeKind::Visible:
        if (AtkObject* object = Lookup(change.window)) {
            atk_object_notify_state_change(object, ATK_STATE_VISIBLE, IsWindowVisible(change.window) != FALSE);
            atk_object_notify_state_change(object, ATK_STATE_SHOWING, IsWindowVisible(change.window) != FALSE);
        }
        break;
    case ChangeKind::Focus:
        FocusMoved();
        break;
    case ChangeKind::Active:
        ActiveMoved();
        break;
    case ChangeKind::DesktopFocus:
        // Told when it settles (Settle): a move between two of our windows may come as a
        // loss and then a gain, which is no loss at all.
        break;
    case ChangeKind::Create:
    case ChangeKind::Font:
        // A window is in the tree once it is shown; a font changes nothing a screen reader says.
        break;
    }
}

bool AccessTree::OnKey(const window::AccessKey& key)
{
    if (g_keyListeners.empty())
        return false;
    AtkKeyEventStruct event {};
    event.type = key.press ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    event.state = key.modifiers;
    event.keyval = key.keysym;
    const std::string text(key.text);
    event.length = static_cast<gint>(text.size());
    event.string = const_cast<gchar*>(text.c_str());
    event.keycode = key.keycode;
    event.timestamp = key.time;
    // Every listener hears the key, as a toolkit's do; one that takes it takes it from all.
    // A listener may remove itself, or another, meanwhile.
    std::vector<KeyListener> listeners;
    for (const auto& [id, listener] : g_keyListeners)
        listeners.push_back(listener);
    bool taken = false;
    for (const KeyListener& listener : listeners)
        taken = listener.function(&event, listener.data) != 0 || taken;
    return taken;
}

void AccessTree::Settle()
{
    const bool desktopFocus = window::DesktopFocusIsOurs();
    if (desktopFocus != m_desktopFocus) {
        m_desktopFocus = desktopFocus;
        // Lost: the control first, then its window, as a toolkit says it; back: the other way.
        if (m_desktopFocus) {
            ActiveMoved();
            FocusMoved();
        } else {
            FocusMoved();
            ActiveMoved();
        }
    }
    if (m_listenersReady && !m_announced) {
        m_announced = true;
        Reannounce();
    }
}

// What was said before anything listened went nowhere: the window and the control that have
// the focus are said again, as a toolkit says them when its window gets the desktop's focus.
void AccessTree::Reannounce()
{
    if (AtkObject* active = Lookup(m_active)) {
        atk_object_notify_state_change(active, ATK_STATE_ACTIVE, TRUE);
        g_signal_emit_by_name(active, "activate");
    }
    if (m_focus && IndexOfTopLevel(window::TopLevelOf(m_focus)) >= 0)
        if (AtkObject* object = Ref(m_focus)) {
            atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
            g_object_unref(object);
        }
}

void AccessTree::Shown(HWND top)
{
    if (IndexOfTopLevel(top) >= 0)
        return;
    // Creation order, as the window system keeps its top-level windows.
    const std::vector<HWND> all = window::TopLevelWindows();
    const auto rank = [&all](HWND w) { return std::find(all.begin(), all.end(), w) - all.begin(); };
    const auto at = std::find_if(m_shown.begin(), m_shown.end(), [&](HWND w) { return rank(w) > rank(top); });
    const int index = static_cast<int>(at - m_shown.begin());
    m_shown.insert(at, top);
    AtkObject* object = Ref(top);
    if (!object)
        return;
    UpdatePopupName(top);
    atk_object_notify_state_change(object, ATK_STATE_VISIBLE, TRUE);
    atk_object_notify_state_change(object, ATK_STATE_SHOWING, TRUE);
    g_signal_emit_by_name(m_root, "children-changed::add", index, object);
    g_signal_emit_by_name(object, "create");
    g_object_unref(object);
}

void AccessTree::Gone(HWND top, bool destroyed)
{
    AtkObject* object = Lookup(top);
    if (m_active == top) {
        // Said now, while the window is still in the tree; what the window system activates
        // next is told when it does.
        m_active = nullptr;
        if (object) {
            atk_object_notify_state_change(object, ATK_STATE_ACTIVE, FALSE);
            g_signal_emit_by_name(object, "deactivate");
        }
    }
    if (const int index = IndexOfTopLevel(top); index >= 0) {
        m_shown.erase(m_shown.begin() + index);
        if (object) {
            atk_object_notify_state_change(object, ATK_STATE_SHOWING, FALSE);
            atk_object_notify_state_change(object, ATK_STATE_VISIBLE, FALSE);
            g_signal_emit_by_name(m_root, "children-changed::remove", index, object);
        }
    }
    if (!destroyed)
        return;
    if (object)
        g_signal_emit_by_name(object, "destroy");
    if (m_focus && window::TopLevelOf(m_focus) == top)
        m_focus = nullptr;
    // The window's controls go with it; so does any object whose window went on its own.
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        const HWND w = it->first;
        if (w == top || window::TopLevelOf(w) == top || !IsWindow(w)) {
            MarkDefunct(it->second);
            g_object_unref(it->second);
            m_texts.erase(w);
            it = m_objects.erase(it);
        } else {
            ++it;
        }
    }
}

void AccessTree::TextChanged(HWND window)
{
    AtkObject* object = Lookup(window);
    if (!object)
        return;
    std::string& old = m_texts[window];
    std::string text = AccessibleTextOf(window);
    if (text == old)
        return;
    if (window::AccessRoleOf(window) != window::AccessRole::Dialog)
        atk_object_set_name(object, text.c_str());
    // A label's text is its content, told as a text change; a push button's label is only
    // its name (a screen reader reads a text change on or under its focus).
    if (window::AccessRoleOf(window) == window::AccessRole::Label) {
        const auto length = [](const std::string& s) { return static_cast<gint>(g_utf8_strlen(s.c_str(), -1)); };
        if (!old.empty())
            g_signal_emit_by_name(object, "text-remove", 0, length(old), old.c_str());
        old = text;
        if (!text.empty())
            g_signal_emit_by_name(object, "text-insert", 0, length(text), text.c_str());
        UpdatePopupName(window::TopLevelOf(window));
    } else {
        old = text;
    }
}

// A top-level window with the focus on itself (its focused control was disabled, or it has
// none to focus) has no focused object: the window is told by its activation, and a screen
// reader would say the whole window again at each draw.
HWND AccessTree::ToldFocus() const
{
    const HWND focus = m_desktopFocus ? GetFocus() : nullptr;
    return focus && !IsTopLevel(focus) ? focus : nullptr;
}

void AccessTree::FocusMoved()
{
    const HWND focus = ToldFocus();
    if (focus == m_focus)
        return;
    if (AtkObject* old = Lookup(m_focus))
        atk_object_notify_state_change(old, ATK_STATE_FOCUSED, FALSE);
    m_focus = focus;
    // Focus inside a window that is not shown yet is told when it is (its activation).
    if (focus && IndexOfTopLevel(window::TopLevelOf(focus)) >= 0)
        if (AtkObject* object = Ref(focus)) {
            atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
            g_object_unref(object);
        }
}

void AccessTree::ActiveMoved()
{
    HWND active = m_desktopFocus ? GetActiveWindow() : nullptr;
    if (active && IndexOfTopLevel(active) < 0)
        active = nullptr;
    if (active == m_active)
        return;
    if (AtkObject* old = Lookup(m_active)) {
        atk_object_notify_state_change(old, ATK_STATE_ACTIVE, FALSE);
        g_signal_emit_by_name(old, "deactivate");
    }
    m_active = active;
    if (AtkObject* object = active ? Ref(active) : nullptr) {
        atk_object_notify_state_change(object, ATK_STATE_ACTIVE, TRUE);
        g_signal_emit_by_name(object, "activate");
        g_object_unref(object);
    }
}

// A popup is named by what it shows, so that a screen reader says its number first, as it
// says an alert: "alert 39". Its caption is the program's name, said with the main window.
void AccessTree::UpdatePopupName(HWND top)
{
    AtkObject* object = Lookup(top);
    if (!object || window::AccessRoleOf(top) != window::AccessRole::Dialog)
        return;
    std::string name;
    for (HWND c = GetWindow(top, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (window::AccessRoleOf(c) != window::AccessRole::Label || !IsWindowVisible(c))
            continue;
        const std::string text = AccessibleTextOf(c);
        if (text.empty())
            continue;
        if (!name.empty())
            name += '\n';
        name += text;
    }
    const char* current = atk_object_get_name(object);
    if (name != (current ? current : ""))
        atk_object_set_name(object, name.c_str());
}

}  // namespace plat::a11y
