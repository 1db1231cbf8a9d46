#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
Scene* g_current = nullptr;
}

Scene::Scene() {
    if (!g_current) g_current = this;
}

Scene::~Scene() {
    Clear();
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }
void Scene::SetCurrent(Scene* scene) { g_current = scene; }

GameObject* Scene::NewObject(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
    GameObject* go = owned.get();
    go->InstallTransform(std::make_unique<Transform>());
    go->_parent = parent;
    if (parent) {
        parent->_children.push_back(std::move(owned));
    } else {
        _roots.push_back(std::move(owned));
    }
    go->_activeInHierarchy = false;
    if (go->ParentActiveInHierarchy()) go->PropagateActive(true);
    MarkChanged();
    return go;
}

std::unique_ptr<GameObject> Scene::Detach(GameObject* go) {
    auto& list = go->_parent ? go->_parent->_children : _roots;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == go) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Scene::Reparent(GameObject* go, GameObject* newParent) {
    if (go->_parent == newParent) {
        go->GetTransform()->SetAsLastSibling();
        return;
    }
    std::unique_ptr<GameObject> owned = Detach(go);
    if (!owned) return;
    go->_parent = newParent;
    if (newParent) {
        newParent->_children.push_back(std::move(owned));
    } else {
        _roots.push_back(std::move(owned));
    }
    const bool now = go->_activeSelf && go->ParentActiveInHierarchy();
    if (now != go->_activeInHierarchy) go->PropagateActive(now);
    MarkChanged();
}

GameObject* Scene::FindByPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->GetName() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::Register(Component* c) {
    c->_updateSlot = static_cast<int>(_live.size());
    _live.push_back(c);
}

void Scene::Unregister(Component* c) {
    if (c->_updateSlot >= 0 && c->_updateSlot < static_cast<int>(_live.size()) &&
        _live[c->_updateSlot] == c) {
        _live[c->_updateSlot] = nullptr;
    }
    c->_updateSlot = -1;
}

void Scene::RunStarts() {
    ++_iterating;
    const size_t count = _live.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _live[i];
        if (!c || c->_started) continue;
        c->_started = true;
        CallGuarded(c, "Start", [c] { c->Start(); });
    }
    --_iterating;
}

void Scene::RunUpdates() {
    ++_iterating;
    const size_t count = _live.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _live[i];
        if (!c || !c->_started) continue;
        CallGuarded(c, "Update", [c] { c->Update(); });
    }
    --_iterating;
}

void Scene::RunLateUpdates() {
    ++_iterating;
    const size_t count = _live.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _live[i];
        if (!c || !c->_started) continue;
        CallGuarded(c, "LateUpdate", [c] { c->LateUpdate(); });
    }
    --_iterating;
}

void Scene::ProcessDestroys() {
    // Destruction may queue more (OnDestroy destroying others): loop until none is left.
    while (!_pendingDestroy.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(_pendingDestroy);
        for (auto& ref : batch) {
            Object* target = ref.Get();
            if (!target) continue;
            if (auto* go = dynamic_cast<GameObject*>(target)) {
                DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                DestroyComponentNow(c);
            }
        }
    }
    CompactLive();
}

void Scene::CompactLive() {
    // Only once nothing walks the list: the walks skip the empty slots meanwhile.
    if (_iterating != 0) return;
    std::erase(_live, nullptr);
    for (size_t i = 0; i < _live.size(); ++i) _live[i]->_updateSlot = static_cast<int>(i);
}

void Scene::Teardown(GameObject* go) {
    go->_destroyRequested = true;
    for (size_t i = 0; i < go->_children.size(); ++i) Teardown(go->_children[i].get());
    for (size_t i = go->_components.size(); i-- > 0;) {
        Component* c = go->_components[i].get();
        if (c->_awoken && !c->_destroyRequested) {
            c->_destroyRequested = true;
            CallGuarded(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
        c->_destroyRequested = true;
        _routines.StopAll(c);
        _invoker.CancelAll(c);
    }
}

void Scene::DestroyNow(GameObject* go) {
    if (go->_activeInHierarchy) go->PropagateActive(false);
    Teardown(go);
    std::unique_ptr<GameObject> owned = Detach(go);
    MarkChanged();
    // `owned` frees the subtree here; weak references read empty from now on.
}

void Scene::DestroyComponentNow(Component* c) {
    GameObject* go = c->GetGameObject();
    go->DeactivateComponent(c);
    if (c->_awoken) CallGuarded(c, "OnDestroy", [c] { c->OnDestroy(); });
    _routines.StopAll(c);
    _invoker.CancelAll(c);
    auto& list = go->_components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            list.erase(it);
            break;
        }
    }
    MarkChanged();
}

void Scene::LoadScene(const std::function<void(Scene&)>& builder) {
    std::vector<GameObject*> doomed;
    for (const auto& root : _roots) {
        if (!root->_dontDestroyOnLoad) doomed.push_back(root.get());
    }
    for (GameObject* go : doomed) DestroyNow(go);
    CompactLive();
    if (builder) builder(*this);
}

void Scene::Clear() {
    while (!_roots.empty()) DestroyNow(_roots.back().get());
    _live.clear();
    _pendingDestroy.clear();
    _routines.StopEverything();
}

void Scene::ForEachComponent(const std::function<void(Component*)>& visit,
                             Include include) const {
    for (size_t i = 0; i < _roots.size(); ++i) _roots[i]->CollectInChildren(visit, include);
}

void Scene::BroadcastApplicationPause(bool paused) {
    std::vector<Ref<Component>> targets;
    ForEachComponent([&](Component* c) { if (c->_awoken) targets.emplace_back(c); },
                     Include::ActiveOnly);
    for (auto& ref : targets) {
        if (Component* c = ref.Get())
            CallGuarded(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

void Scene::BroadcastApplicationQuit() {
    std::vector<Ref<Component>> targets;
    ForEachComponent([&](Component* c) { if (c->_awoken) targets.emplace_back(c); },
                     Include::ActiveOnly);
    for (auto& ref : targets) {
        if (Component* c = ref.Get())
            CallGuarded(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
}

size_t Scene::ObjectCount() const {
    size_t n = 0;
    std::function<void(const GameObject&)> count = [&](const GameObject& go) {
        ++n;
        for (size_t i = 0; i < go.ChildCount(); ++i) count(*go.GetChild(i));
    };
    for (const auto& root : _roots) count(*root);
    return n;
}

}  // namespace engine
