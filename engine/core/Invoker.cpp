#include "engine/core/Invoker.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

void Invoker::Schedule(Component* owner, CallKey key, std::function<void()> run, float delay,
                       float repeatRate) {
    Call call;
    call.Owner = owner;
    call.OwnerKey = owner;
    call.Key = key;
    call.Run = std::move(run);
    call.DueAt = Time::GameTime() + std::max(0.0f, delay);
    call.RepeatRate = repeatRate;
    call.ScheduledFrame = Time::FrameCount();
    call.Order = _nextOrder++;
    _calls.push_back(std::move(call));
}

void Invoker::Cancel(const Component* owner, CallKey key) {
    for (auto& c : _calls) {
        if (c.OwnerKey == owner && c.Key == key) c.Cancelled = true;
    }
}

void Invoker::CancelAll(const Component* owner) {
    for (auto& c : _calls) {
        if (c.OwnerKey == owner) c.Cancelled = true;
    }
}

bool Invoker::IsPending(const Component* owner, CallKey key) const {
    return std::any_of(_calls.begin(), _calls.end(), [&](const Call& c) {
        return !c.Cancelled && c.OwnerKey == owner && c.Key == key && c.Owner;
    });
}

bool Invoker::IsPending(const Component* owner) const {
    return std::any_of(_calls.begin(), _calls.end(), [&](const Call& c) {
        return !c.Cancelled && c.OwnerKey == owner && c.Owner;
    });
}

size_t Invoker::PendingCount() const {
    return static_cast<size_t>(
        std::count_if(_calls.begin(), _calls.end(), [](const Call& c) { return !c.Cancelled; }));
}

double Invoker::SecondsUntilDue() const {
    double soonest = std::numeric_limits<double>::infinity();
    const float scale = Time::TimeScale();
    for (const Call& c : _calls) {
        if (c.Cancelled) continue;
        const double left = c.DueAt - Time::GameTime();
        // A call of delay 0 runs on the next frame; others wait while game time stands still.
        if (left <= 0) return 0;
        // Turns game time into real time: 3 seconds left at scale 0.5 are 6 real ones. At scale 0
        // a waiting call adds nothing, so the result can stay infinite.
        if (scale > 0) soonest = std::min(soonest, left / scale);
    }
    return soonest;
}

void Invoker::RunDue() {
    if (_running) return;
    _running = true;
    const double now = Time::GameTime();
    const uint64_t frame = Time::FrameCount();
    // The due calls, earliest first (then in order of scheduling), as a min-heap: a repeating
    // call at a rate shorter than the frame goes back in as often as it falls due again.
    using Due = std::pair<double, uint64_t>;  // due time, scheduling order
    std::vector<Due> due;
    for (const auto& c : _calls) {
        if (!c.Cancelled && c.DueAt <= now && c.ScheduledFrame < frame) {
            due.emplace_back(c.DueAt, c.Order);
        }
    }
    std::make_heap(due.begin(), due.end(), std::greater<>{});

    while (!due.empty()) {
        std::pop_heap(due.begin(), due.end(), std::greater<>{});
        const uint64_t order = due.back().second;
        due.pop_back();
        // Look the call up again: earlier calls may have cancelled or added entries.
        auto it = std::find_if(_calls.begin(), _calls.end(),
                               [&](const Call& c) { return c.Order == order; });
        if (it == _calls.end() || it->Cancelled) continue;
        Component* owner = it->Owner.Get();
        if (!owner) {
            it->Cancelled = true;
            continue;
        }
        // A copy: the call may schedule others, which can move the list it lives in.
        std::function<void()> run;
        if (it->RepeatRate > 0) {
            run = it->Run;
            it->DueAt += it->RepeatRate;
            if (it->DueAt <= now) {
                due.emplace_back(it->DueAt, order);
                std::push_heap(due.begin(), due.end(), std::greater<>{});
            }
        } else {
            run = std::move(it->Run);
            it->Cancelled = true;
        }
        CallGuarded(owner, "scheduled call", run);
    }
    std::erase_if(_calls, [](const Call& c) { return c.Cancelled || !c.Owner; });
    _running = false;
}

}  // namespace engine
