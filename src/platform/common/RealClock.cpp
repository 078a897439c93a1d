/*
 * Measures time as milliseconds from a fixed origin on the steady clock, and builds the sleeps and
 * a threaded periodic timer on it. The timer's owner and its loop thread share the running and
 * stopping flags under one mutex, and a condition variable wakes the loop early when it has to
 * stop.
 */
#include "platform/common/RealClock.h"

#include <chrono>

namespace platform::common {
namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point Origin() {
    static const SteadyClock::time_point origin = SteadyClock::now();
    return origin;
}

}  // namespace

uint32_t RealTicks() {
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - Origin());
    return static_cast<uint32_t>(static_cast<uint64_t>(elapsed.count()));
}

void RealSleepUntil(uint32_t deadlineMs) {
    for (;;) {
        // The signed difference survives the wrap: deadline 5 at tick 0xFFFFFFFB leaves 10 ms. It
        // holds for deadlines less than 2^31 ms away.
        int32_t left = static_cast<int32_t>(deadlineMs - RealTicks());
        if (left <= 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(left));
    }
}

void RealSleepFor(uint32_t ms) { RealSleepUntil(RealTicks() + ms); }

RealPeriodicTimer::~RealPeriodicTimer() { Stop(); }

bool RealPeriodicTimer::Start(uint32_t periodMs, std::function<void()> callback) {
    if (periodMs == 0 || !callback) return false;
    std::unique_lock lock(mutex_);
    // A callback that has called Stop still runs on the old thread, which cannot join itself, so a
    // Start from there is refused.
    if (running_ || thread_.get_id() == std::this_thread::get_id()) return false;
    if (thread_.joinable()) {  // stopped from inside its own callback earlier
        // The old loop needs the mutex to see stopping_ and return; joining with it held would
        // deadlock.
        lock.unlock();
        thread_.join();
        lock.lock();
    }
    callback_ = std::move(callback);
    periodMs_ = periodMs;
    running_ = true;
    stopping_ = false;
    thread_ = std::thread([this] { Loop(); });
    return true;
}

void RealPeriodicTimer::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        running_ = false;
    }
    wake_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool RealPeriodicTimer::Running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void RealPeriodicTimer::Loop() {
    const auto period = std::chrono::milliseconds(periodMs_);
    auto next = SteadyClock::now() + period;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (wake_.wait_until(lock, next, [this] { return stopping_; })) return;
        // The callback runs unlocked, so it may itself call Stop or Running.
        lock.unlock();
        callback_();
        lock.lock();
        next += period;
        auto now = SteadyClock::now();
        // With a period of 10 and the next call due at 20, time 28 keeps 20 and calls at once,
        // while time 35 moves it to 45.
        if (now > next + period) next = now + period;
    }
}

}  // namespace platform::common
