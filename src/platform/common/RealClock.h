#pragma once
// The real-time clock and periodic timer for the SDL backend. The headless backend has its own
// virtual-time versions (headless/HeadlessClock.cpp), so PeriodicTimer is defined once per
// backend; the SDL backend defines it by wrapping RealPeriodicTimer:
//
//   struct platform::PeriodicTimer::Impl { common::RealPeriodicTimer timer; };
//   PeriodicTimer::PeriodicTimer() : impl_(std::make_unique<Impl>()) {}
//   PeriodicTimer::~PeriodicTimer() { impl_->timer.Stop(); }
//   bool PeriodicTimer::Start(uint32_t p, std::function<void()> f) { return impl_->timer.Start(p, std::move(f)); }
//   void PeriodicTimer::Stop() { impl_->timer.Stop(); }
//   bool PeriodicTimer::Running() const { return impl_->timer.Running(); }
//
// and Ticks/SleepUntil/SleepFor as RealTicks/RealSleepUntil/RealSleepFor.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::common {

// Milliseconds of a monotonic clock since the first call (wraps after 49 days).
uint32_t RealTicks();
// Sleeps (never spins) until RealTicks() reaches the deadline, compared with wrap-around.
void RealSleepUntil(uint32_t deadlineMs);
void RealSleepFor(uint32_t ms);

// Calls a function every period on a thread of its own, on a fixed timeline (a late call does
// not shift the later ones; when more than a whole period is lost, the missed calls are dropped
// rather than run back to back).
class RealPeriodicTimer {
public:
    RealPeriodicTimer() = default;
    ~RealPeriodicTimer();
    RealPeriodicTimer(const RealPeriodicTimer&) = delete;
    RealPeriodicTimer& operator=(const RealPeriodicTimer&) = delete;

    // False when already running, or for a zero period or an empty callback.
    bool Start(uint32_t periodMs, std::function<void()> callback);
    // Returns when no callback runs and none can start. Called from inside the callback, it
    // only stops further calls; the thread is joined by the next Stop, Start or the destructor.
    void Stop();
    bool Running() const;

private:
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    std::function<void()> callback_;
    uint32_t periodMs_ = 0;
    bool running_ = false;
    bool stopping_ = false;
};

}  // namespace platform::common
