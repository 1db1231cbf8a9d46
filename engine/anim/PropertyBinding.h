#pragma once
// One animated value found on its object: a clip's (path, property) resolved once against the
// object the clip plays on, then written with a float each time the clip is sampled.

#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/AnimatedProperty.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Component;

class PropertyBinding {
public:
    // Finds the object at `path` below `root` ("" is `root` itself) and the component that
    // holds `property`. Empty, with the reason in `whyNot`, when either is missing.
    static std::optional<PropertyBinding> Resolve(GameObject* root, std::string_view path,
                                                  AnimatedProperty property, std::string& whyNot);

    // Writes the value; nothing when the object or component has been destroyed since.
    void Apply(float value) const;
    AnimatedProperty Property() const { return _property; }
    GameObject* Target() const { return _object.Get(); }

private:
    PropertyBinding(AnimatedProperty property, GameObject* object, Component* component);

    AnimatedProperty _property;
    Ref<GameObject> _object;
    Ref<Component> _component;  // the transform, graphic or canvas group written to
};

}  // namespace engine
