#pragma once
// Finds the component that handles an event on an object or its parents, and calls it.

#include <functional>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace engine {

class ExecuteEvents {
public:
    // The component as interface T, or nullptr. Whether a component has T depends on its type
    // alone, so each type is asked once; the cast itself is made only for the types that have
    // it (a cast that fails is the costly kind, and most components along a path fail it).
    template <typename T>
    static T* As(Component* c) {
        static std::unordered_map<const std::type_info*, bool> hasInterface;
        const std::type_info* type = &typeid(*c);
        auto it = hasInterface.find(type);
        if (it == hasInterface.end()) {
            it = hasInterface.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
        }
        return it->second ? dynamic_cast<T*>(c) : nullptr;
    }

    // The first active and enabled component with interface T on the object itself.
    template <typename T>
    static T* HandlerOn(const GameObject* go) {
        if (!go || !go->ActiveInHierarchy()) return nullptr;
        for (const auto& c : go->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (T* t = As<T>(c.get())) return t;
        }
        return nullptr;
    }

    // The nearest object, from `go` up through its parents, with a handler of interface T.
    template <typename T>
    static GameObject* HandlerObject(GameObject* go) {
        for (GameObject* at = go; at; at = at->GetParent()) {
            if (HandlerOn<T>(at)) return at;
        }
        return nullptr;
    }

    // Calls `f` on every handler of interface T on the object; false when there is none.
    // Handlers may deactivate or destroy things: the list is taken first, each entry is
    // checked again before its call.
    template <typename T>
    static bool Execute(GameObject* go, const std::function<void(T&)>& f) {
        if (!go || !go->ActiveInHierarchy()) return false;
        std::vector<Ref<Component>> targets;
        for (const auto& c : go->Components()) {
            if (c->IsActiveAndEnabled() && As<T>(c.get())) targets.emplace_back(c.get());
        }
        for (auto& ref : targets) {
            Component* c = ref.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            CallGuarded(c, "UI event", [&] { f(*dynamic_cast<T*>(c)); });
        }
        return !targets.empty();
    }

    // Execute on the nearest handler up the hierarchy; returns the object that handled it.
    template <typename T>
    static GameObject* ExecuteHierarchy(GameObject* go, const std::function<void(T&)>& f) {
        GameObject* target = HandlerObject<T>(go);
        if (target) Execute<T>(target, f);
        return target;
    }
};

}  // namespace engine
