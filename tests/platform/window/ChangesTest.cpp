// The stream of changes: each subscriber hears each change once, in the order they subscribed,
// until it leaves; one that leaves, or goes, while a change is being told is never called again.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/Changes.h"
#include "platform/window/Trace.h"
#include "tests/support/HeadlessHarness.h"

namespace bingo::test {
namespace {

using plat::window::ChangeKind;
using plat::window::WindowChange;

struct Heard {
    std::string who;
    ChangeKind kind;
    std::string text;
    bool operator==(const Heard&) const = default;
};

struct Listener final : plat::window::ChangeObserver {
    Listener(std::string name, std::vector<Heard>& log) : name(std::move(name)), log(log) { }
    void OnChange(const WindowChange& c) override
    {
        log.push_back({name, c.kind, std::string(c.text)});
        if (onChange)
            onChange(c);
    }
    std::string name;
    std::vector<Heard>& log;
    std::function<void(const WindowChange&)> onChange;
};

using ChangesTest = HeadlessHarness;

TEST_F(ChangesTest, EachSubscriberHearsEachChangeUntilItLeaves)
{
    const HWND h = CreateWindowEx(0, "STATIC", "a", WS_POPUP, 0, 0, 20, 10, nullptr, 0, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    std::vector<Heard> log;
    Listener first("first", log), second("second", log);
    auto third = std::make_unique<Listener>("third", log);
    plat::window::Subscribe(first);
    plat::window::Subscribe(second);
    plat::window::Subscribe(first);  // once is once
    plat::window::Subscribe(*third);
    SetWindowText(h, "b");
    EXPECT_EQ(log,
        (std::vector<Heard> {{"first", ChangeKind::Caption, "b"}, {"second", ChangeKind::Caption, "b"},
            {"third", ChangeKind::Caption, "b"}}));
    EXPECT_FALSE(plat::window::InTrace(WindowChange {.kind = ChangeKind::Caption, .afterCreate = true}));

    // The first leaves the second while it hears a change, and the third goes before the next:
    // neither is called again (the sanitized build sees a call to the one that went).
    log.clear();
    first.onChange = [&](const WindowChange&) { plat::window::Unsubscribe(second); };
    SetWindowText(h, "c");
    third.reset();
    first.onChange = nullptr;
    SetWindowText(h, "d");
    plat::window::Unsubscribe(first);
    SetWindowText(h, "e");
    EXPECT_EQ(log,
        (std::vector<Heard> {{"first", ChangeKind::Caption, "c"}, {"third", ChangeKind::Caption, "c"},
            {"first", ChangeKind::Caption, "d"}}));
    DestroyWindow(h);
}

}  // namespace
}  // namespace bingo::test
