#pragma once
// A node of the scene: a name, a transform, ordered children, components and an active flag.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;

enum class Include { ActiveOnly, Inactive };

class GameObject : public Object {
public:
    // Makes an object under `parent` (or at the root of the current scene) with a plain transform.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The same with a transform of type T (for instance a RectTransform).
    template <typename T>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform* GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }
    GameObject* GetParent() const { return _parent; }
    int Layer = 0;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Adds a component; it is created at once when the object is active, else when it first is.
    // Adding a Transform subtype replaces the transform, keeping position, rotation and scale.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // This object and its descendants, depth first.
    template <typename T>
    T* GetComponentInChildren(Include include = Include::ActiveOnly) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(Include include = Include::ActiveOnly) const;
    template <typename T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    size_t ChildCount() const { return _children.size(); }
    GameObject* GetChild(size_t index) const {
        return index < _children.size() ? _children[index].get() : nullptr;
    }
    // A descendant by relative path "Panel/Row/Button".
    GameObject* Find(std::string_view path) const;
    // "Root/Child/Grandchild".
    std::string GetPath() const;

    // Calls the named operation on every component that defines it; false when none does.
    bool SendMessage(std::string_view operation);

    bool IsDestroyRequested() const { return _destroyRequested; }
    bool KeepsAcrossLoads() const { return _dontDestroyOnLoad; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DestroyImmediate(GameObject*);
    friend void DontDestroyOnLoad(GameObject*);
    GameObject(std::string name, Scene* scene);

    void InstallTransform(std::unique_ptr<Transform> transform);
    void AttachComponent(std::unique_ptr<Component> component);
    // Marks the subtree that changes first, then runs the hooks over it (see the .cpp).
    void PropagateActive(bool active);
    void MarkActiveInHierarchy(bool active, std::vector<Ref<GameObject>>& changed);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    bool ParentActiveInHierarchy() const;
    void CollectInChildren(const std::function<void(Component*)>& visit, Include include) const;

    std::string _name;
    Scene* _scene = nullptr;
    GameObject* _parent = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyRequested = false;
    bool _tearingDown = false;  // being destroyed now, further up the stack
    bool _dontDestroyOnLoad = false;
};

// Destroys at the end of the frame: children first, OnDisable then OnDestroy.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys now; for the few places that cannot wait for the end of the frame. Hooks of the
// destruction may destroy more at once; what they destroy is freed when the outermost
// destruction is over, and asking again for an object already on its way out does nothing.
void DestroyImmediate(GameObject* object);
// Moves a root object to the part of the scene that survives LoadScene.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

template <typename T>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, T>);
    GameObject* go = Create(std::move(name), parent);
    go->AddComponent<T>();
    return go;
}

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    if constexpr (std::is_base_of_v<Transform, T>) {
        InstallTransform(std::move(component));
    } else {
        AttachComponent(std::move(component));
    }
    return raw;
}

namespace detail {

// Where a component of each type (by Component::TypeNumber) holds its T, as a byte offset
// from the component: worked out by a cast the first time a type is asked about, then read.
// The offset is the same for every component of a type, as nothing here derives virtually.
template <typename T>
struct CastOffsets {
    static constexpr std::ptrdiff_t UNKNOWN = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t NONE = PTRDIFF_MIN + 1;  // that type is no T
    static inline std::vector<std::ptrdiff_t> ByType;
};

// A component as a T, or nullptr. When nothing derives from T, a component is one exactly when
// it is of that type, which is far cheaper to ask than a cast that fails; otherwise the answer
// for the component's type is looked up (a cast per type, not per call: a frame asks each of
// a hundred graphics whether it is a Text or a CanvasGroup).
template <typename T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        using Table = CastOffsets<std::remove_cv_t<T>>;
        const uint32_t type = c->TypeNumber();
        if (type >= Table::ByType.size()) Table::ByType.resize(type + 1, Table::UNKNOWN);
        std::ptrdiff_t& offset = Table::ByType[type];
        if (offset == Table::UNKNOWN) {
            T* t = dynamic_cast<T*>(c);
            offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c)
                       : Table::NONE;
        }
        if (offset == Table::NONE) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
}

}  // namespace detail

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (T* t = detail::ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : _components) {
        if (T* t = detail::ComponentAs<T>(c.get())) found.push_back(t);
    }
    return found;
}

template <typename T>
T* GameObject::GetComponentInChildren(Include include) const {
    if (include == Include::ActiveOnly && !_activeInHierarchy) return nullptr;
    if (T* here = GetComponent<T>()) return here;
    for (const auto& child : _children) {
        if (T* t = child->GetComponentInChildren<T>(include)) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(Include include) const {
    std::vector<T*> found;
    CollectInChildren(
        [&](Component* c) {
            if (T* t = detail::ComponentAs<T>(c)) found.push_back(t);
        },
        include);
    return found;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->_parent) {
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine
