#pragma once
// The rule of the game's one-of-a-kind components: the first live one becomes the class's
// instance and survives scene loads; one created while a live instance exists destroys its own
// object.

#include "engine/core/GameObject.h"

namespace engine {

// True when `self` became the instance; false when it is a duplicate and its object goes.
template <typename T>
bool ClaimUniqueInstance(T* self, T*& instance) {
    if (instance && instance != self) {
        Destroy(self->GetGameObject());
        return false;
    }
    instance = self;
    DontDestroyOnLoad(self->GetGameObject());
    return true;
}

}  // namespace engine
