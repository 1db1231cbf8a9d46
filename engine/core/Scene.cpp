#include "engine/core/Scene.h"

#include <algorithm>
#include <cstring>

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
    Transform::MarkHitShapeChanged();
    MarkChanged();
    return go;
}

std::unique_ptr<GameObject> Scene::Detach(GameObject* go) {
    Transform::MarkHitShapeChanged();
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
    Transform::MarkHitShapeChanged();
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

uint8_t Scene::SkipBitsOf(const Component* c) {
    return static_cast<uint8_t>((c->_plainUpdate ? SKIP_UPDATE : 0) |
                                (c->_plainLateUpdate ? SKIP_LATE_UPDATE : 0) |
                                (c->_started ? STARTED : 0));
}

void Scene::Register(Component* c) {
    Transform::MarkHitShapeChanged();
    // A component switched off and on again before the list was compacted takes its old place
    // back: it keeps its order, and a pass under way reaches it in this frame if it had not yet.
    const int slot = c->_updateSlot;
    if (slot >= 0 && c->_slotEpoch == _liveEpoch && slot < static_cast<int>(_live.size()) &&
        !_live[slot]) {
        _live[slot] = c;
        _liveSkip[static_cast<size_t>(slot)] = SkipBitsOf(c);
        if (!c->_started) ++_unstarted;
        --_liveHoles;
        return;
    }
    c->_updateSlot = static_cast<int>(_live.size());
    c->_slotEpoch = _liveEpoch;
    _live.push_back(c);
    _liveSkip.push_back(SkipBitsOf(c));
    if (!c->_started) ++_unstarted;
}

void Scene::Unregister(Component* c) {
    Transform::MarkHitShapeChanged();
    // The slot number stays with the component (see Register).
    if (c->_updateSlot >= 0 && c->_updateSlot < static_cast<int>(_live.size()) &&
        _live[c->_updateSlot] == c) {
        _live[c->_updateSlot] = nullptr;
        if (!(_liveSkip[static_cast<size_t>(c->_updateSlot)] & STARTED)) --_unstarted;
        _liveSkip[static_cast<size_t>(c->_updateSlot)] |= STARTED;  // nothing there to start
        ++_liveHoles;
    }
}

// The three passes over every live component run each frame: one HookScope for the pass,
// pointed at each component in turn, in place of a scope per call.
template <Scene::Pass Kind, typename Hook>
void Scene::RunPass(const char* hook, uint8_t skip, Hook&& call) {
    HookScope scope;
    ++_iterating;
    const size_t count = _live.size();
    // `skip` is one bit: eight slots are passed over at once while all eight have it.
    const uint64_t allSkip = 0x0101010101010101ull * skip;
    for (size_t i = 0; i < count; ++i) {
        while (i + 8 <= count) {
            uint64_t eight;
            std::memcpy(&eight, _liveSkip.data() + i, sizeof eight);
            if ((eight & allSkip) != allSkip) break;
            i += 8;
        }
        if (i >= count) break;
        if (_liveSkip[i] & skip) continue;
        Component* c = _live[i];
        if (!c) continue;
        if constexpr (Kind == Pass::Starts) {
            _liveSkip[i] |= STARTED;
            --_unstarted;
            if (c->_started) continue;
            c->_started = true;
        } else {
            if (!c->_started) continue;
        }
        scope.Retarget(c);
        try {
            call(c);
        } catch (...) {
            LogPassFailure(c, hook);
        }
        // Still in its slot (so still alive): note what the base said it does not need.
        if (i < _live.size() && _live[i] == c) _liveSkip[i] |= SkipBitsOf(c);
    }
    --_iterating;
}

void Scene::RunStarts() {
    if (_unstarted == 0) return;  // the usual frame: nothing new to start
    RunPass<Pass::Starts>("Start", STARTED, [](Component* c) { c->Start(); });
}

void Scene::RunUpdates() {
    RunPass<Pass::Started>("Update", SKIP_UPDATE, [](Component* c) { c->Update(); });
}

void Scene::RunLateUpdates() {
    RunPass<Pass::Started>("LateUpdate", SKIP_LATE_UPDATE, [](Component* c) { c->LateUpdate(); });
}

void Scene::LogPassFailure(const Component* c, const char* hook) {
    const std::string where = HookScope::NameOf(c);  // c itself may be gone
    try {
        throw;
    } catch (const std::exception& e) {
        LogEscapedException(where, std::string(hook) + ": " + e.what());
    } catch (...) {
        LogEscapedException(where, std::string(hook) + ": unknown exception");
    }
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
    if (_iterating != 0 || _liveHoles == 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < _live.size(); ++i) {
        if (!_live[i]) continue;
        _live[kept] = _live[i];
        _liveSkip[kept] = _liveSkip[i];
        ++kept;
    }
    _live.resize(kept);
    _liveSkip.resize(kept);
    _liveHoles = 0;
    ++_liveEpoch;
    for (size_t i = 0; i < _live.size(); ++i) {
        _live[i]->_updateSlot = static_cast<int>(i);
        _live[i]->_slotEpoch = _liveEpoch;
    }
}

void Scene::MarkTearingDown(GameObject* go) {
    go->_tearingDown = true;
    go->_destroyRequested = true;
    for (const auto& child : go->_children) MarkTearingDown(child.get());
}

void Scene::RunOnDestroy(Component* c) {
    c->_destroyRequested = true;
    // Once, and only for components that were created, whatever the order of destruction.
    if (!c->_awoken || c->_destroyed) return;
    c->_destroyed = true;
    CallGuarded(c, "OnDestroy", [c] { c->OnDestroy(); });
}

void Scene::Forget(Component* c) {
    if (c->_live) {  // switched back on by a hook of its own destruction
        c->_live = false;
        Unregister(c);
    }
    _routines.StopAll(c);
    _invoker.CancelAll(c);
    HookScope::NoteDestroyed(c);
}

void Scene::Teardown(GameObject* go) {
    // Index loops: an OnDestroy may add components or children; what it adds is never awake
    // (the subtree is inactive), so it is freed with the rest and needs no OnDestroy.
    for (size_t i = 0; i < go->_children.size(); ++i) Teardown(go->_children[i].get());
    for (size_t i = go->_components.size(); i-- > 0;) {
        Component* c = go->_components[i].get();
        RunOnDestroy(c);
        Forget(c);
    }
}

void Scene::DestroyNow(GameObject* go) {
    // Already being destroyed further up the stack (a hook of its own destruction asked again).
    if (go->_tearingDown) return;
    ++_destroyDepth;
    // The whole subtree is marked first: a hook that destroys any of it at once is a no-op.
    MarkTearingDown(go);
    if (go->_activeInHierarchy) go->PropagateActive(false);
    Teardown(go);
    // An object that is torn down stays in memory (out of the tree) until the outermost
    // destruction is over; weak references read empty once it is freed.
    if (std::unique_ptr<GameObject> owned = Detach(go)) _graveyard.push_back(std::move(owned));
    MarkChanged();
    if (--_destroyDepth == 0) {
        std::vector<std::unique_ptr<GameObject>> dead;
        dead.swap(_graveyard);
        dead.clear();  // frees the subtrees here
    }
}

void Scene::DestroyComponentNow(Component* c) {
    GameObject* go = c->GetGameObject();
    if (go->_tearingDown) return;  // goes with its object, which handles its hooks
    const Ref<Component> alive(c);
    c->_destroyRequested = true;
    go->DeactivateComponent(c);
    if (alive) RunOnDestroy(c);
    // Either hook may have destroyed the object, and this component with it, at once.
    if (!alive) return;
    Forget(c);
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
    // Weak handles: destroying one root may destroy another at once.
    std::vector<Ref<GameObject>> doomed;
    for (const auto& root : _roots) {
        if (!root->_dontDestroyOnLoad) doomed.emplace_back(root.get());
    }
    for (auto& ref : doomed) {
        if (GameObject* go = ref.Get()) DestroyNow(go);
    }
    CompactLive();
    if (builder) builder(*this);
}

void Scene::Clear() {
    // Last root first; a root already being destroyed further up the stack (Clear called from
    // a hook of its destruction) goes when that destruction is over.
    for (;;) {
        GameObject* next = nullptr;
        for (auto it = _roots.rbegin(); it != _roots.rend() && !next; ++it) {
            if (!(*it)->_tearingDown) next = it->get();
        }
        if (!next) break;
        DestroyNow(next);
    }
    CompactLive();
    _pendingDestroy.clear();
    _routines.StopEverything();
}

void Scene::ForEachComponent(const std::function<void(Component*)>& visit, Include include) const {
    for (size_t i = 0; i < _roots.size(); ++i) _roots[i]->CollectInChildren(visit, include);
}

void Scene::BroadcastApplicationPause(bool paused) {
    std::vector<Ref<Component>> targets;
    ForEachComponent(
        [&](Component* c) {
            if (c->_awoken) targets.emplace_back(c);
        },
        Include::ActiveOnly);
    for (auto& ref : targets) {
        if (Component* c = ref.Get())
            CallGuarded(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

void Scene::BroadcastApplicationQuit() {
    std::vector<Ref<Component>> targets;
    ForEachComponent(
        [&](Component* c) {
            if (c->_awoken) targets.emplace_back(c);
        },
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
