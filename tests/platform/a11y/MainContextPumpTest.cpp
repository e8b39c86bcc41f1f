// GLib's main context served from the display backend's waits (the headless backend's here,
// whose clock is virtual): what the context has ready is dispatched on the program's thread
// at the wait that finds it ready, whether it was ready at once, became readable, or was
// handed over from another thread; and nothing is dispatched before it is ready.

#include <glib-unix.h>
#include <glib.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <thread>
#include <vector>

#include "platform/a11y/MainContextPump.h"
#include "platform/headless/HeadlessBackend.h"

namespace bingo::test {
namespace {

using namespace plat::a11y;

class PumpSource final : public plat::display::WaitSource {
public:
    void Prepare(std::vector<pollfd>& watch) override { m_pump.Prepare(watch); }
    bool Dispatch(std::span<const pollfd> watched) override
    {
        m_pump.Dispatch(watched);
        return false;
    }

private:
    MainContextPump m_pump;
};

struct Ignore final : plat::display::InputSink {
    void OnInput(const plat::display::InputEvent&) override { }
};

// What a callback saw: how often it ran, and on which thread.
struct Calls {
    int count = 0;
    std::thread::id thread;
    int fd = -1;
};

gboolean Count(gpointer data)
{
    auto* calls = static_cast<Calls*>(data);
    ++calls->count;
    calls->thread = std::this_thread::get_id();
    return G_SOURCE_REMOVE;
}

gboolean Drain(gint fd, GIOCondition, gpointer data)
{
    std::uint64_t value = 0;
    [[maybe_unused]] const ssize_t n = read(fd, &value, sizeof value);
    auto* calls = static_cast<Calls*>(data);
    ++calls->count;
    calls->thread = std::this_thread::get_id();
    return G_SOURCE_CONTINUE;
}

TEST(MainContextPump, DispatchesOnTheProgramsThreadAtTheWaitThatFindsItReady)
{
    plat::headless::HeadlessBackend backend;
    Ignore sink;
    PumpSource pump;
    backend.AddWaitSource(pump);
    const std::thread::id program = std::this_thread::get_id();

    Calls idle;
    g_idle_add(Count, &idle);
    backend.Sleep(10, sink);
    EXPECT_EQ(idle.count, 1) << "ready at once";
    EXPECT_EQ(idle.thread, program);

    Calls readable;
    readable.fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    const guint watch = g_unix_fd_add(readable.fd, G_IO_IN, Drain, &readable);
    backend.Sleep(10, sink);
    backend.Sleep(10, sink);
    EXPECT_EQ(readable.count, 0) << "not before it can be read";
    const std::uint64_t one = 1;
    ASSERT_EQ(write(readable.fd, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    backend.Sleep(10, sink);
    EXPECT_EQ(readable.count, 1);
    backend.Sleep(10, sink);
    EXPECT_EQ(readable.count, 1) << "once, for one write";

    // Another thread hands work to the context: its wake-up descriptor is among those watched.
    Calls invoked;
    std::thread([&] { g_main_context_invoke(nullptr, Count, &invoked); }).join();
    EXPECT_EQ(invoked.count, 0) << "not run on the thread that handed it over";
    backend.Sleep(10, sink);
    EXPECT_EQ(invoked.count, 1);
    EXPECT_EQ(invoked.thread, program);

    g_source_remove(watch);
    close(readable.fd);
    backend.RemoveWaitSource(pump);
}

}  // namespace
}  // namespace bingo::test
