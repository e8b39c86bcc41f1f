// The headless backend on its own: virtual time, scripted input, presented pixels, captures.

#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/display/DisplayBackend.h"
#include "platform/graphics/Png.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/support/SignalSource.h"

namespace bingo::test {
namespace {

using plat::display::InputEvent;
using plat::display::InputKind;
using plat::display::InputSink;
using plat::headless::HeadlessBackend;

// Stamps each event with the backend's clock on arrival. The backend pointer must be set before
// input can arrive, since OnInput follows it unchecked; a test that queues nothing may leave it
// null.
struct Log final : InputSink {
    HeadlessBackend* backend = nullptr;
    std::vector<std::pair<std::uint32_t, UINT>> got;  // (time of arrival, vk)
    void OnInput(const InputEvent& e) override { got.emplace_back(backend->Now(), e.vk); }
};

InputEvent KeyDown(UINT vk)
{
    return HeadlessBackend::KeyEvent(InputKind::KeyDown, 1, vk);
}

// The inner block ends the backend's life, so the last check sees which clock is current once it
// is gone.
TEST(HeadlessBackendTest, ClockIsTheProcessClockAndOnlySleepMovesIt)
{
    {
        HeadlessBackend backend(5000);
        Log log;
        EXPECT_EQ(plat::CurrentClock().NowMs(), 5000u);
        backend.Sleep(250, log);
        EXPECT_EQ(plat::CurrentClock().NowMs(), 5250u);
    }
    EXPECT_EQ(dynamic_cast<plat::ManualClock*>(&plat::CurrentClock()), nullptr) << "the monotonic clock is back";
}

TEST(HeadlessBackendTest, TimedInputArrivesInsideSleepAtItsTimeAndInOrder)
{
    // The second start puts the sleep across the wrap of the 32-bit clock: what comes after
    // 0xFFFFFFFF is later, not earlier.
    for (const std::uint32_t start : {1000u, 0xFFFFFF38u}) {
        // 0xFFFFFF38 is 200 below the wrap: start + 150 is still before it, while start + 250
        // comes out as 50 and start + 400 as 200. Comparing the raw numbers would put E and D
        // first.
        SCOPED_TRACE(start);
        using Got = std::vector<std::pair<std::uint32_t, UINT>>;
        HeadlessBackend backend(start);
        Log log;
        log.backend = &backend;
        // Posted out of time order on purpose: delivery has to follow the due time, and the order
        // of posting only between equal times.
        backend.PostInputAt(start + 150, KeyDown('B'));
        backend.PostInputAt(start + 100, KeyDown('A'));
        backend.PostInputAt(start + 150, KeyDown('C'));  // same time: after B
        backend.PostInputAt(start + 400, KeyDown('D'));  // after this sleep
        backend.PostInputAt(start + 250, KeyDown('E'));
        backend.PostInput(KeyDown('N'));  // for the next wait, not for a sleep
        backend.Sleep(300, log);
        EXPECT_EQ(log.got, (Got {{start + 100, 'A'}, {start + 150, 'B'}, {start + 150, 'C'}, {start + 250, 'E'}}));
        EXPECT_EQ(backend.Now(), start + 300);
        log.got.clear();
        // N was queued all through the sleep and arrives now, at the time the sleep ended. D stays
        // queued, because a wait with input ready does not move the clock.
        EXPECT_TRUE(backend.WaitForInput(log));
        EXPECT_EQ(log.got, (Got {{start + 300, 'N'}}));
        log.got.clear();
        // Waiting with only a timed item pending lets time run on to it.
        EXPECT_TRUE(backend.WaitForInput(log));
        EXPECT_EQ(log.got, (Got {{start + 400, 'D'}}));
        EXPECT_FALSE(backend.WaitForInput(log)) << "nothing more will come";
    }
}

// The handler runs when a wait finds nothing queued. Returning true lets the wait succeed, with or
// without an event, and false makes it report the end. Each of the three waits calls it exactly
// once.
TEST(HeadlessBackendTest, IdleHandlerFeedsInputAndEndsTheSession)
{
    HeadlessBackend backend;
    Log log;
    log.backend = &backend;
    int calls = 0;
    backend.SetIdleHandler([&] {
        ++calls;
        if (calls == 1) {
            backend.AdvanceTime(40);  // a "wait" line: time passes, nothing queued
            return true;
        }
        if (calls == 2) {
            backend.PostInput(KeyDown('X'));
            return true;
        }
        return false;
    });
    EXPECT_TRUE(backend.WaitForInput(log)) << "a step that only lets time pass still wakes the program";
    EXPECT_TRUE(log.got.empty());
    EXPECT_EQ(backend.Now(), 40u);
    EXPECT_TRUE(backend.WaitForInput(log));
    // X carries time 40 because only the first step moved the clock.
    EXPECT_EQ(log.got, (std::vector<std::pair<std::uint32_t, UINT>> {{40, 'X'}}));
    EXPECT_FALSE(backend.WaitForInput(log));
    EXPECT_EQ(calls, 3);
}

// Wait sources (the accessibility bus) are served at every wait with what their descriptors
// have ready then, never waited for in real time: a signal that input was posted ends a wait
// for input with nothing else queued, which would otherwise find that no input will come.
TEST(HeadlessBackendTest, WaitSourcesAreServedWithWhatIsReadyAndNeverWaitedFor)
{
    HeadlessBackend backend(1000);
    Log log;
    log.backend = &backend;
    SignalSource source;
    backend.AddWaitSource(source);
    backend.AddWaitSource(source);  // once is enough

    backend.PostInput(KeyDown('A'));
    EXPECT_TRUE(backend.WaitForInput(log));
    EXPECT_EQ(source.handed, (std::vector<int> {0})) << "served, with nothing ready";

    source.Raise();
    EXPECT_TRUE(backend.WaitForInput(log)) << "the source's posted input ends the wait";
    EXPECT_EQ(source.handed, (std::vector<int> {0, POLLIN}));

    source.deliversInput = false;
    source.Raise();
    EXPECT_FALSE(backend.WaitForInput(log)) << "work that posts nothing is no input";
    EXPECT_EQ(source.signals, 2);

    source.Raise();
    backend.Sleep(250, log);
    EXPECT_EQ(backend.Now(), 1250u) << "virtual time only";
    EXPECT_EQ(source.signals, 3);
    EXPECT_EQ(source.prepares, static_cast<int>(source.handed.size())) << "every prepare is dispatched";

    // A source may go from inside its own dispatch, and is not called again.
    source.onDispatch = [&] { backend.RemoveWaitSource(source); };
    backend.Sleep(10, log);
    const std::size_t rounds = source.handed.size();
    backend.Sleep(10, log);
    backend.PostInput(KeyDown('B'));
    EXPECT_TRUE(backend.WaitForInput(log));
    EXPECT_EQ(source.handed.size(), rounds);
    EXPECT_EQ(log.got.size(), 2u);
}

TEST(HeadlessBackendTest, PresentCopiesOnlyTheDirtyRectanglesAndCapturesThem)
{
    HeadlessBackend backend;
    plat::display::WindowDesc desc;
    desc.width = 4;
    desc.height = 3;
    const auto id = backend.CreateWindow(desc);
    std::vector<std::uint32_t> pixels(12, 0xFF112233u);
    // Right and bottom are exclusive, so this covers just the pixels (1, 1) and (2, 1).
    const RECT dirty[] = {{1, 1, 3, 2}};
    backend.Present(id, {pixels.data(), 4, 3, 4}, dirty);
    EXPECT_EQ(backend.PixelAt(id, 1, 1), 0xFF112233u);
    EXPECT_EQ(backend.PixelAt(id, 2, 1), 0xFF112233u);
    EXPECT_EQ(backend.PixelAt(id, 0, 0), 0u) << "outside the dirty area: never presented";
    // Column 4 is one past the width of 4. It gives no value at all, which keeps it apart from a
    // pixel never presented, which reads 0.
    EXPECT_EQ(backend.PixelAt(id, 4, 0), std::nullopt);

    // The process id keeps test runs going on at the same time from writing each other's file.
    const std::string path
        = (std::filesystem::temp_directory_path() / ("headless_capture_" + std::to_string(::getpid()) + ".png"))
              .string();
    ASSERT_TRUE(backend.CapturePng(id, path));
    auto read = plat::gfx::ReadPng(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Width(), 4);
    // The mask leaves the alpha byte out, so only the colour has to survive the trip through the
    // file.
    EXPECT_EQ(read->Pixel(1, 1) & 0xFFFFFF, 0x112233u);
    std::filesystem::remove(path);
    EXPECT_FALSE(backend.CapturePng(999, path));
}

}  // namespace
}  // namespace bingo::test
