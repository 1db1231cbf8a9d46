#pragma once
// Puts the game controller straight on a stage, for benchmarks, measurements and the scripted
// driver's "deal": the board in play is removed and `stage` of `difficulty` dealt as a next round.

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"

class GameControllerAccess {
public:
    // Removes the board in play and deals `stage` of `difficulty` as a next round.
    static void Deal(GameController& gc, engine::RectTransform* board, int difficulty, int stage) {
        gc._gameStarted = false;
        gc.StopAllCoroutines();
        for (CardBehavior* c : board->GetGameObject()->GetComponentsInChildren<CardBehavior>(
                 engine::Include::Inactive))
            engine::DestroyImmediate(c->GetGameObject());
        SetNextRoundAt(gc, difficulty, stage);
        gc.PrepareGameboard();
    }
    // The state after clearing a round of `stage`, so that the next board is that stage again.
    static void SetNextRoundAt(GameController& gc, int difficulty, int stage) {
        gc._currentDifficulty = difficulty;
        gc._currentStage = stage;
        gc._cardMatches = stage + 2;
        gc._levelsForGrow = 0;
        gc._nextRound = true;
    }
    static void Capture(GameController& gc) { gc.CaptureSavedGame(); }
    // Takes every card off the board, as between two rounds.
    static void ClearBoard(GameController& gc, engine::RectTransform* board) {
        gc._gameStarted = false;
        gc.StopAllCoroutines();
        for (CardBehavior* c : board->GetGameObject()->GetComponentsInChildren<CardBehavior>(
                 engine::Include::Inactive))
            engine::DestroyImmediate(c->GetGameObject());
    }
};
