#pragma once
// Scheduled calls of components' named operations, run after a delay of game time.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;

class Invoker {
public:
    void Schedule(Component* owner, std::string_view operation, float delay, float repeatRate);
    void Cancel(const Component* owner, std::string_view operation);
    void CancelAll(const Component* owner);
    bool IsPending(const Component* owner, std::string_view operation) const;
    bool IsPending(const Component* owner) const;
    // Runs every call that is due, earliest first; calls scheduled now wait for a later frame.
    void RunDue();
    size_t PendingCount() const;
    // Real seconds until the earliest call is due; infinity when none is pending.
    double SecondsUntilDue() const;

private:
    struct Call {
        Ref<Component> Owner;
        const Component* OwnerKey = nullptr;
        std::string Operation;
        double DueAt = 0;
        float RepeatRate = -1;
        uint64_t ScheduledFrame = 0;
        uint64_t Order = 0;
        bool Cancelled = false;
    };
    std::vector<Call> _calls;
    uint64_t _nextOrder = 0;
    bool _running = false;
};

}  // namespace engine
