#pragma once
// A test world for the localisation tests: the language manager back at its start state, a
// canvas to put labels on, and (on request) an assets folder of the test's own.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "localisation/MultiLanguageManager.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace l10n_test {

class L10nWorld : public testing_support::TestWorld {
public:
    L10nWorld() {
        engine::Screen::SetSize(1080, 1920);
        MultiLanguage::MultiLanguageManager::ResetState();
    }
    ~L10nWorld() {
        if (_resources) engine::Resources::SetCurrent(_previous);
        MultiLanguage::MultiLanguageManager::ResetState();
        engine::FontLibrary::Instance().SetCjkFallbackFace(0);
    }

    // Replaces the assets with a folder holding only these files (path under assets -> content).
    void UseAssets(const std::map<std::string, std::string>& files) {
        for (const auto& [path, content] : files) {
            std::filesystem::create_directories((_assets.Path() / path).parent_path());
            testing_support::TempFolder::WriteFile(_assets.Path() / path, content);
        }
        _resources.emplace(_assets.Path());
        _previous = engine::Resources::SetCurrent(&*_resources);
    }

    engine::Transform* Canvas() {
        if (!_canvas) {
            _canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
            _canvas->AddComponent<engine::Canvas>();
            _canvas->AddComponent<engine::CanvasScaler>();
            engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        }
        return _canvas->GetTransform();
    }

    // A new object with a component of type T on the canvas, sized `size`.
    template <typename T>
    T* Make(const char* name, engine::Vector2 size = {900, 200},
            engine::Transform* parent = nullptr) {
        engine::GameObject* go =
            engine::GameObject::CreateWith<engine::RectTransform>(name, parent ? parent : Canvas());
        static_cast<engine::RectTransform*>(go->GetTransform())->SetSizeDelta(size);
        return go->AddComponent<T>();
    }

    // Installs the manager component: detection and the first load run now.
    MultiLanguage::MultiLanguageManager* StartManager() {
        return engine::GameObject::Create("Languages")
            ->AddComponent<MultiLanguage::MultiLanguageManager>();
    }

private:
    testing_support::TempFolder _assets;
    std::optional<engine::Resources> _resources;
    engine::Resources* _previous = nullptr;
    engine::GameObject* _canvas = nullptr;
};

}  // namespace l10n_test
