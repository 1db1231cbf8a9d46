#pragma once
// The sounds and music pieces a component can ask for.

#include <cstdint>

enum class SoundType : int32_t {
    Button = 0,
    BackButton = 1,
    Wheel = 2,
    Money = 3,
    RankUp = 4,
};

enum class MusicType : int32_t {
    Default = 0,
};
