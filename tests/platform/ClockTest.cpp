// Virtual time on the headless backend: the 60 Hz blank timeline, sleeps, and periodic timers
// that run on their own threads yet fire exactly when the clock crosses their deadlines.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/common/RealClock.h"
#include "support/Harness.h"

namespace {

using namespace platform;
namespace hl = platform::headless;

class ClockTest : public testsupport::HeadlessTest {};

TEST_F(ClockTest, BlanksFollowASixtyHertzTimeline) {
    WaitVerticalBlank();
    EXPECT_EQ(hl::NowMicros(), 16667u);
    hl::Advance(5);  // mid-frame: the next wait ends at the next mark, not a frame later
    WaitVerticalBlank();
    EXPECT_EQ(hl::NowMicros(), 33334u);
    for (int i = 0; i < 58; ++i) WaitVerticalBlank();
    EXPECT_EQ(hl::NowMicros(), 1000000u);  // no drift: 60 blanks are one second
    EXPECT_EQ(Ticks(), 1000u);
    EXPECT_EQ(VerticalBlankCount(), 60u);
    WaitVerticalBlank();  // standing on a mark waits for the following one
    EXPECT_EQ(hl::NowMicros(), 1016667u);
}

TEST_F(ClockTest, InstantBlanksCostNoTimeButStillCount) {
    hl::SetInstantVerticalBlank(true);
    for (int i = 0; i < 17; ++i) WaitVerticalBlank();
    EXPECT_EQ(hl::NowMicros(), 0u);
    EXPECT_EQ(VerticalBlankCount(), 17u);
}

TEST_F(ClockTest, SleepsMoveTheClockToTheDeadline) {
    SleepUntil(250);
    EXPECT_EQ(Ticks(), 250u);
    SleepUntil(100);  // in the past: returns at once
    EXPECT_EQ(Ticks(), 250u);
    WaitVerticalBlank();  // 266.667 ms
    SleepUntil(300);
    EXPECT_EQ(hl::NowMicros(), 300000u);
    SleepFor(7);
    EXPECT_EQ(Ticks(), 307u);
    StepBlanks(2);
    EXPECT_EQ(hl::NowMicros(), 333334u);
    EXPECT_EQ(VerticalBlankCount(), 1u);  // stepping is not waiting
}

TEST_F(ClockTest, TimerFiresOnItsOwnThreadAtEachCrossedDeadline) {
    std::mutex mutex;
    std::vector<uint32_t> firedAt;
    std::vector<std::thread::id> threads;
    PeriodicTimer timer;
    ASSERT_TRUE(timer.Start(100, [&] {
        std::lock_guard lock(mutex);
        firedAt.push_back(Ticks());
        threads.push_back(std::this_thread::get_id());
    }));
    EXPECT_TRUE(timer.Running());
    hl::Advance(99);
    EXPECT_TRUE(firedAt.empty());
    hl::Advance(251);  // to 350: crosses 100, 200 and 300, and returns after all three ran
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(firedAt, (std::vector<uint32_t>{100, 200, 300}));
        for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());
    }
    EXPECT_EQ(Ticks(), 350u);
    timer.Stop();
    EXPECT_FALSE(timer.Running());
    hl::Advance(1000);
    EXPECT_EQ(firedAt.size(), 3u);
}

TEST_F(ClockTest, TwoTimersFireInDeadlineOrder) {
    std::mutex mutex;
    std::vector<int> order;
    PeriodicTimer a, b;
    ASSERT_TRUE(a.Start(30, [&] { std::lock_guard l(mutex); order.push_back(1); }));
    ASSERT_TRUE(b.Start(50, [&] { std::lock_guard l(mutex); order.push_back(2); }));
    hl::Advance(100);  // 30, 50, 60, 90, 100
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 1, 2}));
}

// A callback that blocks until released: Stop from another thread must not return before it
// has finished, and nothing may run afterwards.
TEST_F(ClockTest, StopWaitsForARunningCallback) {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false, release = false;
    std::atomic<int> calls{0};
    PeriodicTimer timer;
    ASSERT_TRUE(timer.Start(10, [&] {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
        ++calls;
    }));
    std::thread advancer([] { hl::Advance(15); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return entered; });
    }
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        timer.Stop();
        stopped = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(stopped.load());
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    stopper.join();
    advancer.join();
    EXPECT_TRUE(stopped.load());
    EXPECT_EQ(calls.load(), 1);
    hl::Advance(100);
    EXPECT_EQ(calls.load(), 1);
}

TEST_F(ClockTest, TimerCallbackMayStopItsOwnTimer) {
    std::atomic<int> calls{0};
    PeriodicTimer timer;
    ASSERT_TRUE(timer.Start(10, [&] {
        ++calls;
        timer.Stop();
    }));
    hl::Advance(50);
    EXPECT_EQ(calls.load(), 1);
    EXPECT_FALSE(timer.Running());
    EXPECT_TRUE(timer.Start(10, [&] { ++calls; }));  // and it can be started again
    hl::Advance(10);
    EXPECT_EQ(calls.load(), 2);
}

TEST(RealClockTest, StopWaitsForTheRunningCallbackAndEndsTheCalls) {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    std::atomic<bool> inside{false};
    std::atomic<int> calls{0};
    common::RealPeriodicTimer timer;
    ASSERT_FALSE(timer.Start(0, [] {}));
    ASSERT_TRUE(timer.Start(1, [&] {
        inside = true;
        {
            std::lock_guard lock(mutex);
            entered = true;
        }
        changed.notify_all();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ++calls;
        inside = false;
    }));
    EXPECT_FALSE(timer.Start(1, [] {}));  // already running
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return entered; }));
    }
    timer.Stop();
    EXPECT_FALSE(inside.load());
    int after = calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(calls.load(), after);
    EXPECT_FALSE(timer.Running());
}

}  // namespace
