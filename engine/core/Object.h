#pragma once
// Base of everything that lives in a scene and can be pointed at weakly: objects and components.

#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and every weak reference to it; cleared when the object is destroyed.
struct ObjectHandle {
    Object* Target = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectHandle>& Handle() const { return _handle; }
    // Unique within the process, for logs and ordering.
    uint64_t InstanceId() const { return _instanceId; }

private:
    std::shared_ptr<ObjectHandle> _handle;
    uint64_t _instanceId;
};

// A weak handle: reads as empty once the target object or component has been destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _ptr(target) {
        if (target) _handle = static_cast<const Object*>(target)->Handle();
    }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return (_handle && _handle->Target) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() {
        _handle.reset();
        _ptr = nullptr;
    }

private:
    std::shared_ptr<ObjectHandle> _handle;
    T* _ptr = nullptr;
};

}  // namespace engine
