/*
 * Answers questions about the running game as JSON text, reading the state afresh on each call and
 * keeping nothing between calls. State, Language and Saved read global state, while Rect and Board
 * need the scene and update its UI before they measure. Both pass their rects through CssRect,
 * which converts from screen pixels to page pixels.
 */
#include "app/PageQueries.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "gameplay/GameSave.h"
#include "gameplay/Scores.h"
#include "localisation/MultiLanguageManager.h"
#include "shell/GameManager.h"

namespace app::page {
namespace {

nlohmann::json CssRect(const engine::RectTransform* rect, float pixelRatio) {
    const engine::Rect local = rect->GetRect();
    float left = 1e30f, right = -1e30f, bottom = 1e30f, top = -1e30f;
    for (const engine::Vector2 corner :
         {engine::Vector2{local.xMin(), local.yMin()}, engine::Vector2{local.xMax(), local.yMax()},
          engine::Vector2{local.xMin(), local.yMax()},
          engine::Vector2{local.xMax(), local.yMin()}}) {
        // All four corners are converted because a rotated object's outermost points may be any of
        // them. The result is the upright box around the object.
        const engine::Vector2 p = engine::RectTransformUtility::LocalPointToScreen(rect, corner);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    // A ratio of 0 or less counts as 1, which also avoids a division by zero. With a screen 800
    // high, a ratio of 2 and a box from 500 to 700, y is (800 - 700) / 2 = 50 and the height is
    // 100.
    const float ratio = pixelRatio > 0 ? pixelRatio : 1.0f;
    // Screen pixels have y up from the bottom edge; the page's go down from the top.
    return {{"x", left / ratio},
            {"y", (static_cast<float>(engine::Screen::Height()) - top) / ratio},
            {"width", (right - left) / ratio},
            {"height", (top - bottom) / ratio}};
}

}  // namespace

std::string State() { return nlohmann::json(ToString(GameManager::GetGameState())).dump(); }

std::string Language() {
    // Pairs that start with a string make the library build an object, not an array. It writes the
    // keys in alphabetical order, so readers should go by key and not by position.
    return nlohmann::json{{"language", MultiLanguage::MultiLanguageManager::GetCurrentLanguage()},
                          {"waiting", MultiLanguage::MultiLanguageManager::WaitingForFace()}}
        .dump();
}

std::string Saved() {
    nlohmann::json out = {{"exists", false}};
    // The store is tested first, so nothing is read from it when there is none. A save that cannot
    // be parsed still answers "exists": false, with the reason beside it.
    if (!engine::PlayerPrefs::HasCurrent() || !Scores::HasSave()) return out.dump();
    GameSave record;
    std::string problem;
    const std::string text = engine::PlayerPrefs::Current().GetString(Scores::SAVE_KEY);
    if (!GameSave::FromJson(text, record, problem)) {
        out["error"] = problem;
        return out.dump();
    }
    int cards = 0;
    if (record.CurrentGameBoard) {
        // Adds 1 for a place that is present and not disabled, else 0. Without a board the count
        // stays 0.
        for (const auto& place : *record.CurrentGameBoard) cards += place && !place->Disabled;
    }
    out = {{"exists", true},
           {"points", record.CurrentPoints},
           {"difficulty", record.CurrentDifficultyIndex},
           {"stage", record.CurrentStage},
           {"time", record.CurrentTime},
           {"cards", cards}};
    return out.dump();
}

std::string Rect(engine::Scene& scene, std::string_view path, float pixelRatio) {
    engine::UISystem::Update(scene);
    const engine::GameObject* go = scene.FindByPath(path);
    // A missing object, an inactive one (itself or through a parent) and one without a
    // RectTransform all give the same answer, the JSON text null.
    const engine::RectTransform* rect =
        go && go->ActiveInHierarchy() ? engine::AsRect(go->GetTransform()) : nullptr;
    return rect ? CssRect(rect, pixelRatio).dump() : "null";
}

std::string Board(engine::Scene& scene, float pixelRatio) {
    engine::UISystem::Update(scene);
    nlohmann::json cards = nlohmann::json::array();
    for (CardBehavior* card : scene.FindObjectsOfType<CardBehavior>()) {
        const engine::GameObject* go = card->GetGameObject();
        const MatrixBoardPlace* place = card->MyMatrixBoardPlace.get();
        // Tested before the face below, so a matched card that is still face up while it shrinks
        // is reported as "cleared", not "up".
        const bool cleared =
            !place || place->Disabled || card->IsErasing() || !go->ActiveInHierarchy();
        // May be null when no controller exists; then no card is ready.
        const GameController* controller = GameController::Instance;
        // As the card's own press handler decides: not turning, and the board not locked.
        const bool ready = !cleared && !card->IsTurned() && !card->IsNotReady() && controller &&
                           controller->NeedCards() && !controller->LockTouch();
        // The face is given for cards lying face down as well, so a test can plan its pairs
        // without turning any. It is empty when the card has no place or no sprite name.
        nlohmann::json entry = {{"path", go->GetPath()},
                                {"face", place && place->SpriteName ? *place->SpriteName : ""},
                                {"state", cleared            ? "cleared"
                                          : card->IsFaceUp() ? "up"
                                                             : "down"},
                                {"ready", ready}};
        const engine::RectTransform* rect = engine::AsRect(go->GetTransform());
        entry["rect"] = rect ? CssRect(rect, pixelRatio) : nlohmann::json(nullptr);
        cards.push_back(std::move(entry));
    }
    return cards.dump();
}

}  // namespace app::page
