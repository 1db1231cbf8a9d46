#pragma once
// Scheduled calls of components' own methods, run after a delay of game time.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;

// Which method a scheduled call runs: the method's class and the method itself, compared as
// values, so that a call can be cancelled or asked about by naming the same method again.
class CallKey {
public:
    CallKey() = default;
    template <typename T>
    static CallKey Of(void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(Method), "a method pointer this wide");
        CallKey key;
        key._class = &ClassTag<T>;
        std::memcpy(key._method.data(), &method, sizeof(method));
        return key;
    }
    bool operator==(const CallKey&) const = default;

private:
    using Method = std::array<unsigned char, 2 * sizeof(void*)>;
    template <typename T>
    static inline const char ClassTag = 0;  // one address per class

    const void* _class = nullptr;
    Method _method{};
};

class Invoker {
public:
    void Schedule(Component* owner, CallKey key, std::function<void()> run, float delay,
                  float repeatRate);
    void Cancel(const Component* owner, CallKey key);
    void CancelAll(const Component* owner);
    bool IsPending(const Component* owner, CallKey key) const;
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
        CallKey Key;
        std::function<void()> Run;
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
