#pragma once
// A typed multicast event. The list of callbacks starts with one empty callback, so a raise
// never finds it empty. Subscribing and unsubscribing swap in a new immutable list with a
// compare-and-swap (retried), so a raise always walks the list it started with: a change
// made during a raise affects the next raise only. An exception from a callback ends the
// raise and reaches the raiser.
//
// Components connect: `Connect` hands back a Connection that removes the callback when it is
// reset or destroyed. Subscribe / Unsubscribe by (object, operation) stay for callers that
// manage both halves themselves. An event that belongs to a class is declared as an
// OwnedEvent: everyone may subscribe to it, only the owner may raise it.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Connection.h"

namespace engine {

template <typename... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    // Identity of a callback: the object and the operation it calls.
    struct Key {
        const void* Target = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> Operation{};
        bool operator==(const Key&) const = default;
    };

    Event() : _list(std::make_shared<const List>(List{Entry{nullptr, Key{}, 0, false, true}})) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // ---- scoped subscriptions ----
    template <typename T>
    [[nodiscard]] Connection Connect(T* target, void (T::*method)(Args...)) {
        return Track(Entry{Bind(target, method), MakeKey(target, method), 0, true, false});
    }
    [[nodiscard]] Connection Connect(Function function) {
        return Track(Entry{Share(std::move(function)), Key{}, 0, false, false});
    }

    // ---- by identity ----
    template <typename T>
    void Subscribe(T* target, void (T::*method)(Args...)) {
        Add(Entry{Bind(target, method), MakeKey(target, method), 0, true, false});
    }
    template <typename T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) {
        Remove(MakeKey(target, method));
    }
    void Subscribe(void (*function)(Args...)) {
        Add(Entry{Share(function), MakeKey(nullptr, function), 0, true, false});
    }
    void Unsubscribe(void (*function)(Args...)) { Remove(MakeKey(nullptr, function)); }
    // Any callable; identified by `owner` alone, so an owner unsubscribes its last one.
    void Subscribe(const void* owner, Function function) {
        Add(Entry{Share(std::move(function)), Key{owner, {}}, 0, true, false});
    }
    void Unsubscribe(const void* owner) { Remove(Key{owner, {}}); }

    // Calls every callback of the current list, in order of subscription.
    void Raise(Args... args) const {
        const std::shared_ptr<const List> list = std::atomic_load(&_list);
        for (const Entry& e : *list) {
            if (!e.Initial) (*e.Fn)(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    // Callbacks in the list, the initial empty one included.
    size_t Count() const { return std::atomic_load(&_list)->size(); }

private:
    // Shared, so that a new list copies pointers, not the callbacks (a bound member function
    // does not fit std::function's inline buffer: copying one allocates).
    using SharedFunction = std::shared_ptr<const Function>;
    struct Entry {
        SharedFunction Fn;
        Key Id;
        uint64_t Serial = 0;  // set for a connected callback; its connection removes it by this
        bool Keyed = false;   // Unsubscribe by identity may remove it
        bool Initial = false;
    };
    using List = std::vector<Entry>;

    template <typename T>
    static SharedFunction Bind(T* target, void (T::*method)(Args...)) {
        return Share([target, method](Args... a) { (target->*method)(a...); });
    }
    static SharedFunction Share(Function function) {
        return std::make_shared<const Function>(std::move(function));
    }

    template <typename P>
    static Key MakeKey(const void* target, P pointer) {
        static_assert(sizeof(P) <= sizeof(Key::Operation));
        Key k;
        k.Target = target;
        std::memcpy(k.Operation.data(), &pointer, sizeof(P));
        return k;
    }

    template <typename Change>
    void Swap(Change change) {
        std::shared_ptr<const List> current = std::atomic_load(&_list);
        for (;;) {
            auto next = std::make_shared<const List>(change(*current));
            if (std::atomic_compare_exchange_weak(&_list, &current, next)) return;
        }
    }

    void Add(Entry entry) {
        Swap([&](const List& old) {
            List next = old;
            next.push_back(entry);
            return next;
        });
    }

    template <typename Match>
    void RemoveLast(Match match) {
        Swap([&](const List& old) {
            List next = old;
            auto it = std::find_if(next.rbegin(), next.rend(),
                                   [&](const Entry& e) { return !e.Initial && match(e); });
            if (it != next.rend()) next.erase(std::next(it).base());
            return next;
        });
    }

    void Remove(const Key& key) {
        RemoveLast([&](const Entry& e) { return e.Keyed && e.Id == key; });
    }

    // Once the event is gone, ending the connection does nothing.
    Connection Track(Entry entry) {
        const uint64_t serial = _nextSerial.fetch_add(1);
        entry.Serial = serial;
        Add(std::move(entry));
        return Connection(_alive, this, serial, [](void* event, uint64_t id) {
            static_cast<Event*>(event)->RemoveLast([id](const Entry& e) { return e.Serial == id; });
        });
    }

    // Read and swapped only through the atomic free functions for shared_ptr, which every
    // standard library has (std::atomic<std::shared_ptr> is missing from older libc++).
    std::shared_ptr<const List> _list;
    std::atomic<uint64_t> _nextSerial{1};
    const std::shared_ptr<const void> _alive = std::make_shared<char>();
};

// What others may do with an event they do not own: subscribe in any form, never raise.
template <typename... Args>
class EventSink {
public:
    using Function = typename Event<Args...>::Function;

    explicit EventSink(Event<Args...>& event) : _event(&event) {}

    template <typename T>
    [[nodiscard]] Connection Connect(T* target, void (T::*method)(Args...)) const {
        return _event->Connect(target, method);
    }
    [[nodiscard]] Connection Connect(Function function) const {
        return _event->Connect(std::move(function));
    }

    template <typename T>
    void Subscribe(T* target, void (T::*method)(Args...)) const {
        _event->Subscribe(target, method);
    }
    template <typename T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) const {
        _event->Unsubscribe(target, method);
    }
    void Subscribe(void (*function)(Args...)) const { _event->Subscribe(function); }
    void Unsubscribe(void (*function)(Args...)) const { _event->Unsubscribe(function); }
    void Subscribe(const void* owner, Function function) const {
        _event->Subscribe(owner, std::move(function));
    }
    void Unsubscribe(const void* owner) const { _event->Unsubscribe(owner); }

    size_t Count() const { return _event->Count(); }

private:
    Event<Args...>* _event;
};

// An event that `Owner` raises and everyone else may only subscribe to.
template <typename Owner, typename... Args>
class OwnedEvent : public EventSink<Args...> {
public:
    OwnedEvent() : EventSink<Args...>(_event) {}
    OwnedEvent(const OwnedEvent&) = delete;
    OwnedEvent& operator=(const OwnedEvent&) = delete;

private:
    friend Owner;
    void Raise(Args... args) const { _event.Raise(args...); }

    Event<Args...> _event;
};

}  // namespace engine
