#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : _name(std::move(name)), _scene(scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->GetScene() : Scene::Current();
    assert(scene && "no current scene to create objects in");
    return scene->NewObject(std::move(name), parent ? parent->GetGameObject() : nullptr);
}

void GameObject::InstallTransform(std::unique_ptr<Transform> transform) {
    transform->_gameObject = this;
    if (_transform) {
        transform->CopyLocalsFrom(*_transform);
        // The old transform leaves the scene's live list before it is freed, and the new one
        // goes live in its place, as any component added to an active object does.
        DeactivateComponent(_transform);
        Transform* installed = transform.get();
        for (auto& c : _components) {
            if (c.get() == _transform) {
                _transform = installed;
                c = std::move(transform);
                break;
            }
        }
        if (_activeInHierarchy) ActivateComponent(installed);
    } else {
        _transform = transform.get();
        _components.insert(_components.begin(), std::move(transform));
    }
    if (_scene) _scene->MarkChanged();
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->_gameObject = this;
    Component* raw = component.get();
    _components.push_back(std::move(component));
    if (_activeInHierarchy) ActivateComponent(raw);
    if (_scene) _scene->MarkChanged();
}

bool GameObject::ParentActiveInHierarchy() const {
    return _parent ? _parent->_activeInHierarchy : true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Scene* scene = _scene;  // a hook may destroy this object at once
    const bool now = active && ParentActiveInHierarchy();
    if (now != _activeInHierarchy) PropagateActive(now);
    if (scene) scene->MarkChanged();
}

void GameObject::PropagateActive(bool active) {
    if (_activeInHierarchy == active) return;
    // The whole subtree that changes is marked first, so every hook sees the hierarchy as it
    // now is: a parent's Awake finds its children active and can start their routines.
    std::vector<Ref<GameObject>> changed;
    MarkActiveInHierarchy(active, changed);
    // Then the hooks, parents first. Any hook may change activation again or destroy objects:
    // after each one the walk checks that the object still exists and is still to change.
    for (const Ref<GameObject>& ref : changed) {
        GameObject* go = ref.Get();
        // Index loop: a hook may add components while we walk.
        for (size_t i = 0; ref && go->_activeInHierarchy == active && i < go->_components.size();
             ++i) {
            Component* c = go->_components[i].get();
            if (active) {
                go->ActivateComponent(c);
            } else {
                go->DeactivateComponent(c);
            }
        }
    }
}

void GameObject::MarkActiveInHierarchy(bool active, std::vector<Ref<GameObject>>& changed) {
    Transform::MarkHitShapeChanged();
    _activeInHierarchy = active;
    changed.emplace_back(this);
    for (const auto& child : _children) {
        if (child->_activeSelf && child->_activeInHierarchy != active) {
            child->MarkActiveInHierarchy(active, changed);
        }
    }
}

void GameObject::ActivateComponent(Component* c) {
    // Nothing wakes on an object that is being destroyed, even if a hook switches it back on.
    if (_tearingDown || (c->_destroyRequested && c->_awoken)) return;
    if (!c->_awoken) {
        c->_awoken = true;
        const Ref<Component> alive(c);
        CallGuarded(c, "Awake", [c] { c->Awake(); });
        // Awake may have switched the object off again, or destroyed it.
        if (!alive || !_activeInHierarchy) return;
    }
    if (c->_enabled && !c->_live) {
        c->_live = true;
        _scene->Register(c);
        CallGuarded(c, "OnEnable", [c] { c->OnEnable(); });
    }
}

void GameObject::DeactivateComponent(Component* c) {
    if (!c->_live) {
        // Not enabled yet, but a parent's hook may have started its routines already.
        _scene->Routines().StopAll(c);
        return;
    }
    c->_live = false;
    Scene* scene = _scene;
    scene->Unregister(c);
    const Ref<Component> alive(c);
    CallGuarded(c, "OnDisable", [c] { c->OnDisable(); });
    // Unless OnDisable switched it straight back on, with routines of its new activation; a
    // component destroyed there has had its routines stopped by the destruction.
    if (alive && !c->_live) scene->Routines().StopAll(c);
}

void GameObject::CollectInChildren(const std::function<void(Component*)>& visit,
                                   Include include) const {
    if (include == Include::ActiveOnly && !_activeInHierarchy) return;
    for (const auto& c : _components) visit(c.get());
    for (const auto& child : _children) child->CollectInChildren(visit, include);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : at->_children) {
            if (child->_name == part) {
                next = child.get();
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::GetPath() const {
    return _parent ? _parent->GetPath() + "/" + _name : _name;
}

bool GameObject::SendMessage(std::string_view operation) {
    // Weak handles: an operation may destroy this object or its components at once.
    std::vector<Ref<Component>> targets;
    for (const auto& c : _components) {
        if (c->HasOperation(operation)) targets.emplace_back(c.get());
    }
    for (auto& ref : targets) {
        if (Component* c = ref.Get()) c->CallOperation(operation);
    }
    return !targets.empty();
}

void Destroy(GameObject* object) {
    if (!object || object->_destroyRequested) return;
    object->_destroyRequested = true;
    object->_scene->_pendingDestroy.emplace_back(object);
}

void Destroy(Component* component) {
    if (!component || component->_destroyRequested) return;
    if (component == component->GetTransform()) {
        Log::Error("A transform cannot be destroyed on its own: ", component->DebugName());
        return;
    }
    component->_destroyRequested = true;
    component->GetScene()->_pendingDestroy.emplace_back(component);
}

void DestroyImmediate(GameObject* object) {
    if (object) object->_scene->DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->_parent) object->GetTransform()->SetParent(nullptr, WorldPosition::Keep);
    object->_dontDestroyOnLoad = true;
}

}  // namespace engine
