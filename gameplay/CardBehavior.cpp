/*
 * Runs one card by scheduling its flips as delayed steps: the sprite changes at half the flip time
 * and the card unlocks at the end. A press raises CardTurned; the controller collects the attempt,
 * then calls ClickCardClose on a mismatch or TryCardGone on a match, and the destroyed card
 * answers with CardGone. The animator's "Active" flag and `_lockTouch` mark a flip under way,
 * while the sprite on show is the only record of which side is up.
 */
#include "gameplay/CardBehavior.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "gameplay/GameController.h"
#include "gameplay/TimeManager.h"
#include "services/SoundManager.h"
#include "shell/GameEvents.h"

namespace {
constexpr const char* ACTIVE = "Active";
}

std::vector<CardBehavior*>& CardBehavior::Registry() {
    static std::vector<CardBehavior*> cards;
    return cards;
}

// The registry holds raw pointers that the controller's CardsReady follows, so a card must leave
// it before its memory goes.
CardBehavior::~CardBehavior() { std::erase(Registry(), this); }

CardBehavior::CardBehavior() {
    Registry().push_back(this);
    DefineOperation("TurnCard", &CardBehavior::TurnCard);
}

void CardBehavior::InvokeStep(void (CardBehavior::*step)(), float delay) {
    ScheduleCall(
        engine::CallKey::Of(step),
        [this, step] {
            CancelInvoke(step);
            (this->*step)();
        },
        delay, -1);
}

// ---------------------------------------------------------------- state

bool CardBehavior::IsFaceUp() const {
    return MyImage && Picture && MyImage->GetSprite() == Picture;
}

bool CardBehavior::IsNotReady() const { return (_myAnim && _myAnim->GetBool(ACTIVE)) || _erasing; }

bool CardBehavior::IsTurned() const {
    const GameController* gc = GameController::Instance;
    // Awake adds one to ClosedCard and DisableCard takes an empty place off again: 9 cards with 1
    // empty place give 8, the playable count. Matched cards that leave do not lower it.
    if (gc && gc->ClosedCard == gc->CardsAmount && gc->NeedCards()) return IsFaceUp();
    return true;
}

// A 0.5 s clip at speed 2 gives 0.25 s, so the picture changes at 0.125 s. Zero speed falls back
// to the clip's length; no clip gives 0.
float CardBehavior::FlipTime() const {
    const float length = CardAnimationFile ? CardAnimationFile->Length() : 0;
    return CardTurnSpeed != 0 ? length / CardTurnSpeed : length;
}

void CardBehavior::SetActiveFlip(bool active) {
    if (_myAnim) _myAnim->SetBool(ACTIVE, active);
}

void CardBehavior::ShowFace() {
    if (MyImage) MyImage->SetSprite(Picture);
    if (MyCardImage) MyCardImage->SetColor(WhiteColor);
}

void CardBehavior::ShowBack() {
    if (MyImage) MyImage->SetSprite(Shirt);
    if (MyCardImage) MyCardImage->SetColor(GreenColor);
}

// ---------------------------------------------------------------- lifecycle

void CardBehavior::Awake() {
    _awoken = true;
    _myAnim = GetComponent<engine::Animator>();
    if (_myAnim) _myAnim->SetSpeed(CardTurnSpeed);
    if (MyButton) MyButton->AddListener(this, &CardBehavior::TurnCard);
    using CB = CardBehavior;
    _subscriptions += GameController::NewGame.Connect(this, &CB::GameControllerOnNewGame);
    _subscriptions += GameController::ShowCards.Connect(this, &CB::GameControllerOnShowCards);
    _subscriptions += GameController::NextLevel.Connect(this, &CB::GameControllerOnNextLevel);
    _subscriptions += GameEvents::OnRestartAction.Connect(this, &CB::GameEventsOnRestartAction);
    _subscriptions += TimeManager::TimeOver.Connect(this, &CB::TimeManagerOnTimeOver);
    _lockTouch = false;
    if (GameController::Instance) GameController::Instance->ClosedCard += 1;
}

void CardBehavior::OnDestroy() {
    if (!_awoken) return;
    // The controller counts each CardGone towards clearing the board, so empty places, restarts
    // and time over must not raise it.
    if (!_gameRestarting && !IsEmptyPlace() && MyMatrixBoardPlace)
        CardGone.Raise(MyMatrixBoardPlace);
    _subscriptions.Clear();
}

// ---------------------------------------------------------------- the player's turn

void CardBehavior::TurnCard() {
    const GameController* gc = GameController::Instance;
    if (IsTurned() || IsNotReady() || IsEmptyPlace() || _lockTouch) return;
    if (engine::Input::TouchCount() > 1) return;
    if (!gc || !gc->NeedCards() || gc->LockTouch()) return;
    // `_lockTouch` is set only when the step runs, so a second press before then can queue it
    // again; InvokeStep drops the duplicate.
    InvokeStep(&CardBehavior::ClickCardShow, 0);
}

void CardBehavior::ClickCardShow() {
    CardTurned.Raise(this);
    SetActiveFlip(true);
    _lockTouch = true;
    const float d = FlipTime();
    InvokeStep(&CardBehavior::ClickChangePicture, d / 2);
    InvokeStep(&CardBehavior::ClickDeactivate, d);
    CancelInvoke(&CardBehavior::ClickCardShow);
    UITemplate::SoundManager::Play(SoundType::Money, 0.1f);
}

void CardBehavior::ClickChangePicture() { ShowFace(); }

void CardBehavior::ClickDeactivate() {
    SetActiveFlip(false);
    _lockTouch = false;
}
// Separate names give each flip's end its own call key, so one finishing does not cancel
// another's.
void CardBehavior::Deactivate() { ClickDeactivate(); }
void CardBehavior::ClickCardCloseDeactivate() { ClickDeactivate(); }

void CardBehavior::ChangePicture() {
    if (IsFaceUp()) {
        ShowBack();
    } else {
        ShowFace();
    }
}

// With a 0.5 s flip and RevealTime 2, the face shows at 0.25 s, AfterReveal starts at 2 s and the
// back returns at 2.25 s. In between, the visible face makes IsTurned refuse presses.
void CardBehavior::RevealCard() {
    SetActiveFlip(true);
    _lockTouch = true;
    const float d = FlipTime();
    InvokeStep(&CardBehavior::ClickChangePicture, d / 2);
    InvokeStep(&CardBehavior::Deactivate, d);
    InvokeStep(&CardBehavior::AfterReveal,
               GameController::Instance ? GameController::Instance->RevealTime : 2.0f);
}

void CardBehavior::AfterReveal() {
    SetActiveFlip(true);
    _lockTouch = true;
    const float d = FlipTime();
    // This step toggles, so it turns the card back only if the face is showing by then.
    InvokeStep(&CardBehavior::ChangePicture, d / 2);
    InvokeStep(&CardBehavior::Deactivate, d);
}

void CardBehavior::ClickCardClose() {
    SetActiveFlip(true);
    _lockTouch = true;
    const float d = FlipTime();
    InvokeStep(&CardBehavior::ChangePicture, d / 2);
    InvokeStep(&CardBehavior::ClickCardCloseDeactivate, d);
}

void CardBehavior::DisableCard() {
    if (MyButton) MyButton->SetInteractable(false);
    if (MyCardImage) MyCardImage->SetColor(GrayColor);
    // An empty place shows no back: only its grey frame.
    if (MyImage) MyImage->SetColor(MyImage->GetColor().WithAlpha(0));
    if (GameController::Instance) GameController::Instance->ClosedCard -= 1;
}

// ---------------------------------------------------------------- removal

void CardBehavior::TryCardGone() {
    if (!_erasing) StartCoroutine(DeleteCard());
}

// Shrinks by a fixed step per frame: 0.02 s at speed 3 takes off 0.06, so 17 frames, the last
// clamped from -0.02 to 0. CardDeletingSpeed must be positive for the loop to end.
engine::Routine CardBehavior::DeleteCard() {
    _erasing = true;
    float t = 0;
    while (t < 1) {
        t += engine::Time::FixedDeltaTime() * CardDeletingSpeed;
        const float s = std::clamp(1 - t, 0.0f, 1.0f);
        GetTransform()->SetLocalScale({s, s, 1});
        co_await engine::WaitForEndOfFrame{};
    }
    engine::Destroy(GetGameObject());
}

// ---------------------------------------------------------------- broadcasts

void CardBehavior::GameControllerOnNewGame() {
    if (IsEmptyPlace()) {
        DisableCard();
    } else {
        RevealCard();
    }
}

void CardBehavior::GameControllerOnShowCards() {
    // Empty places are skipped because ContinueSavedGame has already disabled them; a second
    // DisableCard would lower ClosedCard again.
    if (!IsEmptyPlace()) RevealCard();
}

void CardBehavior::GameControllerOnNextLevel() {
    if (IsEmptyPlace()) TryCardGone();
}

void CardBehavior::GameEventsOnRestartAction() {
    _gameRestarting = true;
    engine::Destroy(GetGameObject());
}

void CardBehavior::TimeManagerOnTimeOver() {
    // Set before the removal so that OnDestroy stays silent, even for a matched card already
    // shrinking.
    _gameRestarting = true;
    TryCardGone();
}
