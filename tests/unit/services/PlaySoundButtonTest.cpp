/*
 * Lays out two buttons on one canvas, one with the sound component's defaults and one with its own
 * sound and volume, then clicks each by its path in the scene. The requests are collected from
 * SoundManager's play event, so the check needs no audible output.
 */
#include <gtest/gtest.h>

#include "engine/core/Connection.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiDriver.h"
#include "services/PlaySoundButton.h"
#include "services/SoundManager.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(PlaySoundButtonTest, AClickAsksForItsSoundAtItsVolume) {
    testing_support::TestWorld world;
    engine::Screen::SetSize(1080, 1920);
    auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto make = [&](const char* name, engine::Vector2 at) {
        auto* go =
            engine::GameObject::CreateWith<engine::RectTransform>(name, canvas->GetTransform());
        go->GetComponent<engine::RectTransform>()->SetAnchoredPosition(at);
        go->AddComponent<engine::Image>();
        go->AddComponent<engine::Button>();
        return go;
    };
    make("Plain", {-300, 0})->AddComponent<UITemplate::PlaySoundButton>();
    make("Back", {300, 0})->AddComponent<UITemplate::PlaySoundButton>(SoundType::BackButton, 0.3f);
    std::vector<std::pair<SoundType, float>> heard;
    // Declared after the list it writes to, so it is destroyed first and the callback never
    // outlives its target.
    const engine::Connection listening = UITemplate::SoundManager::OnPlaySoundAction.Connect(
        [&](SoundType s, float v, bool) { heard.emplace_back(s, v); });
    world.Step();
    ASSERT_TRUE(engine::UiDriver::Click(world.GetScene(), "Canvas/Plain"));
    world.Step();
    ASSERT_TRUE(engine::UiDriver::Click(world.GetScene(), "Canvas/Back"));
    world.Step();
    // The plain button shows the defaults, Button at 0.7, and the vector comparison also fixes the
    // order and rules out a second request per click.
    EXPECT_EQ(heard, (std::vector<std::pair<SoundType, float>>{{SoundType::Button, 0.7f},
                                                               {SoundType::BackButton, 0.3f}}));
}

}  // namespace
