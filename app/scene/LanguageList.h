#pragma once
// The language list's authored parts: the template of one language button (a light rounded tile
// with the name in its own typography and a check mark for the current language) and the grid that
// a LanguagesManager fills with them.

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "localisation/LanguagesManager.h"

namespace app {

struct LanguageListLook {
    engine::Vector2 ButtonSize{460, 120};
    const char* NamePreset = "Button";  // the font preset of the names
    engine::Vector2 Spacing{24, 20};
    int Columns = 2;
};

// One language button under `parent`: its root carries the LanguageButton and an engine Button
// whose click chooses the language.
engine::GameObject* BuildLanguageButton(engine::Transform* parent,
                                        engine::Vector2 size = {460, 120},
                                        const char* namePreset = "Button");

// A grid stretched over `parent` holding one button per entry of the "Languages" asset; the
// list is built when `parent` is first active in the hierarchy.
LanguagesManager* BuildLanguageList(engine::Transform* parent, const LanguageListLook& look = {});

}  // namespace app
