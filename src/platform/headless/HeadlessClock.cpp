// Virtual time. It moves only when the game sleeps or waits for a blank (or a test advances it),
// so a run is the same every time. Periodic timers still run on threads of their own, as in the
// game, but the thread that moves the clock wakes each timer whose deadline it crosses, with the
// clock standing at that deadline, and waits for its callback to finish.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/headless/HeadlessInternal.h"

namespace platform {
namespace {

struct TimerState {
    uint64_t periodUs = 0;
    uint64_t deadlineUs = 0;
    std::function<void()> callback;
    bool fireRequested = false;
    bool stopping = false;
    std::thread thread;
};

std::atomic<uint64_t> g_nowUs{0};
std::atomic<bool> g_instantBlank{false};
// Never destroyed: a timer in a static object of the game may stop after this file's statics
// would have gone.
struct Shared {
    std::mutex mutex;  // timers and their hand-over
    std::condition_variable changed;
    std::vector<std::shared_ptr<TimerState>> timers;
    std::mutex advanceMutex;  // one thread moves the clock at a time
};
Shared& State() {
    static Shared* shared = new Shared;
    return *shared;
}
thread_local bool t_onTimerThread = false;

void RaiseNow(uint64_t target) {
    uint64_t now = g_nowUs.load();
    while (now < target && !g_nowUs.compare_exchange_weak(now, target)) {
    }
}

void TimerLoop(std::shared_ptr<TimerState> timer) {
    t_onTimerThread = true;
    std::unique_lock lock(State().mutex);
    for (;;) {
        State().changed.wait(lock, [&] { return timer->fireRequested || timer->stopping; });
        if (timer->stopping) break;
        lock.unlock();
        timer->callback();
        lock.lock();
        timer->fireRequested = false;
        State().changed.notify_all();
    }
    timer->fireRequested = false;  // a fire that never started is cancelled
    State().changed.notify_all();
}

std::shared_ptr<TimerState> EarliestDue(uint64_t target) {
    std::shared_ptr<TimerState> due;
    for (const auto& timer : State().timers) {
        if (timer->deadlineUs <= target && (!due || timer->deadlineUs < due->deadlineUs)) due = timer;
    }
    return due;
}

}  // namespace

namespace headless {
namespace detail {

void AdvanceToMicros(uint64_t targetMicros) {
    if (t_onTimerThread) {  // a callback that sleeps cannot wait for timers (its own included)
        RaiseNow(targetMicros);
        return;
    }
    std::lock_guard advancing(State().advanceMutex);
    std::unique_lock lock(State().mutex);
    while (std::shared_ptr<TimerState> due = EarliestDue(targetMicros)) {
        RaiseNow(due->deadlineUs);
        due->fireRequested = true;
        State().changed.notify_all();
        State().changed.wait(lock, [&] { return !due->fireRequested; });
        due->deadlineUs += due->periodUs;
    }
    RaiseNow(targetMicros);
}

uint64_t NextVerticalBlankMicros(uint64_t micros) {
    uint64_t k = micros * 60 / 1000000 + 1;
    return (k * 1000000 + 59) / 60;
}

bool InstantVerticalBlank() { return g_instantBlank.load(); }

void ResetClock() {
    std::lock_guard advancing(State().advanceMutex);
    std::lock_guard lock(State().mutex);
    g_nowUs.store(0);
    g_instantBlank.store(false);
    for (const auto& timer : State().timers) timer->deadlineUs = timer->periodUs;
}

}  // namespace detail

uint32_t NowMs() { return static_cast<uint32_t>(g_nowUs.load() / 1000); }
uint64_t NowMicros() { return g_nowUs.load(); }
void Advance(uint32_t ms) { detail::AdvanceToMicros(g_nowUs.load() + uint64_t{ms} * 1000); }

void AdvanceMicros(uint64_t micros) { detail::AdvanceToMicros(g_nowUs.load() + micros); }
void SetInstantVerticalBlank(bool instant) { g_instantBlank.store(instant); }

void AdvanceVerticalBlanks(int count) {
    for (int i = 0; i < count; ++i) detail::AdvanceToMicros(detail::NextVerticalBlankMicros(g_nowUs.load()));
}

}  // namespace headless

uint32_t Ticks() { return headless::NowMs(); }

void SleepUntil(uint32_t deadlineMs) {
    int32_t left = static_cast<int32_t>(deadlineMs - Ticks());
    if (left <= 0) return;
    headless::detail::AdvanceToMicros((g_nowUs.load() / 1000 + static_cast<uint64_t>(left)) * 1000);
}

void SleepFor(uint32_t ms) { headless::Advance(ms); }

struct PeriodicTimer::Impl {
    std::shared_ptr<TimerState> state;
};

PeriodicTimer::PeriodicTimer() : impl_(std::make_unique<Impl>()) {}

PeriodicTimer::~PeriodicTimer() { Stop(); }

bool PeriodicTimer::Start(uint32_t periodMs, std::function<void()> callback) {
    if (periodMs == 0 || !callback || Running()) return false;
    auto timer = std::make_shared<TimerState>();
    timer->periodUs = uint64_t{periodMs} * 1000;
    timer->callback = std::move(callback);
    std::lock_guard lock(State().mutex);
    timer->deadlineUs = g_nowUs.load() + timer->periodUs;
    timer->thread = std::thread(TimerLoop, timer);
    State().timers.push_back(timer);
    impl_->state = timer;
    return true;
}

void PeriodicTimer::Stop() {
    std::shared_ptr<TimerState> timer = impl_->state;
    if (!timer) return;
    {
        std::lock_guard lock(State().mutex);
        timer->stopping = true;
        State().timers.erase(std::remove(State().timers.begin(), State().timers.end(), timer), State().timers.end());
    }
    State().changed.notify_all();
    if (timer->thread.get_id() == std::this_thread::get_id()) {
        timer->thread.detach();  // stopped from its own callback: it ends when the callback returns
    } else if (timer->thread.joinable()) {
        timer->thread.join();
    }
    impl_->state.reset();
}

bool PeriodicTimer::Running() const {
    std::lock_guard lock(State().mutex);
    return impl_->state && !impl_->state->stopping;
}

}  // namespace platform
