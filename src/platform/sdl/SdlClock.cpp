// Time on SDL. The clock is SDL's own millisecond count from Init, the same clock that stamps
// SDL's events, so a button's time and Ticks() can be compared (the double click). The periodic
// timer is the common real-clock one.
#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/Clock.h"
#include "platform/common/RealClock.h"
#include "platform/sdl/SdlBackend.h"

namespace platform {
namespace {

uint64_t g_ticksBase = 0;

}  // namespace

namespace sdl {
uint64_t TicksBase() { return g_ticksBase; }
void ResetClock() { g_ticksBase = SDL_GetTicks64(); }
}  // namespace sdl

uint32_t Ticks() { return static_cast<uint32_t>(SDL_GetTicks64() - g_ticksBase); }

void SleepUntil(uint32_t deadlineMs) {
    for (;;) {
        const auto left = static_cast<int32_t>(deadlineMs - Ticks());
        if (left <= 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(left));
    }
}

void SleepFor(uint32_t ms) { SleepUntil(Ticks() + ms); }

struct PeriodicTimer::Impl {
    common::RealPeriodicTimer timer;
};

PeriodicTimer::PeriodicTimer() : impl_(std::make_unique<Impl>()) {}
PeriodicTimer::~PeriodicTimer() { impl_->timer.Stop(); }

bool PeriodicTimer::Start(uint32_t periodMs, std::function<void()> callback) {
    return impl_->timer.Start(periodMs, std::move(callback));
}

void PeriodicTimer::Stop() { impl_->timer.Stop(); }
bool PeriodicTimer::Running() const { return impl_->timer.Running(); }

}  // namespace platform
