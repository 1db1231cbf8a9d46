#pragma once
// A behaviour attached to a GameObject. The engine drives it through the lifecycle hooks below;
// it can run routines and schedule calls of its own methods.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Invoker.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;
    Scene* GetScene() const;

    // The component's own switch; it only runs while its object is active in the hierarchy too.
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _live; }

    // ---- lifecycle: overridden by components; each comment says what holds when it runs ----
    // Created: the object is active in the hierarchy for the first time. The whole subtree that
    // became active with it is marked active already (its components can be found and can start
    // routines), but the components after this one may not be awake yet.
    virtual void Awake() {}
    // Activated: the object is active in the hierarchy and this component is enabled.
    virtual void OnEnable() {}
    // Before the first Update; every component awake in the same frame has had Awake/OnEnable.
    virtual void Start() {}
    // Each frame, while active and enabled. The base does nothing and notes that it was called,
    // so the frame loop need not call it again (an override does not call it).
    virtual void Update() { _plainUpdate = true; }
    // Each frame after every Update, scheduled call, routine and animation step.
    virtual void LateUpdate() { _plainLateUpdate = true; }
    // Deactivated: the object left the active hierarchy or the component was disabled;
    // its routines are stopped right after.
    virtual void OnDisable() {}
    // Destroyed: OnDisable has run; children were destroyed first. Only for awoken components,
    // and exactly once, whichever of the component and its object is destroyed first and how.
    virtual void OnDestroy() {}
    // Sent to the background (true) and back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The app is quitting normally.
    virtual void OnApplicationQuit() {}

    // ---- routines ----
    // Runs the routine up to its first wait; it stops when this component is deactivated.
    // Refused (one log line) unless the component is enabled on an object active in the
    // hierarchy; it need not be awake yet.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine which);
    void StopAllCoroutines();

    // ---- scheduled calls of the component's own methods ----
    // Runs `method` of this component after `delay` seconds of game time; 0 runs on a later
    // frame. The method names the call: it is cancelled and asked about by the same method.
    template <typename T>
    void Invoke(void (T::*method)(), float delay) {
        InvokeRepeating(method, delay, -1);
    }
    // Then again every `rate` seconds of game time. A rate shorter than the frame catches up:
    // the method runs as many times in a frame as it fell due, so a second of game time
    // always holds 1/rate calls (a very small rate makes a frame that many calls long).
    template <typename T>
    void InvokeRepeating(void (T::*method)(), float delay, float rate) {
        static_assert(std::is_base_of_v<Component, T>, "a method of a component");
        T* self = dynamic_cast<T*>(this);
        if (!self) return RefuseCall(typeid(T));
        ScheduleCall(
            CallKey::Of(method), [self, method] { (self->*method)(); }, delay, rate);
    }
    template <typename T>
    void CancelInvoke(void (T::*method)()) {
        CancelCall(CallKey::Of(method));
    }
    void CancelInvoke();
    template <typename T>
    bool IsInvoking(void (T::*method)()) const {
        return IsCalling(CallKey::Of(method));
    }
    bool IsInvoking() const;

    // Calls a named operation now; false (and one log line) when this component has none.
    bool CallOperation(std::string_view operation, bool logIfMissing = true);
    bool HasOperation(std::string_view operation) const;

    template <typename T>
    T* GetComponent() const;

    // "Object/Path:TypeName", for log lines.
    std::string DebugName() const;

    // A small number for the component's own (most derived) type, the same for every component
    // of that type; numbered from 1 as types are first asked about. For looking components up
    // by type without a cast each time (GameObject::GetComponent).
    uint32_t TypeNumber() const {
        if (_typeNumber == 0) _typeNumber = NumberOfType(typeid(*this));
        return _typeNumber;
    }

protected:
    // Schedules `run` as the call `key` of this component (see InvokeRepeating); for a
    // component whose scheduled methods do something around the method itself.
    void ScheduleCall(CallKey key, std::function<void()> run, float delay, float rate);

    // Makes an operation callable by name (animation events, messages).
    void DefineOperation(std::string name, std::function<void()> operation);
    template <typename T>
    void DefineOperation(std::string name, void (T::*method)()) {
        T* self = static_cast<T*>(this);
        DefineOperation(std::move(name), [self, method] { (self->*method)(); });
    }

private:
    friend class GameObject;
    friend class Scene;
    friend void Destroy(Component*);

    static uint32_t NumberOfType(const std::type_info& type);
    void RefuseCall(const std::type_info& methodClass) const;
    void CancelCall(CallKey key);
    bool IsCalling(CallKey key) const;

    mutable uint32_t _typeNumber = 0;  // 0 until first asked
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _plainUpdate = false;      // Update is the base's: nothing to call each frame
    bool _plainLateUpdate = false;  // the same for LateUpdate
    bool _live = false;             // OnEnable ran and OnDisable has not
    bool _destroyRequested = false;
    bool _destroyed = false;  // OnDestroy has run
    int _updateSlot = -1;     // place in the scene's live list; kept after leaving it, see Register
    uint64_t _slotEpoch = 0;  // the live list's compaction count when the slot was given
    std::map<std::string, std::function<void()>, std::less<>> _operations;
};

// The component's class name, namespaces included ("engine::Button").
std::string TypeName(const Component& c);

// Logs an exception that escaped a hook or handler, with where it happened.
void LogEscapedException(std::string_view where, std::string_view hook);
// Marks a component as running code of its own until the scope ends. Code that destroys the
// component meanwhile (DestroyImmediate of its object) takes its name first, so a failure that
// follows is still logged with it without reading freed memory. A loop that calls a hook on
// each of many components every frame keeps one scope and points it at each in turn.
class HookScope {
public:
    explicit HookScope(const Component* target = nullptr) noexcept
        : _target(target), _outer(s_innermost) {
        s_innermost = this;
    }
    ~HookScope() {
        s_innermost = _outer;
        if (!_outer && !s_gone.empty()) s_gone.clear();
    }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

    void Retarget(const Component* target) noexcept { _target = target; }
    // "Object/Path:TypeName" of the target, alive or destroyed during the scope; "?" for none.
    std::string TargetName() const { return NameOf(_target); }
    // The same for a component that is or was the target of an open scope.
    static std::string NameOf(const Component* c);
    // Called for every component just before it is freed.
    static void NoteDestroyed(const Component* c);

private:
    const Component* _target;
    HookScope* _outer;
    // The engine's code runs on one thread. Names of targets destroyed while their scope was
    // open, kept until the outermost scope closes.
    static inline HookScope* s_innermost = nullptr;
    static inline std::vector<std::pair<const Component*, std::string>> s_gone;
};

// Runs f; an exception escaping it is logged with the component and hook name. `hook` must
// outlive the call even when f destroys c.
template <typename F>
void CallGuarded(const Component* c, std::string_view hook, F&& f);

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <typename T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

template <typename F>
void CallGuarded(const Component* c, std::string_view hook, F&& f) {
    // f may destroy c at once: its name comes from the scope, never from c itself.
    HookScope scope(c);
    try {
        f();
    } catch (const std::exception& e) {
        LogEscapedException(scope.TargetName(), std::string(hook) + ": " + e.what());
    } catch (...) {
        LogEscapedException(scope.TargetName(), std::string(hook) + ": unknown exception");
    }
}

}  // namespace engine
