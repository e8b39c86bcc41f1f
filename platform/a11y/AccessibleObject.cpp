#include "platform/a11y/AccessibleObject.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/a11y/AccessText.h"
#include "platform/a11y/AccessTree.h"
#include "platform/api/User.h"
#include "platform/window/Access.h"
#include "platform/window/WindowSystem.h"

using plat::a11y::AccessTree;
using plat::window::AccessRole;
using plat::window::TopLevelOf;

// GObject's naming: the C types and their class structures.
struct BingoAccessible {
    AtkObject parent;
    HWND window;
    gboolean defunct;
};
struct BingoAccessibleClass {
    AtkObjectClass parentClass;
};
struct BingoAccessibleWindow {
    BingoAccessible parent;
};
struct BingoAccessibleWindowClass {
    BingoAccessibleClass parentClass;
};
struct BingoAccessibleApp {
    AtkObject parent;
};
struct BingoAccessibleAppClass {
    AtkObjectClass parentClass;
};

namespace {

void ComponentInit(AtkComponentIface* iface);
void ActionInit(AtkActionIface* iface);
void TextInit(AtkTextIface* iface);
void WindowInit(AtkWindowIface*)
{
}

}  // namespace

G_DEFINE_TYPE_WITH_CODE(BingoAccessible, bingo_accessible, ATK_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, ComponentInit) G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, ActionInit)
        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, TextInit))
// Top-level windows also carry AtkWindow, whose signals are the desktop's window events.
G_DEFINE_TYPE_WITH_CODE(BingoAccessibleWindow, bingo_accessible_window, bingo_accessible_get_type(),
    G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, WindowInit))
G_DEFINE_TYPE(BingoAccessibleApp, bingo_accessible_app, ATK_TYPE_OBJECT)

namespace {

BingoAccessible* Self(gpointer object)
{
    return G_TYPE_CHECK_INSTANCE_CAST(object, bingo_accessible_get_type(), BingoAccessible);
}

// The object's window while it is alive; NULL once it is defunct.
HWND Live(gpointer object)
{
    BingoAccessible* self = Self(object);
    if (self->defunct || !IsWindow(self->window) || !AccessTree::Current())
        return nullptr;
    return self->window;
}

std::vector<HWND> ChildWindows(HWND window)
{
    std::vector<HWND> children;
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        children.push_back(c);
    return children;
}

gint NChildren(AtkObject* object)
{
    HWND window = Live(object);
    return window ? static_cast<gint>(ChildWindows(window).size()) : 0;
}

AtkObject* RefChild(AtkObject* object, gint index)
{
    HWND window = Live(object);
    if (!window || index < 0)
        return nullptr;
    const std::vector<HWND> children = ChildWindows(window);
    if (static_cast<std::size_t>(index) >= children.size())
        return nullptr;
    return AccessTree::Current()->Ref(children[static_cast<std::size_t>(index)]);
}

gint IndexInParent(AtkObject* object)
{
    HWND window = Live(object);
    if (!window)
        return -1;
    const HWND parent = GetParent(window);
    if (!parent || TopLevelOf(window) == window)
        return AccessTree::Current()->IndexOfTopLevel(window);
    const std::vector<HWND> siblings = ChildWindows(parent);
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == window)
            return static_cast<gint>(i);
    return -1;
}

AtkStateSet* RefStateSet(AtkObject* object)
{
    AtkStateSet* set = ATK_OBJECT_CLASS(bingo_accessible_parent_class)->ref_state_set(object);
    HWND window = Live(object);
    if (!window) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    const AccessRole role = plat::window::AccessRoleOf(window);
    const bool enabled = IsWindowEnabled(window) != FALSE;
    if (GetWindowLong(window, GWL_STYLE) & WS_VISIBLE)
        atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    if (IsWindowVisible(window))
        atk_state_set_add_state(set, ATK_STATE_SHOWING);
    if (enabled) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    }
    const bool desktopFocus = AccessTree::Current()->HasDesktopFocus();
    if (AccessTree::Current()->ToldFocus() == window)
        atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    switch (role) {
    case AccessRole::Window:
    case AccessRole::Dialog:
        if (desktopFocus && GetActiveWindow() == window)
            atk_state_set_add_state(set, ATK_STATE_ACTIVE);
        // A popup with a disabled owner is the one window input can reach.
        if (role == AccessRole::Dialog)
            if (HWND owner = GetWindow(window, GW_OWNER); owner && !IsWindowEnabled(owner))
                atk_state_set_add_state(set, ATK_STATE_MODAL);
        break;
    case AccessRole::PushButton:
        if (enabled)
            atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
        if (plat::window::IsDefaultButton(window))
            atk_state_set_add_state(set, ATK_STATE_DEFAULT);
        break;
    case AccessRole::Label:
        if (plat::a11y::AccessibleTextOf(window).find('\n') != std::string::npos)
            atk_state_set_add_state(set, ATK_STATE_MULTI_LINE);
        break;
    case AccessRole::Other:
        break;
    }
    return set;
}

// The application: its children are the shown top-level windows.
gint AppNChildren(AtkObject*)
{
    AccessTree* tree = AccessTree::Current();
    return tree ? static_cast<gint>(tree->ShownTopLevels().size()) : 0;
}

AtkObject* AppRefChild(AtkObject*, gint index)
{
    AccessTree* tree = AccessTree::Current();
    if (!tree || index < 0 || static_cast<std::size_t>(index) >= tree->ShownTopLevels().size())
        return nullptr;
    return tree->Ref(tree->ShownTopLevels()[static_cast<std::size_t>(index)]);
}

// --- Component: where the window is -----------------------------------------------------

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords)
{
    RECT r {};
    HWND window = Live(component);
    if (window)
        GetWindowRect(window, &r);
    if (window && coords != ATK_XY_SCREEN) {
        const HWND base = coords == ATK_XY_WINDOW ? TopLevelOf(window) : GetParent(window);
        RECT b {};
        if (base == window)
            b = r;
        else if (!base || !GetWindowRect(base, &b))
            b = RECT {};
        r = RECT {r.left - b.left, r.top - b.top, r.right - b.left, r.bottom - b.top};
    }
    if (x)
        *x = r.left;
    if (y)
        *y = r.top;
    if (width)
        *width = r.right - r.left;
    if (height)
        *height = r.bottom - r.top;
}

void ComponentInit(AtkComponentIface* iface)
{
    iface->get_extents = GetExtents;
}

// --- Action: the click ------------------------------------------------------------------

gint NActions(AtkAction* action)
{
    HWND window = Live(action);
    return window && plat::window::IsPressable(window) ? 1 : 0;
}

gboolean DoAction(AtkAction* action, gint index)
{
    HWND window = Live(action);
    if (!window || index != 0 || !plat::window::PressControl(window))
        return FALSE;
    AccessTree::Current()->NoteInputPosted();
    return TRUE;
}

const gchar* ActionName(AtkAction* action, gint index)
{
    return index == 0 && NActions(action) == 1 ? "click" : nullptr;
}

const gchar* ActionDescription(AtkAction* action, gint index)
{
    return index == 0 && NActions(action) == 1 ? "Clicks the control" : nullptr;
}

void ActionInit(AtkActionIface* iface)
{
    iface->get_n_actions = NActions;
    iface->do_action = DoAction;
    iface->get_name = ActionName;
    iface->get_localized_name = ActionName;
    iface->get_description = ActionDescription;
}

// --- Text: the text as it is announced, offsets in characters ---------------------------

std::string TextOf(gpointer object)
{
    HWND window = Live(object);
    return window ? plat::a11y::AccessibleTextOf(window) : std::string();
}

gchar* GetText(AtkText* text, gint start, gint end)
{
    const std::string utf8 = TextOf(text);
    const glong count = g_utf8_strlen(utf8.c_str(), -1);
    if (end < 0 || end > count)
        end = static_cast<gint>(count);
    if (start < 0)
        start = 0;
    if (start > end)
        start = end;
    const gchar* from = g_utf8_offset_to_pointer(utf8.c_str(), start);
    const gchar* to = g_utf8_offset_to_pointer(utf8.c_str(), end);
    return g_strndup(from, static_cast<gsize>(to - from));
}

gint CharacterCount(AtkText* text)
{
    return static_cast<gint>(g_utf8_strlen(TextOf(text).c_str(), -1));
}

gunichar CharacterAt(AtkText* text, gint offset)
{
    const std::string utf8 = TextOf(text);
    if (offset < 0 || offset >= g_utf8_strlen(utf8.c_str(), -1))
        return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(utf8.c_str(), offset));
}

gint CaretOffset(AtkText*)
{
    return -1;  // labels and buttons have no caret
}

// The text as characters, each line's span of them (offsets, end excluded, the line feed
// belongs to the line it ends).
struct TextLines {
    std::vector<gunichar> chars;
    std::vector<std::pair<gint, gint>> lines;
};

TextLines LinesOf(gpointer object)
{
    TextLines t;
    const std::string utf8 = TextOf(object);
    for (const gchar* p = utf8.c_str(); *p; p = g_utf8_next_char(p))
        t.chars.push_back(g_utf8_get_char(p));
    gint start = 0;
    for (gint i = 0; i < static_cast<gint>(t.chars.size()); ++i)
        if (t.chars[static_cast<std::size_t>(i)] == '\n') {
            t.lines.emplace_back(start, i + 1);
            start = i + 1;
        }
    t.lines.emplace_back(start, static_cast<gint>(t.chars.size()));
    return t;
}

gchar* Substring(const TextLines& t, gint start, gint end)
{
    std::string utf8;
    for (gint i = start; i < end; ++i) {
        gchar buffer[8] = {};
        utf8.append(buffer, static_cast<std::size_t>(g_unichar_to_utf8(t.chars[static_cast<std::size_t>(i)], buffer)));
    }
    return g_strdup(utf8.c_str());
}

enum class Span { Char, Word, Line, All };

// Lines and characters as a screen reader's review reads them: a character, a word (with the
// spaces after it), a line (with the line feed that ends it); anything larger is the whole text.
gchar* SpanAtOffset(AtkText* text, gint offset, Span span, gint* start, gint* end)
{
    const TextLines t = LinesOf(text);
    const gint count = static_cast<gint>(t.chars.size());
    offset = std::clamp<gint>(offset, 0, count);
    gint from = 0;
    gint to = count;
    switch (span) {
    case Span::Char:
        from = offset;
        to = std::min(offset + 1, count);
        break;
    case Span::Word: {
        const auto space = [&t](gint i) { return g_unichar_isspace(t.chars[static_cast<std::size_t>(i)]); };
        from = offset;
        while (from > 0 && !(space(from - 1) && !space(from)))
            --from;
        to = offset;
        while (to < count && !space(to))
            ++to;
        while (to < count && space(to))
            ++to;
        break;
    }
    case Span::Line:
        for (const auto& [lineStart, lineEnd] : t.lines)
            if (offset >= lineStart && (offset < lineEnd || lineEnd == count)) {
                from = lineStart;
                to = lineEnd;
                break;
            }
        break;
    case Span::All:
        break;
    }
    if (start)
        *start = from;
    if (end)
        *end = to;
    return Substring(t, from, to);
}

gchar* TextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR:
        return SpanAtOffset(text, offset, Span::Char, start, end);
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END:
        return SpanAtOffset(text, offset, Span::Word, start, end);
    case ATK_TEXT_BOUNDARY_LINE_START:
    case ATK_TEXT_BOUNDARY_LINE_END:
        return SpanAtOffset(text, offset, Span::Line, start, end);
    default:
        return SpanAtOffset(text, offset, Span::All, start, end);
    }
}

gchar* StringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end)
{
    switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR:
        return SpanAtOffset(text, offset, Span::Char, start, end);
    case ATK_TEXT_GRANULARITY_WORD:
        return SpanAtOffset(text, offset, Span::Word, start, end);
    case ATK_TEXT_GRANULARITY_LINE:
        return SpanAtOffset(text, offset, Span::Line, start, end);
    default:
        return SpanAtOffset(text, offset, Span::All, start, end);
    }
}

// Where a run of characters lies. The label's box is shared out evenly, lines top to bottom
// and the characters of a line left to right: enough for a review to set the text among the
// controls around it and to tell its lines apart. The glyphs themselves are not measured.
void RangeExtents(AtkText* text, gint start, gint end, AtkCoordType coords, AtkTextRectangle* rect)
{
    *rect = AtkTextRectangle {0, 0, 0, 0};
    gint x = 0, y = 0, width = 0, height = 0;
    atk_component_get_extents(ATK_COMPONENT(text), &x, &y, &width, &height, coords);
    const TextLines t = LinesOf(text);
    const gint count = static_cast<gint>(t.chars.size());
    start = std::clamp<gint>(start, 0, count);
    end = std::clamp<gint>(end, start, count);
    if (count == 0 || width <= 0 || height <= 0)
        return;
    const gint lineCount = static_cast<gint>(t.lines.size());
    const gint lineHeight = std::max(1, height / lineCount);
    bool any = false;
    gint left = 0, top = 0, right = 0, bottom = 0;
    for (gint l = 0; l < lineCount; ++l) {
        const auto [lineStart, lineEnd] = t.lines[static_cast<std::size_t>(l)];
        const gint from = std::max(start, lineStart);
        const gint to = std::min(end == start ? start + 1 : end, lineEnd);
        if (from >= to)
            continue;
        const gint length = std::max(1, lineEnd - lineStart);
        const gint x0 = x + width * (from - lineStart) / length;
        const gint x1 = x + width * (to - lineStart) / length;
        const gint y0 = y + lineHeight * l;
        left = any ? std::min(left, x0) : x0;
        right = any ? std::max(right, x1) : x1;
        top = any ? top : y0;
        bottom = y0 + lineHeight;
        any = true;
    }
    if (any)
        *rect = AtkTextRectangle {left, top, right - left, bottom - top};
}

void CharacterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords)
{
    AtkTextRectangle rect {};
    RangeExtents(text, offset, offset + 1, coords, &rect);
    if (x)
        *x = rect.x;
    if (y)
        *y = rect.y;
    if (width)
        *width = rect.width;
    if (height)
        *height = rect.height;
}

void TextInit(AtkTextIface* iface)
{
    iface->get_text = GetText;
    iface->get_character_count = CharacterCount;
    iface->get_character_at_offset = CharacterAt;
    iface->get_caret_offset = CaretOffset;
    iface->get_text_at_offset = TextAtOffset;  // what the bridge still asks for its text at an offset
    iface->get_string_at_offset = StringAtOffset;
    iface->get_range_extents = RangeExtents;
    iface->get_character_extents = CharacterExtents;
}

AtkRole RoleFor(AccessRole role)
{
    switch (role) {
    case AccessRole::Window:
        return ATK_ROLE_FRAME;
    case AccessRole::Dialog:
        return ATK_ROLE_ALERT;  // a popup that announces what it shows until it is closed
    case AccessRole::PushButton:
        return ATK_ROLE_PUSH_BUTTON;
    case AccessRole::Label:
        return ATK_ROLE_LABEL;
    case AccessRole::Other:
        break;
    }
    return ATK_ROLE_UNKNOWN;
}

}  // namespace

static void bingo_accessible_init(BingoAccessible*)
{
}
static void bingo_accessible_window_init(BingoAccessibleWindow*)
{
}
static void bingo_accessible_window_class_init(BingoAccessibleWindowClass*)
{
}

static void bingo_accessible_class_init(BingoAccessibleClass* klass)
{
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_n_children = NChildren;
    atk->ref_child = RefChild;
    atk->get_index_in_parent = IndexInParent;
    atk->ref_state_set = RefStateSet;
}

static void bingo_accessible_app_init(BingoAccessibleApp*)
{
}

static void bingo_accessible_app_class_init(BingoAccessibleAppClass* klass)
{
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_n_children = AppNChildren;
    atk->ref_child = AppRefChild;
}

namespace plat::a11y {

AtkObject* NewWindowAccessible(HWND window, AtkObject* parent)
{
    const bool top = window::TopLevelOf(window) == window;
    const GType type = top ? bingo_accessible_window_get_type() : bingo_accessible_get_type();
    auto* accessible = static_cast<AtkObject*>(g_object_new(type, nullptr));
    Self(accessible)->window = window;
    atk_object_set_role(accessible, RoleFor(window::AccessRoleOf(window)));
    atk_object_set_name(accessible, AccessibleTextOf(window).c_str());
    atk_object_set_parent(accessible, parent);
    return accessible;
}

AtkObject* NewApplicationAccessible(const char* name)
{
    auto* accessible = static_cast<AtkObject*>(g_object_new(bingo_accessible_app_get_type(), nullptr));
    atk_object_set_role(accessible, ATK_ROLE_APPLICATION);
    atk_object_set_name(accessible, name);
    return accessible;
}

HWND WindowOfAccessible(AtkObject* accessible)
{
    if (!G_TYPE_CHECK_INSTANCE_TYPE(accessible, bingo_accessible_get_type()))
        return nullptr;
    return Live(accessible);
}

void MarkDefunct(AtkObject* accessible)
{
    if (!G_TYPE_CHECK_INSTANCE_TYPE(accessible, bingo_accessible_get_type()))
        return;
    BingoAccessible* self = Self(accessible);
    if (self->defunct)
        return;
    self->defunct = TRUE;
    atk_object_notify_state_change(accessible, ATK_STATE_DEFUNCT, TRUE);
}

}  // namespace plat::a11y
