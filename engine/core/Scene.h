#pragma once
// The live object tree and the per-frame work on it: starts, updates, scheduled calls,
// routines and deferred destruction.

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Invoker.h"
#include "engine/core/RoutineRunner.h"

namespace engine {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene new objects go to when no parent is given.
    static Scene* Current();
    static void SetCurrent(Scene* scene);

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
    // An object by absolute path "Canvas/Home/PlayButton".
    GameObject* FindByPath(std::string_view path) const;

    template <typename T>
    T* FindObjectOfType(Include include = Include::ActiveOnly) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(Include include = Include::ActiveOnly) const;

    // Destroys every root that does not keep across loads, then runs the builder.
    void LoadScene(const std::function<void(Scene&)>& builder);
    // Destroys everything now (used when the engine shuts down).
    void Clear();

    // ---- frame phases, in the order the frame loop calls them ----
    void RunStarts();
    void RunUpdates();
    void RunScheduledCalls() { _invoker.RunDue(); }
    void ResumeRoutines() { _routines.ResumeTimed(); }
    void RunLateUpdates();
    void ResumeEndOfFrameRoutines() { _routines.ResumeEndOfFrame(); }
    void ProcessDestroys();

    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

    // Real seconds until a routine or a scheduled call is due (0: the next frame).
    double SecondsUntilDue() const {
        return std::min(_routines.SecondsUntilDue(), _invoker.SecondsUntilDue());
    }

    RoutineRunner& Routines() { return _routines; }
    Invoker& Invokes() { return _invoker; }

    // Bumped by every change that can alter what is drawn; the renderer compares it.
    uint64_t ChangeStamp() const { return _changeStamp; }
    void MarkChanged() {
        ++_changeStamp;
        ++_placementStamp;
    }
    // A change of how a graphic looks only (its colour, picture, text or mesh), not of where
    // anything is or what is live: the pointer's hover need not be looked for again.
    void MarkLooksChanged() { ++_changeStamp; }
    // Bumped by every change but those of looks alone.
    uint64_t PlacementStamp() const { return _placementStamp; }

    size_t ObjectCount() const;

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DestroyImmediate(GameObject*);
    friend void DontDestroyOnLoad(GameObject*);

    GameObject* NewObject(std::string name, GameObject* parent);
    void Reparent(GameObject* go, GameObject* newParent);
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void MarkTearingDown(GameObject* go);
    void Teardown(GameObject* go);
    void RunOnDestroy(Component* c);
    void Forget(Component* c);
    std::unique_ptr<GameObject> Detach(GameObject* go);
    void CompactLive();
    void Register(Component* c);
    void Unregister(Component* c);
    void ForEachComponent(const std::function<void(Component*)>& visit, Include include) const;
    enum class Pass { Starts, Started };  // Start for those not started yet, or the others
    template <Pass Kind, typename Hook>
    void RunPass(const char* hook, uint8_t skip, Hook&& call);
    void LogPassFailure(const Component* c, const char* hook);

    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<Component*> _live;  // enabled components of active objects, in enabling order
    // Beside each slot of _live, what a pass may skip without reading the component: a byte
    // walk is far cheaper than a component each (most have no Update of their own).
    enum SkipBit : uint8_t { SKIP_UPDATE = 1, SKIP_LATE_UPDATE = 2, STARTED = 4 };
    std::vector<uint8_t> _liveSkip;
    size_t _unstarted = 0;  // slots of _live with a component that has not started
    static uint8_t SkipBitsOf(const Component* c);
    uint64_t _liveEpoch = 0;  // bumped each time _live is compacted
    size_t _liveHoles = 0;    // empty slots in _live, left by components that went
    std::vector<Ref<Object>> _pendingDestroy;
    // Objects destroyed while another destruction is under way, freed when the outermost ends,
    // so no hook further up the stack is left on freed memory.
    std::vector<std::unique_ptr<GameObject>> _graveyard;
    int _destroyDepth = 0;
    RoutineRunner _routines;
    Invoker _invoker;
    uint64_t _changeStamp = 0;
    uint64_t _placementStamp = 0;
    int _iterating = 0;
};

template <typename T>
T* Scene::FindObjectOfType(Include include) const {
    for (const auto& root : _roots) {
        if (T* t = root->GetComponentInChildren<T>(include)) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Scene::FindObjectsOfType(Include include) const {
    std::vector<T*> found;
    for (const auto& root : _roots) {
        auto part = root->GetComponentsInChildren<T>(include);
        found.insert(found.end(), part.begin(), part.end());
    }
    return found;
}

}  // namespace engine
