/*
 * Gives a component its link to the scene: starting and stopping routines, scheduling calls and
 * switching itself on or off all go through the owning object to that object's scene. A component
 * without an object has no scene, so most of these requests then do nothing or answer false. Named
 * operations are kept in the component itself and run under a guard that logs exceptions. Log
 * lines name a component by object path and type, and HookScope keeps that name usable after the
 * component is destroyed in the middle of its own code.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

uint32_t Component::NumberOfType(const std::type_info& type) {
    static std::unordered_map<std::type_index, uint32_t> numbers;
    // The size is read before the insertion, so the first type gets 1 and the second 2; a known
    // type keeps its number and the offered one is dropped. Starting at 1 leaves 0 free to mean
    // "not asked yet" in TypeNumber.
    const auto [it, added] =
        numbers.try_emplace(std::type_index(type), static_cast<uint32_t>(numbers.size() + 1));
    (void)added;
    return it->second;
}

namespace {

std::string Demangled(const std::type_info& type) {
    int status = 0;
    // The returned buffer is allocated with malloc and belongs to the caller, hence std::free,
    // which accepts null. On failure the mangled name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

}  // namespace

std::string TypeName(const Component& c) { return Demangled(typeid(c)); }

void LogEscapedException(std::string_view where, std::string_view hook) {
    Log::Error("Exception in ", where, " ", hook);
}

Component::~Component() = default;

Transform* Component::GetTransform() const {
    return _gameObject ? _gameObject->GetTransform() : nullptr;
}

Scene* Component::GetScene() const { return _gameObject ? _gameObject->GetScene() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // On an inactive or detached object only the flag changes.
    if (!_gameObject || !_gameObject->ActiveInHierarchy()) return;
    Scene* scene = GetScene();  // the hook may destroy this component at once
    if (enabled) {
        _gameObject->ActivateComponent(this);
    } else {
        _gameObject->DeactivateComponent(this);
    }
    if (scene) scene->MarkChanged();
}

Coroutine Component::StartCoroutine(Routine routine) {
    // Enabled on an active object is enough: a routine may start from the component's own Awake
    // or from a parent's hooks before this component woke.
    if (!_enabled || !_gameObject || !_gameObject->ActiveInHierarchy()) {
        Log::Warning("Routine not started: ", DebugName(), " is not active");
        return {};
    }
    return GetScene()->Routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(Coroutine which) {
    if (Scene* s = GetScene()) s->Routines().Stop(which);
}

void Component::StopAllCoroutines() {
    if (Scene* s = GetScene()) s->Routines().StopAll(this);
}

void Component::ScheduleCall(CallKey key, std::function<void()> run, float delay, float rate) {
    if (Scene* s = GetScene()) s->Invokes().Schedule(this, key, std::move(run), delay, rate);
}

void Component::RefuseCall(const std::type_info& methodClass) const {
    Log::Error("No call scheduled on ", DebugName(), ": the method is one of ",
               Demangled(methodClass));
}

void Component::CancelCall(CallKey key) {
    if (Scene* s = GetScene()) s->Invokes().Cancel(this, key);
}

void Component::CancelInvoke() {
    if (Scene* s = GetScene()) s->Invokes().CancelAll(this);
}

bool Component::IsCalling(CallKey key) const {
    Scene* s = GetScene();
    return s && s->Invokes().IsPending(this, key);
}

bool Component::IsInvoking() const {
    Scene* s = GetScene();
    return s && s->Invokes().IsPending(this);
}

bool Component::HasOperation(std::string_view operation) const {
    return _operations.find(operation) != _operations.end();
}

bool Component::CallOperation(std::string_view operation, bool logIfMissing) {
    auto it = _operations.find(operation);
    if (it == _operations.end()) {
        if (logIfMissing) Log::Error("No operation '", operation, "' on ", DebugName());
        return false;
    }
    // Copies: the operation may redefine or destroy what holds it, name included.
    auto call = it->second;
    const std::string name = it->first;
    // An exception from the operation is logged by the guard, so the result is still true: it says
    // the operation was found, not that it succeeded.
    CallGuarded(this, name, call);
    return true;
}

void Component::DefineOperation(std::string name, std::function<void()> operation) {
    _operations[std::move(name)] = std::move(operation);
}

std::string HookScope::NameOf(const Component* c) {
    if (!c) return "?";
    // Recorded names are searched before c is touched, because a recorded component may already be
    // freed. Newest first, since a later component can reuse the same address.
    for (auto it = s_gone.rbegin(); it != s_gone.rend(); ++it) {
        if (it->first == c) return it->second;
    }
    return c->DebugName();
}

void HookScope::NoteDestroyed(const Component* c) {
    for (HookScope* scope = s_innermost; scope; scope = scope->_outer) {
        // One record is enough even when nested scopes share the target, and a component that no
        // open scope targets costs no string.
        if (scope->_target == c) {
            s_gone.emplace_back(c, c->DebugName());
            return;
        }
    }
}

std::string Component::DebugName() const {
    return (_gameObject ? _gameObject->GetPath() : std::string("(detached)")) + ":" +
           TypeName(*this);
}

}  // namespace engine
