#include "app/scene/GameScene.h"

#include "app/scene/CardFrame.h"
#include "app/scene/CardPictureSize.h"
#include "app/scene/Gradient.h"
#include "app/scene/Panels.h"
#include "app/scene/SceneParts.h"
#include "app/scene/TuningHotkey.h"
#include "app/scene/Widgets.h"
#include "app/theme/GameTheme.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/image/SpriteLoader.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "gameplay/GamePresets.h"
#include "gameplay/GameServices.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/TimeManager.h"
#include "localisation/MultiLanguageManager.h"
#include "localisation/TranslationKeys.h"
#include "screens/EndGameManager.h"
#include "screens/SaveTroubleNotice.h"
#include "screens/StageAnnouncer.h"
#include "screens/UiPelquin.h"
#include "services/AdManager.h"
#include "shell/GameManager.h"
#include "shell/HomeUiManager.h"
#include "shell/UiManager.h"

namespace app {

namespace {

using engine::GameObject;
using engine::RectTransform;

// The card's animator controller and its flip clip, read once from the assets.
std::shared_ptr<engine::AnimatorController> CardController() {
    static std::shared_ptr<engine::AnimatorController> controller = [] {
        auto path = engine::Resources::Current().ResolvePath("animations/card", {".json"});
        return path ? engine::AnimatorController::LoadFromFile(*path) : nullptr;
    }();
    return controller;
}

std::shared_ptr<engine::AnimationClip> FlipClip() {
    auto controller = CardController();
    if (!controller) return nullptr;
    const int state = controller->FindState("Flip");
    return state >= 0 ? controller->States()[static_cast<size_t>(state)].clip : nullptr;
}

// Short effects are decoded up front; the music is streamed from its file as it plays.
std::shared_ptr<engine::AudioClip> LoadClip(const std::string& name, bool streamed = false) {
    auto file = engine::Resources::Current().ResolvePath("sounds/" + name, {".wav", ".ogg"});
    if (!file) return nullptr;
    return streamed ? engine::AudioClip::StreamFromFile(*file)
                    : engine::AudioClip::LoadFromFile(*file);
}

std::vector<std::string> PictureNames() {
    std::vector<std::string> names;
    auto text = engine::Resources::Current().LoadText("icons/pictures");
    if (!text) return names;
    std::string line;
    for (char c : *text + "\n") {
        if (c == '\n') {
            if (!line.empty()) names.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    return names;
}

GameObject* BuildCard(engine::Transform* parent) {
    RectTransform* root = MakeRect("Card", parent);
    GameObject* go = root->GetGameObject();
    go->SetActive(false);  // created once its parts are set
    root->SetSizeDelta({200, 200});

    // The frame, tinted by the card's state; the empty-place grey turns it into a dashed outline.
    auto* frame = go->AddComponent<CardFrame>();
    frame->EmptyColor = theme::CardFrameEmpty();
    frame->SetSprite(game_services::LoadSprite("sprites/card_frame"));
    frame->SetColor(theme::CardFrameFaceDown());
    RectTransform* faceRect = StretchedRect("Face", root);
    const float inset = theme::CARD_FACE_INSET;
    faceRect->SetAnchors({inset, inset}, {1 - inset, 1 - inset});
    faceRect->SetSizeDelta({0, 0});
    auto* face = faceRect->GetGameObject()->AddComponent<engine::Image>();
    face->SetPreserveAspect(true);
    face->SetRaycastTarget(false);

    auto* button = go->AddComponent<engine::Button>();
    button->SetTransition(engine::Selectable::Transition::None);
    button->SetTargetGraphic(frame);

    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetController(CardController());

    auto* card = go->AddComponent<CardBehavior>();
    card->Shirt = game_services::LoadSprite("sprites/card_back");
    card->MyImage = face;
    card->MyCardImage = frame;
    card->MyButton = button;
    card->GreenColor = theme::CardFrameFaceDown();
    card->WhiteColor = theme::CardFrameFaceUp();
    card->GrayColor = theme::CardFrameEmpty();
    card->CardAnimationFile = FlipClip();
    face->SetSprite(card->Shirt);
    if (!card->Shirt) face->SetColor(theme::CardBack());
    go->SetActive(true);
    return go;
}

}  // namespace

engine::Prefab MakeCardTemplate() { return engine::Prefab("Card", BuildCard); }

void InstallSpriteLoader() {
    // Each picture is read once and shared by every card that shows it; its pixels are decoded
    // when it is first drawn. A card's picture is its 160-pixel PNG where that is about the size
    // the screen draws it, and its SVG rasterised at that size where the screen has more pixels
    // (a phone's browser, a large or dense desktop window): stretched, the PNG looks soft beside
    // the text.
    const int edge = CardPictureEdge(engine::Screen::Width(), engine::Screen::Height());
    auto cache = std::make_shared<std::map<std::string, std::shared_ptr<engine::Sprite>>>();
    game_services::SetPictureLoader(
        [cache, edge](const std::string& path) -> std::shared_ptr<engine::Sprite> {
            if (auto it = cache->find(path); it != cache->end()) return it->second;
            engine::Resources& resources = engine::Resources::Current();
            auto file = resources.ResolvePath(path, {".png", ".svg"});
            std::shared_ptr<engine::Sprite> sprite =
                file ? engine::SpriteLoader::LoadOnDemand(file->string()) : nullptr;
            const std::filesystem::path svg = resources.AssetsFolder() / (path + ".svg");
            std::error_code ec;
            if (path.starts_with("icons/") &&
                (!sprite || UseScalablePicture(sprite->Size().x, edge)) &&
                std::filesystem::is_regular_file(svg, ec)) {
                engine::SpriteOptions sized;
                sized.Width = sized.Height = std::max(edge, CARD_PICTURE_PNG_EDGE);
                if (auto scaled = engine::SpriteLoader::LoadOnDemand(svg.string(), sized)) {
                    sprite = std::move(scaled);
                }
            }
            // A file that cannot be loaded is tried (and reported) once, not once per card.
            (*cache)[path] = sprite;
            return sprite;
        });
}

GameScene BuildGameScene() {
    GameScene s;

    // The singletons of the game, each on its own object.
    s.StateMachine = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // The panel manager forwards the back key; one release makes one back request.
    s.StateMachine->ReadsBackKey = false;
    s.Score = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
    s.Timer = GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    GameObject::Create("AdManager")->AddComponent<UITemplate::AdManager>();
    // The language: the player's choice or the system's, with its dictionary, before any label.
    GameObject::Create("MultiLanguageManager")->AddComponent<MultiLanguage::MultiLanguageManager>();

    RectTransform* canvasRect = MakeRect("Canvas", nullptr);
    s.Root = canvasRect->GetGameObject();
    s.Canvas = s.Root->AddComponent<engine::Canvas>();
    auto* scaler = s.Root->AddComponent<engine::CanvasScaler>();
    scaler->SetScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({theme::REFERENCE_WIDTH, theme::REFERENCE_HEIGHT});
    scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);

    RectTransform* sky = StretchedRect("Background", canvasRect);
    auto* gradient = sky->GetGameObject()->AddComponent<Gradient>();
    gradient->Top = theme::BackgroundTop();
    gradient->Bottom = theme::BackgroundBottom();
    gradient->SetRaycastTarget(false);

    // Every panel lies above the banner area.
    RectTransform* panels = StretchedRect("Panels", canvasRect);
    panels->SetOffsetMin({0, theme::BANNER_HEIGHT});
    RectTransform* banner = MakeRect("BannerArea", canvasRect);
    banner->SetAnchors({0, 0}, {1, 0});
    banner->SetPivot({0.5f, 0});
    banner->SetSizeDelta({0, theme::BANNER_HEIGHT});
    auto* bannerImage = banner->GetGameObject()->AddComponent<engine::Image>();
    bannerImage->SetColor(theme::BannerArea());

    auto* ui = s.Root->AddComponent<UiManager>();
    s.Ui = ui;
    const HomePanelParts home = BuildHomePanel(panels);
    s.HomePanel = home.Panel;
    s.Home = home.Home;
    UiManager::Parts uiParts;
    uiParts._homePanel = home.Panel;
    uiParts._settingsPanel = BuildSettingsPanel(panels);
    uiParts._packagesPanel = BuildPackagesPanel(panels);
    uiParts._levelsPanel = BuildLevelsPanel(panels);
    uiParts._wheelPanel = BuildWheelPanel(panels);
    uiParts._statisticPanel = BuildStatisticsPanel(panels);
    uiParts._rankPanel = BuildRankPanel(panels);
    const GamePanelParts game = BuildGamePanel(panels);
    s.GamePanel = game.Panel;
    s.Board = game.Board;
    s.Hud = game.Hud;
    s.Hud->HomeHighscoreText = home.BestLabel;
    uiParts._gamePanel = game.Panel;
    uiParts._pausePanel = BuildPausePanel(panels);
    uiParts._levelClearPanel = BuildLevelClearPanel(panels);
    uiParts._ratePanel = BuildRatePanel(panels);
    uiParts._languagesPanel = BuildLanguagesPanel(panels);
    s.EndGame = BuildEndGamePanel(panels);
    s.EndPanel = s.EndGame->GetGameObject();
    uiParts._endGamePanel = s.EndPanel;
    ui->Bind(uiParts);

    // The tuning panel has no state: a developer opens it over any screen with F9.
    s.Tuning = BuildTuningPanel(panels);
    s.Root->AddComponent<TuningHotkey>()->Panel = s.Tuning;

    // Over every screen, once, when progress cannot be written; presses pass through.
    engine::Image* saveNotice =
        MakeBox("SaveNotice", canvasRect, theme::Announcement(), theme::BUTTON_CORNER_SCALE);
    Place(saveNotice->GetRectTransform(), {0.5f, 1}, {0, -140},
          {theme::INNER_WIDTH, theme::SHARE_NOTICE_HEIGHT});
    saveNotice->GetRectTransform()->SetPivot({0.5f, 1});
    saveNotice->SetRaycastTarget(false);
    MultiLanguage::MultiLanguageText* saveNoticeText = MakeLocalisedLabel(
        "Text", saveNotice->GetTransform(), std::string(MultiLanguage::Keys::PROGRESS_NOT_SAVED),
        TextRole::Body, theme::TextOnPanel());
    static_cast<RectTransform*>(saveNoticeText->GetTransform())->StretchToParent();
    saveNoticeText->GetRectTransform()->SetSizeDelta(theme::NOTICE_TEXT_INSET);
    saveNoticeText->SetResizeTextForBestFit(true);
    saveNoticeText->SetBestFitRange(theme::SMALL_SIZE, theme::BODY_SIZE);
    saveNotice->GetGameObject()->SetActive(false);
    s.SaveNotice = s.Root->AddComponent<UITemplate::SaveTroubleNotice>();
    s.SaveNotice->Bind({._notice = saveNotice->GetGameObject()});
    RectTransform* board = s.Board;

    GameObject* presets = GameObject::Create("GamePresets");
    s.Presets = presets->AddComponent<GamePresets>();
    s.Presets->Difficulties = theme::DifficultyPresets();

    // The controller last: its references are ready when it is created.
    GameObject* controllerObject = GameObject::Create("GameController");
    controllerObject->SetActive(false);
    auto* effects = GameObject::Create("Sound", controllerObject->GetTransform())
                        ->AddComponent<engine::AudioSource>();
    auto* music = GameObject::Create("Music", controllerObject->GetTransform())
                      ->AddComponent<engine::AudioSource>();
    music->SetLoop(true);
    music->SetClip(LoadClip("music", /*streamed=*/true));
    music->SetPlayOnAwake(true);
    // The music's level under the effects is in the file itself (tools/make-sounds), so it plays
    // at full volume and the mixer copies it instead of scaling every sample.
    s.Controller = controllerObject->AddComponent<GameController>();
    s.Controller->SoundSource = effects;
    s.Controller->MusicSource = music;
    s.Controller->ButtonSound = LoadClip("button");
    s.Controller->CardSound = LoadClip("card");
    s.Controller->CardGoneSound = LoadClip("match");
    s.Controller->NextStageSound = LoadClip("nextlevel");
    s.Controller->GameBoard = board;
    s.Controller->CardPrefab = MakeCardTemplate();
    s.Controller->EndGameManager = s.EndGame;
    s.Controller->CardPictureNames = PictureNames();
    for (const std::string& name : s.Controller->CardPictureNames) {
        if (auto sprite = game_services::LoadCardPicture(name)) {
            s.Controller->CardSprites.push_back(sprite);
        } else {
            engine::Log::Error("Card picture \"icons/", name, "\" cannot be loaded; left out");
        }
    }
    controllerObject->SetActive(true);
    return s;
}

std::vector<std::function<void()>> GameScreenGlyphSteps(const GameScene& scene) {
    std::vector<std::function<void()>> steps;
    if (!scene.GamePanel) return steps;
    auto add = [&steps](engine::Ref<engine::Text> label, std::string text) {
        steps.push_back([label, text = std::move(text)] {
            if (label) label->PrepareGlyphs(text);
        });
    };
    // What each label shows now, and the digits, which most of them show sooner or later (the
    // countdown, the score, the stage, the level), two at a time as a short label holds them.
    for (engine::Text* text :
         scene.GamePanel->GetComponentsInChildren<engine::Text>(engine::Include::Inactive)) {
        add(text, text->GetText());
        for (const char* digits : {"01", "23", "45", "67", "89"}) add(text, digits);
    }
    for (UITemplate::StageAnnouncer* announcer :
         scene.GamePanel->GetComponentsInChildren<UITemplate::StageAnnouncer>(
             engine::Include::Inactive)) {
        for (UITemplate::StageAnnouncer::Written& w : announcer->TextsItMayWrite())
            add(w.Label, std::move(w.Text));
    }
    return steps;
}

void PrepareGameScreenGlyphs(const GameScene& scene) {
    for (const auto& step : GameScreenGlyphSteps(scene)) step();
}

}  // namespace app
