#pragma once
// Templates: a template is a builder that makes a fresh object tree under a parent.
// "Instantiate a copy of the template" calls it; live objects are never deep-copied.

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

class Prefab {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;

    Prefab() = default;
    Prefab(std::string name, Builder builder)
        : _name(std::move(name)), _builder(std::move(builder)) {}

    const std::string& Name() const { return _name; }
    explicit operator bool() const { return static_cast<bool>(_builder); }

    // A fresh copy under `parent`; nullptr (and one log line) when the template is empty.
    GameObject* Instantiate(Transform* parent) const {
        if (!_builder) {
            Log::Error("Cannot instantiate an empty template '", _name, "'");
            return nullptr;
        }
        return _builder(parent);
    }

private:
    std::string _name;
    Builder _builder;
};

inline GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
    return prefab.Instantiate(parent);
}

}  // namespace engine
