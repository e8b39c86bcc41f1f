// The accessible tree over headless windows, read through ATK as the bridge reads it: roles,
// names, states, the events each change gives, and the press action, which acts only where a
// user's click could.

#include <atk/atk.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/a11y/AccessText.h"
#include "platform/a11y/AccessTree.h"
#include "platform/display/DisplayBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/window/Access.h"
#include "platform/window/Trace.h"
#include "platform/window/WindowSystem.h"
#include "tests/platform/window/TestDialogProc.h"
#include "tests/platform/window/TestDialogs.h"
#include "tests/support/HeadlessHarness.h"

namespace bingo::test {
namespace {

using plat::a11y::AccessTree;

TEST(AccessibleText, IsTheTextAsAnnounced)
{
    struct Case {
        const char* cp932;
        const char* utf8;
    };
    const Case cases[] = {
        {" 7", "7"},  // a drawn number's padding
        {"42", "42"}, {"\r\n\x83\x8A\x81\x5B\x83\x60", "\xE3\x83\xAA\xE3\x83\xBC\xE3\x83\x81"},  // "\r\nリーチ"
        {"\x8E"
         "c"
         "\x82\xE8 9\x96\x87",
            "\xE6\xAE\x8B\xE3\x82\x8A 9\xE6\x9E\x9A"},  // 残り 9枚 keeps its inner space
        {"A\r\nB\rC\nD", "A\nB\nC\nD"}, {"  \r\n ", ""},
        {"\x81", "\xEF\xBF\xBD"},  // a lone lead byte: U+FFFD, no crash
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::a11y::AccessibleText(c.cp932), c.utf8) << c.cp932;
}

// Owned references, released at the end of the test.
struct Ref {
    AtkObject* object = nullptr;
    explicit Ref(AtkObject* o) : object(o) { }
    ~Ref()
    {
        if (object)
            g_object_unref(object);
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
};

bool Has(AtkObject* object, AtkStateType state)
{
    AtkStateSet* set = atk_object_ref_state_set(object);
    const bool has = atk_state_set_contains_state(set, state);
    g_object_unref(set);
    return has;
}

std::string Name(AtkObject* object)
{
    const char* name = atk_object_get_name(object);
    return name ? name : "";
}

// Records the signals the bridge listens to, with what each says.
struct Recorder {
    std::vector<std::string> events;

    static void State(AtkObject* object, const gchar* name, gboolean on, Recorder* self)
    {
        self->events.push_back(std::string("state:") + name + (on ? "+" : "-") + ":" + Name(object));
    }
    static void Insert(AtkObject*, gint, gint, const gchar* text, Recorder* self)
    {
        self->events.push_back(std::string("insert:") + text);
    }
    static void Children(AtkObject*, guint index, gpointer child, Recorder* self)
    {
        self->events.push_back("children:" + std::to_string(index) + ":" + Name(ATK_OBJECT(child)));
    }
    static void Window(AtkObject* object, Recorder* self) { self->events.push_back("window:" + Name(object)); }
    static void Deactivate(AtkObject* object, Recorder* self) { self->events.push_back("deactivate:" + Name(object)); }
    static void Delete(AtkObject*, gint, gint, const gchar* text, Recorder* self)
    {
        self->events.push_back(std::string("remove:") + text);
    }

    void Watch(AtkObject* object)
    {
        g_signal_connect(object, "state-change", G_CALLBACK(State), this);
        if (ATK_IS_TEXT(object)) {
            g_signal_connect(object, "text-insert", G_CALLBACK(Insert), this);
            g_signal_connect(object, "text-remove", G_CALLBACK(Delete), this);
        }
        g_signal_connect(object, "children-changed::add", G_CALLBACK(Children), this);
        if (ATK_IS_WINDOW(object)) {
            g_signal_connect(object, "activate", G_CALLBACK(Window), this);
            g_signal_connect(object, "deactivate", G_CALLBACK(Deactivate), this);
        }
    }
    void Unwatch(AtkObject* object) { g_signal_handlers_disconnect_by_data(object, this); }
    bool Saw(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
    bool SawAny(const std::string& prefix) const
    {
        return std::any_of(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    }
};

class AccessTreeTest : public HeadlessHarness {
protected:
    void SetUp() override
    {
        HeadlessHarness::SetUp();
        AddDialog(IDD_KEYS, kKeysDialog);
        AddDialog(IDD_POPUP, kPopupDialog);
    }

    AccessTree m_tree {"caller"};
};

TEST_F(AccessTreeTest, ReadsTheWindowsAsTheBridgeDoes)
{
    DialogScript script;
    Then([&] {
        AtkObject* root = atk_get_root();
        ASSERT_EQ(root, m_tree.Root());
        EXPECT_EQ(Name(root), "caller");
        EXPECT_EQ(atk_object_get_role(root), ATK_ROLE_APPLICATION);
        ASSERT_EQ(atk_object_get_n_accessible_children(root), 1);
        Ref frame(atk_object_ref_accessible_child(root, 0));
        EXPECT_EQ(atk_object_get_role(frame.object), ATK_ROLE_FRAME);
        EXPECT_EQ(Name(frame.object), "Keys");
        EXPECT_TRUE(Has(frame.object, ATK_STATE_ACTIVE));
        EXPECT_EQ(atk_object_get_parent(frame.object), root);

        struct Child {
            const char* name;
            AtkRole role;
            bool sensitive, focusable, focused, isDefault;
            int actions;
        };
        const Child expected[] = {
            // The focused push button is the default while it has the focus.
            {"First", ATK_ROLE_PUSH_BUTTON, true, true, true, true, 1},
            {"Second", ATK_ROLE_PUSH_BUTTON, false, false, false, false, 1},
            {"Third", ATK_ROLE_PUSH_BUTTON, true, true, false, false, 1},
            {"Label", ATK_ROLE_LABEL, true, false, false, false, 0},
            {"OK", ATK_ROLE_PUSH_BUTTON, true, true, false, false, 1},
        };
        ASSERT_EQ(atk_object_get_n_accessible_children(frame.object), 5);
        for (int i = 0; i < 5; ++i) {
            const Child& e = expected[i];
            SCOPED_TRACE(e.name);
            Ref child(atk_object_ref_accessible_child(frame.object, i));
            EXPECT_EQ(Name(child.object), e.name);
            EXPECT_EQ(atk_object_get_role(child.object), e.role);
            EXPECT_EQ(atk_object_get_index_in_parent(child.object), i);
            EXPECT_EQ(atk_object_get_parent(child.object), frame.object);
            EXPECT_EQ(Has(child.object, ATK_STATE_SENSITIVE), e.sensitive);
            EXPECT_EQ(Has(child.object, ATK_STATE_ENABLED), e.sensitive);
            EXPECT_EQ(Has(child.object, ATK_STATE_FOCUSABLE), e.focusable);
            EXPECT_EQ(Has(child.object, ATK_STATE_FOCUSED), e.focused);
            EXPECT_EQ(Has(child.object, ATK_STATE_DEFAULT), e.isDefault);
            EXPECT_TRUE(Has(child.object, ATK_STATE_SHOWING));
            EXPECT_EQ(atk_action_get_n_actions(ATK_ACTION(child.object)), e.actions);
            gchar* text = atk_text_get_text(ATK_TEXT(child.object), 0, -1);
            EXPECT_STREQ(text, e.name);
            g_free(text);
        }
    });
    Then([&] { Key(VK_ESCAPE); });
    RunScripted(IDD_KEYS, script);
    EXPECT_EQ(atk_object_get_n_accessible_children(m_tree.Root()), 0) << "a closed window leaves the tree";
}

// Each change a user could hear about is a signal on the object that changed.
TEST_F(AccessTreeTest, ChangesBecomeTheEventsAScreenReaderExpects)
{
    DialogScript outer, popup;
    Recorder recorder;
    std::unique_ptr<Ref> frame;
    std::vector<AtkObject*> watched;
    outer.onCommand = [&](HWND h, int id) {
        if (id != IDC_THIRD)
            return false;
        RunScripted(IDD_POPUP, popup, h);
        return true;
    };
    popup.onInit = [](HWND h) { SetDlgItemText(h, IDC_LABEL, " 7"); };
    Then([&] {
        recorder.Watch(m_tree.Root());
        frame = std::make_unique<Ref>(atk_object_ref_accessible_child(m_tree.Root(), 0));
        for (int i = 0; i < 5; ++i) {
            AtkObject* child = atk_object_ref_accessible_child(frame->object, i);
            recorder.Watch(child);
            watched.push_back(child);
        }
        recorder.Watch(frame->object);
        Key(VK_TAB);  // First -> Third (Second is disabled)
    });
    Then([&] {
        EXPECT_TRUE(recorder.Saw("state:focused-:First"));
        EXPECT_TRUE(recorder.Saw("state:focused+:Third"));
        SetDlgItemText(outer.dialog, IDC_LABEL,
            "\x8E"
            "c"
            "\x82\xE8 9\x96\x87");
        EXPECT_TRUE(recorder.Saw("insert:\xE6\xAE\x8B\xE3\x82\x8A 9\xE6\x9E\x9A"));
        EXPECT_EQ(Name(watched[3]), "\xE6\xAE\x8B\xE3\x82\x8A 9\xE6\x9E\x9A");
        EnableWindow(GetDlgItem(outer.dialog, IDC_SECOND), TRUE);
        EXPECT_TRUE(recorder.Saw("state:sensitive+:Second"));
        EXPECT_TRUE(recorder.Saw("state:focusable+:Second"));
        // A push button's new label is its new name, never a text change: a screen reader
        // reads text changes on or under its focus (every roulette frame, once).
        recorder.events.clear();
        SetDlgItemText(outer.dialog, IDC_FIRST, "42");
        EXPECT_EQ(Name(watched[0]), "42");
        EXPECT_FALSE(recorder.SawAny("insert:") || recorder.SawAny("remove:")) << recorder.events.size();
        // The focused control disabled leaves the focus on its window, which is no focused
        // object: the window is told by its activation.
        EnableWindow(GetDlgItem(outer.dialog, IDC_THIRD), FALSE);
        EXPECT_TRUE(recorder.Saw("state:focused-:Third"));
        EXPECT_FALSE(recorder.Saw("state:focused+:Keys"));
        EXPECT_FALSE(Has(frame->object, ATK_STATE_FOCUSED));
        EnableWindow(GetDlgItem(outer.dialog, IDC_THIRD), TRUE);
        recorder.events.clear();
        // The popup opens over its owner, which the popup then stands for.
        EXPECT_TRUE(plat::window::PressControl(GetDlgItem(outer.dialog, IDC_THIRD)));
    });
    Then([&] {
        EXPECT_TRUE(recorder.Saw("children:1:7")) << "the popup, named by what it shows";
        EXPECT_TRUE(recorder.Saw("state:active-:Keys"));
        ASSERT_EQ(atk_object_get_n_accessible_children(m_tree.Root()), 2);
        Ref dialog(atk_object_ref_accessible_child(m_tree.Root(), 1));
        EXPECT_EQ(atk_object_get_role(dialog.object), ATK_ROLE_ALERT);
        EXPECT_EQ(Name(dialog.object), "7") << "named by what it shows, said first";
        EXPECT_TRUE(Has(dialog.object, ATK_STATE_ACTIVE));
        EXPECT_TRUE(Has(dialog.object, ATK_STATE_MODAL));
        EXPECT_FALSE(Has(frame->object, ATK_STATE_SENSITIVE)) << "the owner of a modal popup";
        Key(VK_ESCAPE);
    });
    Then([&] {
        EXPECT_EQ(atk_object_get_n_accessible_children(m_tree.Root()), 1);
        EXPECT_TRUE(recorder.Saw("window:Keys")) << "the owner is activated again";
        Key(VK_ESCAPE);
    });
    RunScripted(IDD_KEYS, outer);
    EXPECT_EQ(StepsLeft(), 0u);
    for (AtkObject* child : watched) {
        EXPECT_TRUE(Has(child, ATK_STATE_DEFUNCT));
        recorder.Unwatch(child);
        g_object_unref(child);
    }
    recorder.Unwatch(frame->object);
    recorder.Unwatch(m_tree.Root());
}

// What the trace shows, each change's kind and text.
struct TraceLines final : plat::window::TraceObserver {
    std::vector<std::pair<plat::window::ChangeKind, std::string>> lines;
    void OnTrace(const plat::window::WindowChange& e) override { lines.emplace_back(e.kind, e.text); }
};

constexpr int IDC_SELF_LABEL = 100;

// Shows itself from its WM_CREATE, as a frame window's OnCreate may, and makes its label after.
LRESULT SelfShowingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        ShowWindow(window, SW_SHOW);
        CreateWindowEx(
            0, "STATIC", "1", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0, 40, 20, window, IDC_SELF_LABEL, nullptr, nullptr);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// A window that shows itself while it is being made is on the screen before its Create is
// told. The tree hears it and its label all the same, whether the trace is heard too or not;
// it used to stay out of the tree, as the trace leaves out what comes before a Create.
TEST_F(AccessTreeTest, HearsAWindowShownWhileItIsMadeWithOrWithoutTheTrace)
{
    WNDCLASS cls {};
    cls.lpfnWndProc = &SelfShowingProc;
    cls.lpszClassName = "SelfShowing";
    ASSERT_TRUE(RegisterClass(&cls));
    for (const bool traced : {false, true}) {
        SCOPED_TRACE(traced ? "with the trace" : "without the trace");
        TraceLines trace;
        if (traced)
            plat::window::Subscribe(trace);
        Recorder recorder;
        recorder.Watch(m_tree.Root());
        const HWND frame = CreateWindowEx(
            0, "SelfShowing", "Self", WS_POPUP | WS_CAPTION, 10, 10, 120, 60, nullptr, 0, nullptr, nullptr);
        ASSERT_TRUE(frame);
        EXPECT_EQ(m_tree.ShownTopLevels(), std::vector<HWND> {frame});
        EXPECT_TRUE(recorder.Saw("children:0:Self"));
        ASSERT_EQ(atk_object_get_n_accessible_children(m_tree.Root()), 1);
        {
            Ref object(atk_object_ref_accessible_child(m_tree.Root(), 0));
            EXPECT_TRUE(Has(object.object, ATK_STATE_SHOWING));
            ASSERT_EQ(atk_object_get_n_accessible_children(object.object), 1);
            Ref label(atk_object_ref_accessible_child(object.object, 0));
            recorder.Watch(label.object);
            SetDlgItemText(frame, IDC_SELF_LABEL, "2");
            EXPECT_TRUE(recorder.Saw("insert:2"));
            recorder.Unwatch(label.object);
        }
        DestroyWindow(frame);
        EXPECT_TRUE(m_tree.ShownTopLevels().empty());
        EXPECT_EQ(atk_object_get_n_accessible_children(m_tree.Root()), 0);
        recorder.Unwatch(m_tree.Root());
        plat::window::Unsubscribe(trace);
        if (traced) {  // the trace as it always was: nothing before the Create
            using plat::window::ChangeKind;
            const decltype(trace.lines) expected {
                {ChangeKind::Create, "Self"}, {ChangeKind::Text, "2"}, {ChangeKind::Destroy, "Self"}};
            EXPECT_EQ(trace.lines, expected);
        }
    }
}

// The press action is a click by the user: refused where a click could not land, queued as
// input, and dropped when taken if the control or its window can no longer take it.
TEST_F(AccessTreeTest, PressesActOnlyWhereAClickCould)
{
    struct Case {
        const char* name;
        int id;
        bool disableAfterPress;  // between the press and the loop taking it
        bool accepted;
        int commands;
    };
    const Case cases[] = {
        {"enabled button", IDC_FIRST, false, true, 1},
        {"disabled button", IDC_SECOND, false, false, 0},
        {"disabled before taken", IDC_FIRST, true, true, 0},
        {"label without SS_NOTIFY", IDC_LABEL, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript script;
        bool accepted = false;
        Then([&] {
            Ref frame(atk_object_ref_accessible_child(m_tree.Root(), 0));
            Ref control(atk_object_ref_accessible_child(frame.object,
                c.id == IDC_FIRST        ? 0
                    : c.id == IDC_SECOND ? 1
                                         : 3));
            accepted = atk_action_do_action(ATK_ACTION(control.object), 0);
            EXPECT_EQ(m_tree.TakeInputPosted(), accepted);
            if (c.disableAfterPress)
                EnableWindow(GetDlgItem(script.dialog, c.id), FALSE);
        });
        Then([&] { Key(VK_ESCAPE); });
        RunScripted(IDD_KEYS, script);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(script.CountOf(c.id), c.commands);
    }

    // A popup's notifying label takes the click, and its owner's buttons take none meanwhile.
    DialogScript outer, popup;
    bool ownerPress = true;
    outer.onCommand = [&](HWND h, int id) {
        if (id != IDC_FIRST)
            return false;
        RunScripted(IDD_POPUP, popup, h);
        return true;
    };
    Then([&] { ASSERT_TRUE(plat::window::PressControl(GetDlgItem(outer.dialog, IDC_FIRST))); });
    Then([&] {
        ownerPress = plat::window::PressControl(GetDlgItem(outer.dialog, IDC_THIRD));
        EXPECT_TRUE(plat::window::PressControl(GetDlgItem(popup.dialog, IDC_LABEL)));
    });
    Then([&] { Key(VK_ESCAPE); });
    RunScripted(IDD_KEYS, outer);
    EXPECT_FALSE(ownerPress);
    EXPECT_EQ(outer.CountOf(IDC_THIRD), 0);
    EXPECT_EQ(popup.CountOf(IDC_LABEL), 1);
    EXPECT_EQ(StepsLeft(), 0u);
}

// A screen reader's review reads a label line by line, and sets each line where the label is:
// lines by offset, words, characters, and extents that stay inside the label, stacked in order.
TEST_F(AccessTreeTest, ALabelReadsLineByLineWhereItIs)
{
    DialogScript script;
    Then([&] {
        SetDlgItemText(script.dialog, IDC_LABEL, "Orvel BINGO\r\n- Bridal Edition -\r\n2005/2/19");
        Ref frame(atk_object_ref_accessible_child(m_tree.Root(), 0));
        Ref label(atk_object_ref_accessible_child(frame.object, 3));
        AtkText* text = ATK_TEXT(label.object);
        struct Case {
            gint offset;
            AtkTextGranularity granularity;
            const char* read;
            gint start, end;
        };
        const Case cases[] = {
            {0, ATK_TEXT_GRANULARITY_LINE, "Orvel BINGO\n", 0, 12},
            {11, ATK_TEXT_GRANULARITY_LINE, "Orvel BINGO\n", 0, 12},  // the line feed ends its line
            {12, ATK_TEXT_GRANULARITY_LINE, "- Bridal Edition -\n", 12, 31},
            {40, ATK_TEXT_GRANULARITY_LINE, "2005/2/19", 31, 40},  // the end belongs to the last line
            {2, ATK_TEXT_GRANULARITY_WORD, "Orvel ", 0, 6},
            {7, ATK_TEXT_GRANULARITY_CHAR, "I", 7, 8},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.offset);
            gint start = -1, end = -1;
            gchar* read = atk_text_get_string_at_offset(text, c.offset, c.granularity, &start, &end);
            EXPECT_STREQ(read, c.read);
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(end, c.end);
            g_free(read);
        }
        gint x = 0, y = 0, width = 0, height = 0;
        atk_component_get_extents(ATK_COMPONENT(label.object), &x, &y, &width, &height, ATK_XY_SCREEN);
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        int lastTop = y - 1;
        for (const auto& [start, end] : {std::pair {0, 12}, std::pair {12, 31}, std::pair {31, 40}}) {
            AtkTextRectangle line {};
            atk_text_get_range_extents(text, start, end, ATK_XY_SCREEN, &line);
            EXPECT_GT(line.y, lastTop) << "each line below the one before";
            EXPECT_GE(line.x, x);
            EXPECT_GE(line.y, y);
            EXPECT_LE(line.x + line.width, x + width);
            EXPECT_LE(line.y + line.height, y + height);
            EXPECT_GT(line.width, 0);
            lastTop = line.y;
        }
        gint cx = 0, cy = 0, cw = 0, ch = 0;
        atk_text_get_character_extents(text, 13, &cx, &cy, &cw, &ch, ATK_XY_SCREEN);
        EXPECT_GT(cw, 0);
        EXPECT_GT(cy, y) << "a character of the second line lies below the first";
    });
    Then([&] { Key(VK_ESCAPE); });
    RunScripted(IDD_KEYS, script);
    EXPECT_EQ(StepsLeft(), 0u);
}

// A key as a screen reader hears it through the bridge's key listener.
struct HeardKey {
    bool press;
    guint keysym;
    guint16 keycode;
    guint state;
    std::string text;
    HWND focusThen;  // where the program's focus was when the listener heard it
};

struct KeyEar {
    std::vector<HeardKey> heard;
    guint take = 0;  // the keysym this listener takes for itself; 0: none

    static gint Listen(AtkKeyEventStruct* event, gpointer data)
    {
        auto* self = static_cast<KeyEar*>(data);
        self->heard.push_back(HeardKey {event->type == ATK_KEY_EVENT_PRESS, event->keyval, event->keycode, event->state,
            event->string ? event->string : "", GetFocus()});
        return self->take != 0 && event->keyval == self->take;
    }
};

plat::display::InputEvent KeyInput(bool press, UINT vk, std::uint32_t keysym, std::uint16_t keycode, const char* text)
{
    plat::display::InputEvent e;
    e.kind = press ? plat::display::InputKind::KeyDown : plat::display::InputKind::KeyUp;
    e.window = plat::headless::HeadlessBackend::KeyEvent(e.kind, 0, vk).window;
    e.vk = vk;
    e.keysym = keysym;
    e.keycode = keycode;
    e.modifiers = 0x10;  // Mod2 (Num Lock)
    e.time = 1234;
    e.keyText = text;
    return e;
}

// Every key press and release reaches the listeners before the program handles it, with what
// the desktop said of it; a key a listener takes is never handled, and a key the program has
// no code for is heard all the same.
TEST_F(AccessTreeTest, KeysReachTheListenersFirst)
{
    constexpr guint kTab = 0xFF09;
    constexpr guint kKeypadEnter = 0xFF8D;
    DialogScript script;
    KeyEar ear;
    guint id = 0;
    HWND first = nullptr;
    const auto post = [&](bool press, UINT vk, std::uint32_t keysym, std::uint16_t keycode, const char* text) {
        plat::display::InputEvent e = KeyInput(press, vk, keysym, keycode, text);
        e.window = Backend().FocusedWindow();
        Backend().PostInput(e);
    };
    Then([&] {
        first = GetDlgItem(script.dialog, IDC_FIRST);
        ASSERT_EQ(GetFocus(), first);
        id = atk_add_key_event_listener(KeyEar::Listen, &ear);
        ASSERT_NE(id, 0u);
        ear.take = kTab;
        post(true, VK_TAB, kTab, 23, "Tab");
        post(false, VK_TAB, kTab, 23, "Tab");
        post(true, 0, kKeypadEnter, 104, "KP_Enter");
        post(false, 0, kKeypadEnter, 104, "KP_Enter");
    });
    Then([&] {
        ASSERT_EQ(ear.heard.size(), 4u);
        EXPECT_EQ(GetFocus(), first) << "the Tab the listener took moved nothing";
        for (std::size_t i = 0; i < 4; ++i) {
            const HeardKey& k = ear.heard[i];
            EXPECT_EQ(k.press, i % 2 == 0);
            EXPECT_EQ(k.keysym, i < 2 ? kTab : kKeypadEnter);
            EXPECT_EQ(k.keycode, i < 2 ? 23 : 104);
            EXPECT_EQ(k.state, 0x10u);
            EXPECT_EQ(k.text, i < 2 ? "Tab" : "KP_Enter");
        }
        ear.take = 0;
        ear.heard.clear();
        post(true, VK_TAB, kTab, 23, "Tab");
        post(false, VK_TAB, kTab, 23, "Tab");
    });
    Then([&] {
        ASSERT_EQ(ear.heard.size(), 2u);
        EXPECT_EQ(ear.heard[0].focusThen, first) << "heard before the program moved the focus";
        EXPECT_EQ(GetFocus(), GetDlgItem(script.dialog, IDC_THIRD)) << "a key nobody took is the program's";
        atk_remove_key_event_listener(id);
        ear.heard.clear();
        Key(VK_TAB);
    });
    Then([&] {
        EXPECT_TRUE(ear.heard.empty()) << "a removed listener hears nothing";
        Key(VK_ESCAPE);
    });
    RunScripted(IDD_KEYS, script);
    EXPECT_EQ(StepsLeft(), 0u);
}

// What was said before the bridge listened is said again once it does: the active window and
// the focus. The desktop's focus leaving the program and coming back is told as a toolkit
// tells it; a move between two of its own windows, a loss and a gain at once, is no loss.
TEST_F(AccessTreeTest, SaysTheWindowAgainWhenHeardAndWhenTheDesktopFocusComesBack)
{
    DialogScript script;
    Recorder recorder;
    std::unique_ptr<Ref> frame;
    std::unique_ptr<Ref> button;
    KeyEar ear;
    guint id = 0;
    const auto desktop = [&](plat::display::InputKind kind) {
        plat::display::InputEvent e;
        e.kind = kind;
        e.window = plat::window::BackendWindowOf(script.dialog);
        Backend().PostInput(e);
    };
    Then([&] {
        frame = std::make_unique<Ref>(atk_object_ref_accessible_child(m_tree.Root(), 0));
        button = std::make_unique<Ref>(atk_object_ref_accessible_child(frame->object, 0));
        recorder.Watch(frame->object);
        recorder.Watch(button->object);
        m_tree.Settle();
        EXPECT_TRUE(recorder.events.empty()) << "nothing listens yet";
        id = atk_add_key_event_listener(KeyEar::Listen, &ear);
        m_tree.Settle();
        EXPECT_EQ(
            recorder.events, (std::vector<std::string> {"state:active+:Keys", "window:Keys", "state:focused+:First"}));
        recorder.events.clear();
        m_tree.Settle();
        EXPECT_TRUE(recorder.events.empty()) << "said once";
        desktop(plat::display::InputKind::Deactivate);
    });
    Then([&] {
        m_tree.Settle();
        EXPECT_EQ(recorder.events,
            (std::vector<std::string> {"state:focused-:First", "state:active-:Keys", "deactivate:Keys"}));
        EXPECT_FALSE(Has(frame->object, ATK_STATE_ACTIVE));
        EXPECT_FALSE(Has(button->object, ATK_STATE_FOCUSED));
        recorder.events.clear();
        desktop(plat::display::InputKind::Activate);
    });
    Then([&] {
        m_tree.Settle();
        EXPECT_EQ(
            recorder.events, (std::vector<std::string> {"state:active+:Keys", "window:Keys", "state:focused+:First"}));
        EXPECT_TRUE(Has(frame->object, ATK_STATE_ACTIVE));
        EXPECT_TRUE(Has(button->object, ATK_STATE_FOCUSED));
        recorder.events.clear();
        desktop(plat::display::InputKind::Deactivate);
        desktop(plat::display::InputKind::Activate);
    });
    Then([&] {
        m_tree.Settle();
        EXPECT_TRUE(recorder.events.empty()) << "a loss and a gain at once are no loss";
        atk_remove_key_event_listener(id);
        Key(VK_ESCAPE);
    });
    RunScripted(IDD_KEYS, script);
    EXPECT_EQ(StepsLeft(), 0u);
    recorder.Unwatch(button->object);
    recorder.Unwatch(frame->object);
}

}  // namespace
}  // namespace bingo::test
