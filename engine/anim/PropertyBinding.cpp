/*
 * Turns property names into enum values, finds the object and component that hold a property, and
 * later writes floats to them. HolderOf links the two halves: Resolve uses it to choose which
 * component to look up, and Apply uses it to choose the matching static_cast, so both must treat a
 * property's holder alike. Apply sets one part of a vector or colour by reading the whole value,
 * replacing that part and setting it back.
 */
#include "engine/anim/PropertyBinding.h"

#include <array>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Read in both directions, and the first match wins: ALPHA and COLOR_A both parse to ColorA, which
// ToString turns back into COLOR_A's name. Fewer rows than the stated size would still compile and
// leave rows with an empty name.
constexpr std::array<std::pair<std::string_view, AnimatedProperty>, 15> NAMES{{
    {property::ANCHORED_POSITION_X, AnimatedProperty::AnchoredPositionX},
    {property::ANCHORED_POSITION_Y, AnimatedProperty::AnchoredPositionY},
    {property::LOCAL_POSITION_X, AnimatedProperty::LocalPositionX},
    {property::LOCAL_POSITION_Y, AnimatedProperty::LocalPositionY},
    {property::LOCAL_SCALE_X, AnimatedProperty::LocalScaleX},
    {property::LOCAL_SCALE_Y, AnimatedProperty::LocalScaleY},
    {property::LOCAL_SCALE_Z, AnimatedProperty::LocalScaleZ},
    {property::LOCAL_EULER_Z, AnimatedProperty::LocalEulerZ},
    {property::COLOR_R, AnimatedProperty::ColorR},
    {property::COLOR_G, AnimatedProperty::ColorG},
    {property::COLOR_B, AnimatedProperty::ColorB},
    {property::COLOR_A, AnimatedProperty::ColorA},
    {property::ALPHA, AnimatedProperty::ColorA},
    {property::GROUP_ALPHA, AnimatedProperty::GroupAlpha},
    {property::ACTIVE, AnimatedProperty::Active},
}};

// Object stands for the GameObject itself, which needs no component.
enum class Holder { Transform, RectTransform, Graphic, CanvasGroup, Object };

// Local positions, scales and the Z angle take the default. A new property without a case here
// would too, and unless Apply also handled it, the scale would be written back unchanged.
Holder HolderOf(AnimatedProperty p) {
    switch (p) {
        case AnimatedProperty::AnchoredPositionX:
        case AnimatedProperty::AnchoredPositionY: return Holder::RectTransform;
        case AnimatedProperty::ColorR:
        case AnimatedProperty::ColorG:
        case AnimatedProperty::ColorB:
        case AnimatedProperty::ColorA: return Holder::Graphic;
        case AnimatedProperty::GroupAlpha: return Holder::CanvasGroup;
        case AnimatedProperty::Active: return Holder::Object;
        default: return Holder::Transform;
    }
}

// Changes its own copy of the colour. Alpha is the default branch, so a property that is not a
// colour channel would overwrite alpha.
Color WithChannel(Color c, AnimatedProperty p, float v) {
    switch (p) {
        case AnimatedProperty::ColorR: c.r = v; break;
        case AnimatedProperty::ColorG: c.g = v; break;
        case AnimatedProperty::ColorB: c.b = v; break;
        default: c.a = v; break;
    }
    return c;
}

}  // namespace

// The name must match a row exactly, including case.
std::optional<AnimatedProperty> ParseAnimatedProperty(std::string_view name) {
    for (const auto& [n, p] : NAMES) {
        if (n == name) return p;
    }
    return std::nullopt;
}

std::string_view ToString(AnimatedProperty property) {
    for (const auto& [n, p] : NAMES) {
        if (p == property) return n;
    }
    return "?";
}

PropertyBinding::PropertyBinding(AnimatedProperty property, GameObject* object,
                                 Component* component)
    : _property(property), _object(object), _component(component) {}

// `root` must not be null when `path` is not empty, since the search starts from it. `whyNot` is
// written only on failure.
std::optional<PropertyBinding> PropertyBinding::Resolve(GameObject* root, std::string_view path,
                                                        AnimatedProperty property,
                                                        std::string& whyNot) {
    GameObject* object = path.empty() ? root : root->Find(path);
    if (!object) {
        whyNot = "no object '" + std::string(path) + "'";
        return std::nullopt;
    }
    Component* component = nullptr;
    switch (HolderOf(property)) {
        case Holder::Transform: component = object->GetTransform(); break;
        case Holder::RectTransform:
            // An object may have a plain Transform; this check is what lets Apply use a
            // static_cast later.
            component = dynamic_cast<RectTransform*>(object->GetTransform());
            if (!component) whyNot = "no RectTransform";
            break;
        case Holder::Graphic:
            component = object->GetComponent<Graphic>();
            if (!component) whyNot = "no Graphic";
            break;
        case Holder::CanvasGroup:
            component = object->GetComponent<CanvasGroup>();
            if (!component) whyNot = "no CanvasGroup";
            break;
        case Holder::Object: break;
    }
    // For Active a null component is expected. Otherwise the reason gets its place added, as in
    // "no Graphic on 'Card/Face'".
    if (!component && HolderOf(property) != Holder::Object) {
        whyNot += " on '" + object->GetPath() + "'";
        return std::nullopt;
    }
    return PropertyBinding(property, object, component);
}

void PropertyBinding::Apply(float value) const {
    GameObject* object = _object.Get();
    if (!object) return;
    if (_property == AnimatedProperty::Active) {
        // A curve gives floats, so the switch is at the middle: 0.6 activates the object, exactly
        // 0.5 deactivates it. This returns before the component check because Active is bound
        // without one.
        object->SetActive(value > 0.5f);
        return;
    }
    Component* component = _component.Get();
    if (!component) return;
    switch (HolderOf(_property)) {
        case Holder::RectTransform: {
            auto* rt = static_cast<RectTransform*>(component);
            // Read afresh on each write so the other axis keeps its current value: at (10, 20),
            // writing 50 to X gives (50, 20). Two curves can therefore drive X and Y separately.
            Vector2 p = rt->AnchoredPosition();
            (_property == AnimatedProperty::AnchoredPositionX ? p.x : p.y) = value;
            rt->SetAnchoredPosition(p);
            break;
        }
        case Holder::Graphic: {
            auto* g = static_cast<Graphic*>(component);
            // The current colour is the base, so separate curves for red and alpha do not undo
            // each other.
            g->SetColor(WithChannel(g->GetColor(), _property, value));
            break;
        }
        case Holder::CanvasGroup: static_cast<CanvasGroup*>(component)->SetAlpha(value); break;
        case Holder::Transform: {
            auto* t = static_cast<Transform*>(component);
            switch (_property) {
                case AnimatedProperty::LocalPositionX:
                case AnimatedProperty::LocalPositionY: {
                    Vector3 p = t->LocalPosition();
                    (_property == AnimatedProperty::LocalPositionX ? p.x : p.y) = value;
                    t->SetLocalPosition(p);
                    break;
                }
                case AnimatedProperty::LocalEulerZ: {
                    Vector3 e = t->LocalEulerAngles();
                    e.z = value;
                    t->SetLocalEulerAngles(e);
                    break;
                }
                // The three scale axes end up here, and one of the tests matches: writing 0.5 to Y
                // turns (1, 1, 1) into (1, 0.5, 1).
                default: {
                    Vector3 s = t->LocalScale();
                    if (_property == AnimatedProperty::LocalScaleX) s.x = value;
                    if (_property == AnimatedProperty::LocalScaleY) s.y = value;
                    if (_property == AnimatedProperty::LocalScaleZ) s.z = value;
                    t->SetLocalScale(s);
                    break;
                }
            }
            break;
        }
        // Not reached, since Active returned above; it completes the switch over the holders.
        case Holder::Object: break;
    }
}

}  // namespace engine
