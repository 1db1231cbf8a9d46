#pragma once
// A typed multicast event. The list of callbacks starts with one empty callback, so a raise
// never finds it empty. Subscribing and unsubscribing swap in a new immutable list with a
// compare-and-swap (retried), so a raise always walks the list it started with: a change
// made during a raise affects the next raise only. An exception from a callback ends the
// raise and reaches the raiser.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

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

    Event() : _list(std::make_shared<const List>(List{Entry{Function{}, Key{}, true}})) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <typename T>
    void Subscribe(T* target, void (T::*method)(Args...)) {
        Add(Entry{[target, method](Args... a) { (target->*method)(a...); }, MakeKey(target, method),
                  false});
    }
    template <typename T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) {
        Remove(MakeKey(target, method));
    }
    void Subscribe(void (*function)(Args...)) {
        Add(Entry{function, MakeKey(nullptr, function), false});
    }
    void Unsubscribe(void (*function)(Args...)) { Remove(MakeKey(nullptr, function)); }
    // Any callable; identified by `owner` alone, so an owner unsubscribes its last one.
    void Subscribe(const void* owner, Function function) {
        Add(Entry{std::move(function), Key{owner, {}}, false});
    }
    void Unsubscribe(const void* owner) { Remove(Key{owner, {}}); }

    // Calls every callback of the current list, in order of subscription.
    void Raise(Args... args) const {
        const std::shared_ptr<const List> list = _list.load();
        for (const Entry& e : *list) {
            if (!e.Initial) e.Fn(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    // Callbacks in the list, the initial empty one included.
    size_t Count() const { return _list.load()->size(); }

private:
    struct Entry {
        Function Fn;
        Key Id;
        bool Initial = false;
    };
    using List = std::vector<Entry>;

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
        std::shared_ptr<const List> current = _list.load();
        for (;;) {
            auto next = std::make_shared<const List>(change(*current));
            if (_list.compare_exchange_weak(current, next)) return;
        }
    }

    void Add(Entry entry) {
        Swap([&](const List& old) {
            List next = old;
            next.push_back(entry);
            return next;
        });
    }

    void Remove(const Key& key) {
        Swap([&](const List& old) {
            List next = old;
            auto it = std::find_if(next.rbegin(), next.rend(),
                                   [&](const Entry& e) { return !e.Initial && e.Id == key; });
            if (it != next.rend()) next.erase(std::next(it).base());
            return next;
        });
    }

    mutable std::atomic<std::shared_ptr<const List>> _list;
};

}  // namespace engine
