#include "engine/core/Invoker.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

void Invoker::Schedule(Component* owner, std::string_view operation, float delay,
                       float repeatRate) {
    Call call;
    call.Owner = owner;
    call.OwnerKey = owner;
    call.Operation = std::string(operation);
    call.DueAt = Time::GameTime() + std::max(0.0f, delay);
    call.RepeatRate = repeatRate;
    call.ScheduledFrame = Time::FrameCount();
    call.Order = _nextOrder++;
    _calls.push_back(std::move(call));
}

void Invoker::Cancel(const Component* owner, std::string_view operation) {
    for (auto& c : _calls) {
        if (c.OwnerKey == owner && c.Operation == operation) c.Cancelled = true;
    }
}

void Invoker::CancelAll(const Component* owner) {
    for (auto& c : _calls) {
        if (c.OwnerKey == owner) c.Cancelled = true;
    }
}

bool Invoker::IsPending(const Component* owner, std::string_view operation) const {
    return std::any_of(_calls.begin(), _calls.end(), [&](const Call& c) {
        return !c.Cancelled && c.OwnerKey == owner && c.Operation == operation && c.Owner;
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

void Invoker::RunDue() {
    if (_running) return;
    _running = true;
    const double now = Time::GameTime();
    const uint64_t frame = Time::FrameCount();
    // Pick the due calls in order of due time, then of scheduling.
    std::vector<uint64_t> due;
    std::vector<const Call*> candidates;
    for (const auto& c : _calls) {
        if (!c.Cancelled && c.DueAt <= now && c.ScheduledFrame < frame) candidates.push_back(&c);
    }
    std::sort(candidates.begin(), candidates.end(), [](const Call* a, const Call* b) {
        return a->DueAt != b->DueAt ? a->DueAt < b->DueAt : a->Order < b->Order;
    });
    due.reserve(candidates.size());
    for (const Call* c : candidates) due.push_back(c->Order);

    for (uint64_t order : due) {
        // Look the call up again: earlier calls may have cancelled or added entries.
        auto it = std::find_if(_calls.begin(), _calls.end(),
                               [&](const Call& c) { return c.Order == order; });
        if (it == _calls.end() || it->Cancelled) continue;
        Component* owner = it->Owner.Get();
        const std::string operation = it->Operation;
        if (it->RepeatRate > 0) {
            it->DueAt += it->RepeatRate;
            it->ScheduledFrame = frame;
        } else {
            it->Cancelled = true;
        }
        if (owner) owner->CallOperation(operation);
    }
    std::erase_if(_calls, [](const Call& c) { return c.Cancelled || !c.Owner; });
    _running = false;
}

}  // namespace engine
