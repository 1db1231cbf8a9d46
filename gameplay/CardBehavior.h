#pragma once
// One card of the board: its back and face, the frame colour that marks its state, the timing
// of each flip, when a press may turn it, and its removal. Tells the controller when the
// player turns it and when a matched card has left the board.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connections.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "gameplay/MatrixBoardPlace.h"

namespace engine {
class Sprite;
class Image;
class Button;
class Animator;
class AnimationClip;
}  // namespace engine

class CardBehavior final : public engine::Component {
public:
    using SpriteRef = std::shared_ptr<engine::Sprite>;

    CardBehavior();
    ~CardBehavior() override;
    CardBehavior(const CardBehavior&) = delete;
    CardBehavior& operator=(const CardBehavior&) = delete;

    // Every card that exists, in any scene, active or not: asking the board whether it is
    // ready each frame need not walk the whole scene.
    static const std::vector<CardBehavior*>& Existing() { return Registry(); }

    BoardPlaceRef MyMatrixBoardPlace;
    SpriteRef Picture;                                         // the face
    SpriteRef Shirt;                                           // the back
    engine::Ref<engine::Image> MyImage;                        // shows Shirt or Picture
    engine::Ref<engine::Image> MyCardImage;                    // the frame
    engine::Ref<engine::Button> MyButton;                      // presses turn the card
    engine::Color GreenColor;                                  // frame of a face-down card
    engine::Color WhiteColor;                                  // frame of a face-up card
    engine::Color GrayColor;                                   // frame of an empty place
    std::shared_ptr<engine::AnimationClip> CardAnimationFile;  // the flip; only its length counts
    float CardTurnSpeed = 1;
    float CardDeletingSpeed = 3;

    // The player's turn of a card begins (the card is still face down).
    static inline engine::OwnedEvent<CardBehavior, CardBehavior*> CardTurned;
    // A matched card has been destroyed.
    static inline engine::OwnedEvent<CardBehavior, BoardPlaceRef> CardGone;

    // In a flip, or being removed.
    bool IsNotReady() const;
    // Refuses presses: true unless the board is complete and the attempt still takes cards, in
    // which case it is whether the face is shown.
    bool IsTurned() const;
    bool IsFaceUp() const;
    bool IsErasing() const { return _erasing; }
    // One full flip, in seconds.
    float FlipTime() const;

    // ---- operations ----
    void TurnCard();
    void ClickCardShow();
    void ClickChangePicture();
    void ClickDeactivate();
    void Deactivate();
    void ClickCardCloseDeactivate();
    void ChangePicture();
    void RevealCard();
    void AfterReveal();
    void ClickCardClose();
    void DisableCard();
    void TryCardGone();
    engine::Routine DeleteCard();

    // ---- broadcast handlers ----
    void GameControllerOnNewGame();
    void GameControllerOnShowCards();
    void GameControllerOnNextLevel();
    void GameEventsOnRestartAction();
    void TimeManagerOnTimeOver();

    // Takes the animator, subscribes to the broadcasts and counts itself on the board.
    void Awake() override;
    // Reports a matched card's removal and stops listening.
    void OnDestroy() override;

private:
    static std::vector<CardBehavior*>& Registry();
    bool IsEmptyPlace() const { return MyMatrixBoardPlace && MyMatrixBoardPlace->Disabled; }
    // Schedules a step of a flip; when it runs, it first cancels the step's other pending
    // calls on this card.
    void InvokeStep(void (CardBehavior::*step)(), float delay);
    void SetActiveFlip(bool active);
    void ShowFace();
    void ShowBack();

    engine::Ref<engine::Animator> _myAnim;
    bool _lockTouch = true;
    bool _erasing = false;
    bool _gameRestarting = false;
    bool _awoken = false;
    engine::Connections _subscriptions;
};
