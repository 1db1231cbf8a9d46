#pragma once
// Holds the authored difficulty presets, in the order the package list shows them.

#include <vector>

#include "engine/core/Component.h"
#include "gameplay/LevelDifficulty.h"

class GamePresets : public engine::Component {
public:
    std::vector<LevelDifficulty> Difficulties;

    // The last presets component created; cleared when that one is destroyed.
    static inline GamePresets* Instance = nullptr;

    // Becomes the instance as soon as it is created.
    void Awake() override { Instance = this; }
    // Nobody reads the presets of a scene that is gone.
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
