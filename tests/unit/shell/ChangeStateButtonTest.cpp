/*
 * Drives the state-changing component both directly and through a real button click, then reads
 * the outcome from GameManager. The fixture builds a canvas, an event system and a button whose
 * listener asks for the last state, and steps one frame before each test body runs.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiDriver.h"
#include "shell/ChangeStateButton.h"
#include "shell/GameManager.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TestWorld.h"

namespace {

class ChangeStateButtonTest : public testing::Test {
protected:
    void SetUp() override {
        // The game state is held by GameManager for the whole process, so without this a test
        // would begin in the state the previous one left.
        testing_support::ResetProcessState();
        engine::Screen::SetSize(1080, 1920);
        auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        auto* back =
            engine::GameObject::CreateWith<engine::RectTransform>("Back", canvas->GetTransform());
        back->AddComponent<engine::Image>();
        auto* button = back->AddComponent<engine::Button>();
        states = back->AddComponent<ChangeStateButton>();
        // The component does not react to clicks by itself here; this listener is what ties the
        // click to the step back.
        button->AddListener(states, [this] { states->ChangeStateToLast(); });
        world.Step();
    }
    testing_support::TestWorld world;
    ChangeStateButton* states = nullptr;
};

TEST_F(ChangeStateButtonTest, SetsStatesByValueAndByNameInAnyCase) {
    states->ChangeStateTo(GameState::Home);
    states->ChangeStateTo("settings");
    EXPECT_EQ(GameManager::GetGameState(), GameState::Settings);
    states->ChangeStateTo("LANGUAGES");
    EXPECT_EQ(GameManager::GetGameState(), GameState::Languages);
}

TEST_F(ChangeStateButtonTest, AnUnknownNameIsLoggedAndChangesNothing) {
    states->ChangeStateTo(GameState::Home);
    // Drops whatever the change to Home logged, leaving only the line about the bad name to count.
    world.Log().Clear();
    states->ChangeStateTo("Shop");
    EXPECT_EQ(GameManager::GetGameState(), GameState::Home);
    EXPECT_EQ(world.Log().Count("\"Shop\" names no application state"), 1);
}

TEST_F(ChangeStateButtonTest, AClickOnABackButtonGoesToTheLastState) {
    states->ChangeStateTo(GameState::Home);
    states->ChangeStateTo(GameState::Settings);
    // The history now ends with Home, Settings, so going back from Languages must give Settings
    // rather than Home.
    states->ChangeStateTo(GameState::Languages);
    ASSERT_TRUE(engine::UiDriver::Click(world.GetScene(), "Canvas/Back"));
    world.Step();
    EXPECT_EQ(GameManager::GetGameState(), GameState::Settings);
}

}  // namespace
