/*
 * Builds the game scene in a test world and plays it by stepping frames and sending pointer
 * events. The helpers build on each other: ClearBoard repeats PlayMatch, which picks a group from
 * Groups and hands it to Turn, which waits and then calls Click for each card. Cards can be
 * destroyed while frames run, so raw card pointers are good only until the next step, and the
 * waiting helpers hold `engine::Ref` instead.
 */
#include "tests/support/GameWorld.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "gameplay/GamePresets.h"
#include "gameplay/Scores.h"
#include "shell/GameEvents.h"
#include "tests/support/ProcessState.h"

namespace testing_support {

GameWorld::GameWorld(const WorldSetup& setup) : _world(setup) {
    // State left in the process by an earlier test must go before the scene is built on it.
    ResetProcessState();
    app::InstallSpriteLoader();
    _scene = app::BuildGameScene();
    _world.Step();
}

GameWorld::~GameWorld() = default;

bool GameWorld::StepUntil(const std::function<bool()>& done, double maxSeconds) {
    // The division is cut to a whole number and one is added: 1 second at 0.25 a frame gives 5
    // frames, and 0 seconds still gives one.
    const int frames = static_cast<int>(maxSeconds / _world.Backend().Step()) + 1;
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        _world.Step();
    }
    return done();
}

std::vector<CardBehavior*> GameWorld::AllCards() const {
    if (!_scene.Board) return {};
    return _scene.Board->GetGameObject()->GetComponentsInChildren<CardBehavior>(
        engine::Include::Inactive);
}

std::vector<CardBehavior*> GameWorld::Cards() const {
    std::vector<CardBehavior*> cards;
    for (CardBehavior* c : AllCards()) {
        // A card being erased or destroyed can still be found as an object, so it is left out
        // here.
        if (c->MyMatrixBoardPlace && !c->MyMatrixBoardPlace->Disabled && !c->IsErasing() &&
            !c->GetGameObject()->IsDestroyRequested())
            cards.push_back(c);
    }
    return cards;
}

std::map<std::string, std::vector<CardBehavior*>> GameWorld::Groups() const {
    std::map<std::string, std::vector<CardBehavior*>> groups;
    // Cards without a picture name share the group "".
    for (CardBehavior* c : Cards())
        groups[c->MyMatrixBoardPlace->SpriteName.value_or("")].push_back(c);
    return groups;
}

void GameWorld::Click(CardBehavior* card) {
    auto* rect = dynamic_cast<engine::RectTransform*>(card->GetTransform());
    const engine::Vector2 p = rect ? rect->WorldRect().center() : engine::Vector2{};
    const engine::Graphic* hit = engine::GraphicRaycaster::Raycast(_world.GetScene(), p);
    // Something covering the card fails the test, but the press still goes ahead.
    if (!hit || !hit->GetTransform()->IsChildOf(card->GetTransform()))
        ADD_FAILURE() << "the press on " << card->GetGameObject()->GetPath() << " lands on "
                      << (hit ? hit->GetGameObject()->GetPath() : std::string("nothing"));
    engine::Input::PointerMove(p);
    engine::Input::PointerDown(p);
    _world.Step();
    engine::Input::PointerUp(p);
    _world.Step();
    _world.Step();  // the card starts its turn on the frame after the click
}

void GameWorld::ChooseDifficulty(DifficultyType type) {
    // With no preset of this type the current difficulty stays, and the restart is raised all the
    // same.
    for (const LevelDifficulty& d : _scene.Presets->Difficulties) {
        if (d.DifficultyType == type) Scores::Instance().CurrentDifficulty = d;
    }
    GameEvents::RestartAction();
}

bool GameWorld::WaitUntilPlaying(double maxSeconds) {
    return StepUntil([this] { return Controller().GameStarted() && Controller().CardsReady(); },
                     maxSeconds);
}

bool GameWorld::WaitUntilCardsReady(double maxSeconds) {
    return StepUntil([this] { return Controller().CardsReady(); }, maxSeconds);
}

void GameWorld::Turn(const std::vector<CardBehavior*>& cards) {
    for (CardBehavior* card : cards) {
        engine::Ref<CardBehavior> ref(card);
        // Also ends when the card is gone, which is then skipped. After 5 seconds the card is
        // pressed anyway.
        StepUntil([&] { return !ref || (!ref->IsNotReady() && !Controller().LockTouch()); }, 5);
        if (ref) Click(card);
    }
}

void GameWorld::PlayMatch() {
    auto groups = Groups();
    if (groups.empty()) return;
    // Taken before Turn, while the pointers are still valid; each becomes false once its card is
    // destroyed.
    std::vector<engine::Ref<CardBehavior>> refs;
    for (CardBehavior* c : groups.begin()->second) refs.emplace_back(c);
    Turn(groups.begin()->second);
    StepUntil(
        [&] { return std::none_of(refs.begin(), refs.end(), [](auto& r) { return bool(r); }); }, 5);
}

void GameWorld::ClearBoard() {
    // The limit of 64 matches keeps a board that never clears from hanging the test.
    for (int guard = 0; guard < 64 && Controller().GameStarted() && !Cards().empty(); ++guard)
        PlayMatch();
}

}  // namespace testing_support
