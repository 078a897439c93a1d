#pragma once
// Time: a millisecond clock, waits that sleep, and the one periodic timer thread.
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Milliseconds since the platform started; wraps after 49 days like the game's own clock.
uint32_t Ticks();
// Sleeps until Ticks() reaches the deadline (compared with wrap-around). Never spins a core.
void SleepUntil(uint32_t deadlineMs);
void SleepFor(uint32_t ms);

// Calls a function every period on a thread of its own. Stop returns only when no callback is
// running and none can start.
class PeriodicTimer {
public:
    PeriodicTimer();
    ~PeriodicTimer();
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

    bool Start(uint32_t periodMs, std::function<void()> callback);
    void Stop();
    bool Running() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
