/*
 * Each object takes the next id and a shared handle, cleared on destruction so Refs read empty.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextInstanceId{1};
}

Object::Object()
    : _handle(std::make_shared<ObjectHandle>(ObjectHandle{this})),
      _instanceId(g_nextInstanceId.fetch_add(1)) {}

Object::~Object() { _handle->Target = nullptr; }

}  // namespace engine
