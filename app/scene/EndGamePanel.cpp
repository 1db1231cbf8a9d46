/*
 * Builds the end-of-game card and wires it to a UITemplate::EndGameManager component on the panel.
 * BuildEndGamePanel makes the pieces in drawing order, so a later piece lies over an earlier one,
 * and notes those the manager needs in a local Parts. The manager is added before the buttons
 * because their listeners point at it, and Bind comes last, when the parts have been filled in.
 * Presses on restart, share and store go to the manager, while home and rate go through a
 * ChangeStateButton on the button itself.
 */
#include "app/scene/Panels.h"

#include "app/scene/SceneParts.h"
#include "app/scene/Widgets.h"
#include "app/theme/GameTheme.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "localisation/AccessibleName.h"
#include "localisation/TranslationKeys.h"
#include "screens/EndGameManager.h"
#include "shell/ChangeStateButton.h"

namespace app {
namespace {

using engine::RectTransform;

// Makes a disc of the given diameter. With fill set it becomes a radial image that grows clockwise
// from the top and starts empty, so nothing of it shows until a fill amount is given.
engine::Image* Circle(const std::string& name, RectTransform* parent, float size,
                      engine::Color colour, bool fill) {
    engine::Image* disc = MakeDisc(name, parent, colour);
    disc->GetRectTransform()->SetSizeDelta({size, size});
    if (fill) {
        disc->SetType(engine::Image::Type::Filled);
        disc->SetFillMethod(engine::Image::FillMethod::Radial360);
        disc->SetFillOrigin(engine::Image::Origin360::Top);
        disc->SetFillClockwise(true);
        disc->SetFillAmount(0);
    }
    return disc;
}

// Puts the ChangeStateButton on the button's own object and captures the target state by value, so
// the listener still has it after this function returns.
void StateButton(engine::Button* button, GameState state) {
    auto* change = button->GetGameObject()->AddComponent<ChangeStateButton>();
    button->AddListener(change, [change, state] { change->ChangeStateTo(state); });
}

}  // namespace

UITemplate::EndGameManager* BuildEndGamePanel(RectTransform* parent) {
    RectTransform* panel = MakePanel("EndGame", parent);
    engine::Image* card = MakeBox("Card", panel, theme::PanelSurface(), theme::PANEL_CORNER_SCALE);
    RectTransform* rt = card->GetRectTransform();
    // The anchors sit on the parent's corners, so the offsets are insets: positive from the lower
    // left, negative from the upper right. With a margin of 40 and an extra of 60, the card keeps
    // 40 free at the sides and 100 above and below.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({theme::SAFE_MARGIN, theme::SAFE_MARGIN + theme::END_CARD_EXTRA_MARGIN});
    rt->SetOffsetMax({-theme::SAFE_MARGIN, -theme::SAFE_MARGIN - theme::END_CARD_EXTRA_MARGIN});
    KeepPortraitWidth(rt);

    auto* manager = panel->GetGameObject()->AddComponent<UITemplate::EndGameManager>();
    UITemplate::EndGameManager::Parts parts;
    parts._gameOverColor = theme::GameOver();
    parts._victoryColor = theme::Victory();

    engine::Text* headline =
        MakeLocalisedLabel("Headline", rt, "", TextRole::Title, theme::GameOver());
    Place(static_cast<RectTransform*>(headline->GetTransform()), {0.5f, 1},
          {0, theme::END_HEADLINE_Y}, {theme::INNER_WIDTH, theme::END_HEADLINE_HEIGHT});
    // A pivot on the top edge makes END_HEADLINE_Y the distance from the card's top to the
    // headline's top, whatever the headline's height.
    static_cast<RectTransform*>(headline->GetTransform())->SetPivot({0.5f, 1});
    // A long translation shrinks to fit the frame, but not below HEADING_SIZE.
    headline->SetResizeTextForBestFit(true);
    headline->SetBestFitRange(theme::HEADING_SIZE, theme::TITLE_SIZE);
    parts._endGameText = headline;

    // Nested rings: the record outside in grey, the final score inside in green.
    const float outer = theme::END_CIRCLE_SIZE;
    // The rings are stacked discs, each smaller one covering the middle of those before it, so the
    // order of the calls matters. With outer 400, ring 30 and gap 20 the diameters are 400, 340,
    // 320 and 260. Both rings come out 30 thick, with 10 between them, because the gap is taken
    // from the diameter and so is halved on each side.
    const float ring = theme::END_CIRCLE_RING;
    const float gap = theme::END_CIRCLE_GAP;
    const engine::Vector2 centre{0.5f, theme::END_CENTRE_ANCHOR_Y};
    RectTransform* circles = PlacedRect("ScoreCircles", rt, centre, {0, 0}, {outer, outer});
    circles->SetPivot({0.5f, 0.5f});
    Circle("RecordTrack", circles, outer, theme::CircleTrack(), false);
    parts._recordScoreCircle = Circle("RecordCircle", circles, outer, theme::RecordCircle(), true);
    Circle("Gap", circles, outer - 2 * ring, theme::CircleHole(), false);
    Circle("CurrentTrack", circles, outer - 2 * ring - gap, theme::CircleTrack(), false);
    parts._currentScoreCircle =
        Circle("CurrentCircle", circles, outer - 2 * ring - gap, theme::Victory(), true);
    // Taking off another 2 * ring from the current circle's diameter leaves the inner ring as
    // thick as the outer one.
    Circle("Hole", circles, outer - 4 * ring - gap, theme::CircleHole(), false);
    engine::Text* score = MakeNumberLabel("Score", circles, TextRole::Title, theme::TextOnPanel());
    score->SetFontSize(theme::END_SCORE_SIZE);
    static_cast<RectTransform*>(score->GetTransform())->StretchToParent();
    score->SetText("0");
    // The circles say what the figure is to the eye; the mirror says it in words.
    score->GetGameObject()->AddComponent<MultiLanguage::AccessibleName>()->TranslateId =
        MultiLanguage::Keys::YOUR_SCORE;
    parts._currentScoreText = score;
    parts._scoreCircles = circles->GetGameObject();

    // A complete run: the ghost holds up the trophy.
    RectTransform* victory = PlacedRect("Victory", rt, centre, {0, 0}, {outer, outer});
    // Same centre and size as the score circles, so the picture can take their place without
    // moving anything else on the card.
    victory->SetPivot({0.5f, 0.5f});
    engine::Image* ghost = MakePicture("Ghost", victory, "sprites/ghost");
    Place(ghost->GetRectTransform(), {0.5f, 0.5f}, {0, theme::END_GHOST_Y},
          {theme::END_GHOST_SIZE, theme::END_GHOST_SIZE});
    engine::Image* trophy = MakePicture("Trophy", victory, "sprites/trophy");
    Place(trophy->GetRectTransform(), {0.5f, 0.5f}, {0, theme::END_TROPHY_Y},
          {theme::END_TROPHY_SIZE, theme::END_TROPHY_SIZE});
    // Starts hidden while the circles start visible; the manager gets both objects through parts.
    victory->GetGameObject()->SetActive(false);
    parts._victoryAnimation = victory->GetGameObject();

    engine::Button* restart =
        MakeTextButton("Restart", rt, MultiLanguage::Keys::PLAY_AGAIN, ButtonStyle::Primary);
    Place(restart->GetRectTransform(), {0.5f, 0}, {0, theme::END_RESTART_Y},
          {theme::END_BUTTON_WIDTH, theme::BUTTON_HEIGHT});
    // The pivot on the bottom edge makes END_RESTART_Y the space between the card's bottom and the
    // button's bottom.
    restart->GetRectTransform()->SetPivot({0.5f, 0});
    restart->AddListener(manager, &UITemplate::EndGameManager::Restart);
    parts._restartButton = restart->GetGameObject();

    RectTransform* row = PlacedRect("Buttons", rt, {0.5f, 0}, {0, theme::END_BUTTON_ROW_Y},
                                    {theme::INNER_WIDTH, theme::ROUND_BUTTON_SIZE});
    row->SetPivot({0.5f, 0});
    // The buttons a result shows stand side by side in the middle of the row; hidden ones
    // leave no gap.
    auto* line = row->GetGameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    line->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    line->SetSpacing(theme::END_ICON_GAP);
    // With forced expansion the spare width would be shared out among the buttons and pull them
    // apart.
    line->SetChildForceExpandWidth(false);
    line->SetChildForceExpandHeight(false);
    const float size = theme::ROUND_BUTTON_SIZE;
    // Captures by reference, which holds because the lambda is called only inside this function.
    auto round = [&](const std::string& name, const std::string& icon) {
        return MakeIconButton(name, row, icon, theme::PrimaryButton(), size);
    };
    engine::Button* home = round("Home", "sprites/icon_home");
    // Replaces the primary colour that the helper gave the button. Only the look changes: the
    // button still takes presses.
    home->GetComponent<engine::Image>()->SetColor(theme::ButtonDisabled());
    // Home is not recorded in parts, unlike the share, store and rate buttons, so the manager gets
    // no handle to it from here.
    StateButton(home, GameState::Home);
    engine::Button* share = round("Share", "sprites/icon_share");
    share->AddListener(manager, &UITemplate::EndGameManager::Share);
    parts._shareButton = share->GetGameObject();
    engine::Button* store = round("Store", "sprites/icon_store");
    store->AddListener(manager, &UITemplate::EndGameManager::OpenStore);
    parts._storeButton = store->GetGameObject();
    engine::Button* rate = round("Rate", "sprites/icon_rate");
    StateButton(rate, GameState::Rate);
    parts._rateButton = rate->GetGameObject();

    // What a share did, for a few seconds, under the score circles and above Play again, so it
    // hides no button; presses pass through.
    engine::Image* notice =
        MakeBox("ShareNotice", rt, theme::Announcement(), theme::BUTTON_CORNER_SCALE);
    // Measured from the circles' centre: with outer 400 and a gap of 20 the offset is -220, and
    // the circles end at -200. The top pivot set below makes that the notice's upper edge, so a
    // taller notice grows downwards.
    Place(notice->GetRectTransform(), centre, {0, -outer / 2 - theme::END_NOTICE_GAP},
          {theme::INNER_WIDTH, theme::END_NOTICE_HEIGHT});
    notice->GetRectTransform()->SetPivot({0.5f, 1});
    notice->SetRaycastTarget(false);
    MultiLanguage::MultiLanguageText* noticeText = MakeLocalisedLabel(
        "Text", notice->GetTransform(), "", TextRole::Body, theme::TextOnPanel());
    static_cast<RectTransform*>(noticeText->GetTransform())->StretchToParent();
    // On stretched anchors the size delta is added to the parent's size instead of being a size of
    // its own, so this has to follow StretchToParent.
    noticeText->GetRectTransform()->SetSizeDelta(theme::NOTICE_TEXT_INSET);
    noticeText->SetResizeTextForBestFit(true);
    noticeText->SetBestFitRange(theme::SMALL_SIZE, theme::BODY_SIZE);
    notice->GetGameObject()->SetActive(false);
    parts._shareNotice = notice->GetGameObject();
    parts._shareNoticeText = noticeText;
    parts.ShareNoticeSeconds = theme::SHARE_NOTICE_SECONDS;
    manager->Bind(parts);
    return manager;
}

}  // namespace app
