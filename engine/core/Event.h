#pragma once
// A typed multicast event. The list of callbacks starts with one empty callback, so a raise
// never finds it empty. A raise walks the list as it was when the raise began: a change made
// during a raise (by a callback, or by another thread) goes to a copy, and affects the next
// raise only. A change while no raise holds the list is made in place, so n subscriptions cost
// n steps, not n² (a copy per subscription made opening a list of 20,000 buttons take 20 s); a
// removed callback is only marked, and the marked ones are dropped once they are half the
// list. An exception from a callback ends the raise and reaches the raiser.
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
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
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

    Event() : _list(std::make_shared<List>(List{Entry{nullptr, Key{}, 0, false, true}})) {}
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
        std::shared_ptr<const List> list;
        {
            const std::lock_guard lock(_mutex);
            list = _list;
        }
        for (const Entry& e : *list) {
            if (!e.Initial && !e.Removed) (*e.Fn)(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    // Identities with a live subscription (what the index keeps).
    size_t IdentityCount() const {
        const std::lock_guard lock(_mutex);
        return _keyed.size();
    }

    // Callbacks in the list, the initial empty one included.
    size_t Count() const {
        const std::lock_guard lock(_mutex);
        return _list->size() - _removed;
    }

private:
    // Shared, so that a new list copies pointers, not the callbacks (a bound member function
    // does not fit std::function's inline buffer: copying one allocates).
    using SharedFunction = std::shared_ptr<const Function>;
    struct Entry {
        SharedFunction Fn;
        Key Id;
        uint64_t Serial = 0;  // order of subscription; a connection removes its callback by this
        bool Keyed = false;   // subscribed by identity: Unsubscribe removes it
        bool Initial = false;
        bool Removed = false;  // unsubscribed; dropped from the list later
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

    // What a change lets go of, released after the lock: a callback's destruction may end
    // connections of this very event.
    struct Retired {
        std::shared_ptr<List> Old;
        SharedFunction Callback;
    };

    // The list to change, with the lock held: the event's own, or a copy of its callbacks when a
    // raise is walking it.
    List& Writable(Retired& retired) {
        if (_list.use_count() > 1) {
            auto copy = std::make_shared<List>();
            copy->reserve(_list->size() - _removed + 1);
            for (const Entry& e : *_list) {
                if (!e.Removed) copy->push_back(e);
            }
            retired.Old = std::exchange(_list, std::move(copy));
            _removed = 0;
        } else {
            // The last raise let the list go (a release); what it read happens before this.
            std::atomic_thread_fence(std::memory_order_acquire);
        }
        return *_list;
    }

    uint64_t Add(Entry entry) {
        Retired retired;
        const std::lock_guard lock(_mutex);
        const uint64_t serial = _nextSerial++;
        entry.Serial = serial;
        if (entry.Keyed) _keyed[entry.Id].push_back(serial);
        Writable(retired).push_back(std::move(entry));
        return serial;
    }

    // Marks one entry of `list` (from Writable) removed, and drops the marked ones once they are
    // half the list.
    void MarkRemoved(List& list, typename List::iterator it, Retired& retired) {
        it->Removed = true;
        retired.Callback = std::move(it->Fn);
        ++_removed;
        // Those at the end go at once, so that removing the newest first stays linear.
        while (list.back().Removed) {
            list.pop_back();
            --_removed;
        }
        if (_removed * 2 > list.size()) {
            std::erase_if(list, [](const Entry& e) { return e.Removed; });
            _removed = 0;
        }
    }

    // The newest callback subscribed by `key`.
    void Remove(const Key& key) {
        Retired retired;
        const std::lock_guard lock(_mutex);
        const auto keyed = _keyed.find(key);
        if (keyed == _keyed.end()) return;
        const uint64_t serial = keyed->second.back();
        keyed->second.pop_back();
        if (keyed->second.empty()) _keyed.erase(keyed);
        RemoveLocked(serial, retired, false);
    }

    void RemoveSerial(uint64_t serial) {
        Retired retired;
        const std::lock_guard lock(_mutex);
        RemoveLocked(serial, retired, true);
    }

    // The callback of subscription `serial`, with the lock held: the list is in order of serials.
    // Ended by its connection (`forgetKey`), a subscription made with an identity also leaves
    // the index of identities, which would otherwise keep one serial per ended connection.
    void RemoveLocked(uint64_t serial, Retired& retired, bool forgetKey) {
        List& list = Writable(retired);
        const auto it =
            std::lower_bound(list.begin(), list.end(), serial,
                             [](const Entry& e, uint64_t wanted) { return e.Serial < wanted; });
        if (it == list.end() || it->Serial != serial || it->Removed) return;
        if (forgetKey && it->Keyed) {
            const auto keyed = _keyed.find(it->Id);
            if (keyed != _keyed.end()) {
                std::vector<uint64_t>& serials = keyed->second;
                const auto at = std::find(serials.rbegin(), serials.rend(), serial);
                if (at != serials.rend()) serials.erase(std::next(at).base());
                if (serials.empty()) _keyed.erase(keyed);
            }
        }
        MarkRemoved(list, it, retired);
    }

    struct KeyHash {
        size_t operator()(const Key& k) const {
            const std::string_view operation(reinterpret_cast<const char*>(k.Operation.data()),
                                             k.Operation.size());
            return std::hash<const void*>()(k.Target) ^
                   (std::hash<std::string_view>()(operation) << 1);
        }
    };

    // Once the event is gone, ending the connection does nothing.
    Connection Track(Entry entry) {
        const uint64_t serial = Add(std::move(entry));
        return Connection(_alive, this, serial, [](void* event, uint64_t id) {
            static_cast<Event*>(event)->RemoveSerial(id);
        });
    }

    mutable std::mutex _mutex;
    // Guarded by _mutex. A raise holds a reference to the list while it walks it.
    std::shared_ptr<List> _list;
    size_t _removed = 0;  // entries of *_list marked Removed
    // By identity, the serials of its live subscriptions, oldest first.
    std::unordered_map<Key, std::vector<uint64_t>, KeyHash> _keyed;
    uint64_t _nextSerial = 1;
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
