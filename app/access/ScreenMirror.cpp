#include "app/access/ScreenMirror.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Navigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/TimeManager.h"
#include "localisation/AccessibleName.h"
#include "localisation/MultiLanguageManager.h"
#include "localisation/TranslationKeys.h"
#include "screens/UiPelquin.h"
#include "shell/GameManager.h"

namespace app {
namespace {

namespace Keys = MultiLanguage::Keys;
using MultiLanguage::MultiLanguageManager;

std::string Translated(std::string_view key) {
    std::string text;
    MultiLanguageManager::GetTranslateString(key, text);
    return text;
}

// The snapshot's JSON is written as text here, a few fields at a time: `text` as a JSON string,
// quotes, backslashes and control characters escaped (the page decodes the bytes as UTF-8).
void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// `"key":` and the value as a JSON string.
void AppendField(std::string& out, std::string_view key, std::string_view text) {
    AppendQuoted(out, key);
    out += ':';
    AppendQuoted(out, text);
}

// `"key":` and a value already written as JSON (a number, true, an array).
void AppendRaw(std::string& out, std::string_view key, std::string_view json) {
    AppendQuoted(out, key);
    out += ':';
    out += json;
}

// The entries, each already JSON, as one array.
template <typename T>
std::string ArrayOf(const std::vector<T>& items) {
    std::string out = "[";
    for (const T& item : items) {
        if (out.size() > 1) out += ',';
        out += item.Entry;
    }
    return out + "]";
}

// "Row {0}, column {1}: {2}" with its placeholders filled.
std::string Filled(std::string text, const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        if (const size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), values[i]);
    }
    return text;
}

// A label's words without its markup: colour and size tags, icon names in brackets.
std::string Plain(const std::string& text) {
    std::string out;
    char closing = 0;
    for (const char c : text) {
        if (closing) {
            if (c == closing) closing = 0;
            continue;
        }
        if (c == '<') closing = '>';
        else if (c == '[') closing = ']';
        else out += c == '\n' ? ' ' : c;
    }
    // Spaces left where an icon stood are folded.
    std::string folded;
    for (const char c : out)
        if (c != ' ' || (!folded.empty() && folded.back() != ' ')) folded += c;
    while (!folded.empty() && folded.back() == ' ') folded.pop_back();
    return folded;
}

// The object's path, with "[n]" after a name that n earlier siblings share ("List/Package[2]"),
// so that rows built from one template are told apart.
std::string MirrorPath(const engine::GameObject* go) {
    std::string path;
    for (; go; go = go->GetParent()) {
        std::string part = go->GetName();
        if (const engine::GameObject* parent = go->GetParent()) {
            int before = 0;
            for (size_t i = 0; i < parent->ChildCount() && parent->GetChild(i) != go; ++i)
                before += parent->GetChild(i)->GetName() == go->GetName();
            if (before > 0) part += "[" + std::to_string(before) + "]";
        }
        path = path.empty() ? part : part + "/" + path;
    }
    return path;
}

engine::GameObject* FindByMirrorPath(const engine::Scene& scene, std::string_view path) {
    engine::GameObject* go = nullptr;
    size_t at = 0;
    while (at <= path.size()) {
        const size_t end = std::min(path.find('/', at), path.size());
        std::string_view part = path.substr(at, end - at);
        at = end + 1;
        int index = 0;
        if (const size_t open = part.find('[');
            open != std::string_view::npos && part.back() == ']') {
            index = std::atoi(std::string(part.substr(open + 1)).c_str());
            part = part.substr(0, open);
        }
        if (!go) {
            go = scene.FindByPath(part);
        } else {
            engine::GameObject* next = nullptr;
            for (size_t i = 0; i < go->ChildCount() && !next; ++i) {
                engine::GameObject* child = go->GetChild(i);
                if (child->GetName() == part && index-- == 0) next = child;
            }
            go = next;
        }
        if (!go) return nullptr;
    }
    return go;
}

engine::Vector2 CentreOf(const engine::GameObject* go) {
    const engine::RectTransform* rt = engine::AsRect(go->GetTransform());
    return rt ? rt->WorldRect().center() : engine::Vector2{};
}

// The panel (or other top part of the canvas) an object belongs to.
const engine::GameObject* TopPartOf(const engine::GameObject* go) {
    while (go && go->GetParent() && go->GetParent()->GetParent() &&
           go->GetParent()->GetName() != "Panels")
        go = go->GetParent();
    return go;
}

std::string NameOf(const engine::GameObject* go) {
    if (const auto* name = go->GetComponent<MultiLanguage::AccessibleName>()) {
        if (std::string text = name->Text(); !text.empty()) return text;
    }
    std::string words;
    for (const engine::Text* t : go->GetComponentsInChildren<engine::Text>()) {
        const std::string plain = Plain(t->GetText());
        if (plain.empty()) continue;
        if (!words.empty()) words += " ";
        words += plain;
    }
    return words;
}

// Top to bottom, and left to right within a row.
template <typename T>
void InReadingOrder(std::vector<T>& items) {
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) {
        if (std::fabs(a.Centre.y - b.Centre.y) > 24) return a.Centre.y > b.Centre.y;
        return a.Centre.x < b.Centre.x;
    });
}

struct Placed {
    engine::Vector2 Centre;
    std::string Entry;  // JSON
};

std::string Controls(const engine::Scene& scene) {
    std::vector<Placed> controls;
    for (engine::Selectable* s : engine::Selectable::All()) {
        const engine::GameObject* go = s->GetGameObject();
        // The board says its cards as cells.
        if (go->GetComponent<CardBehavior>() || !engine::Navigator::IsCandidate(scene, s)) continue;
        std::string name = NameOf(go);
        if (name.empty()) continue;  // nothing to call it by: a tap area, not a control
        std::string entry = "{";
        AppendField(entry, "path", MirrorPath(go));
        entry += ',';
        AppendField(entry, "name", name);
        // A switch, or a row that holds one (the settings' music and effects).
        const auto* toggle = dynamic_cast<const engine::Toggle*>(s);
        if (!toggle) toggle = go->GetComponentInChildren<engine::Toggle>();
        if (toggle) {
            entry += ',';
            AppendRaw(entry, "pressed", toggle->IsOn() ? "true" : "false");
        }
        controls.push_back({CentreOf(go), entry + "}"});
    }
    InReadingOrder(controls);
    return ArrayOf(controls);
}

std::string Texts(const engine::Scene& scene) {
    std::vector<Placed> texts;
    const engine::GameObject* canvas = scene.FindByPath("Canvas");
    if (!canvas) return "[]";
    // Whether each panel is covered by another, looked at once per panel at its first text.
    std::vector<std::pair<const engine::GameObject*, bool>> covered;
    for (const engine::Text* t : canvas->GetComponentsInChildren<engine::Text>()) {
        const engine::GameObject* go = t->GetGameObject();
        if (go->GetComponentInParent<engine::Selectable>() ||
            go->GetComponentInParent<CardBehavior>())
            continue;
        std::string words = Plain(t->GetText());
        if (words.empty()) continue;
        // Only what is not hidden under another panel.
        const engine::Vector2 centre = CentreOf(go);
        const engine::GameObject* part = TopPartOf(go);
        auto known = std::find_if(covered.begin(), covered.end(),
                                  [part](const auto& c) { return c.first == part; });
        if (known == covered.end()) {
            const engine::Graphic* hit = engine::GraphicRaycaster::Raycast(scene, centre);
            covered.emplace_back(part, hit && TopPartOf(hit->GetGameObject()) != part);
            known = std::prev(covered.end());
        }
        if (known->second) continue;
        if (const auto* name = go->GetComponent<MultiLanguage::AccessibleName>())
            words = name->Text() + " " + words;
        std::string entry;
        AppendQuoted(entry, words);
        texts.push_back({centre, std::move(entry)});
    }
    InReadingOrder(texts);
    return ArrayOf(texts);
}

// A cell of the board as JSON.
std::string CellEntry(std::string_view path, int row, int column, std::string_view name,
                      std::string_view state, bool ready) {
    std::string entry = "{";
    AppendField(entry, "path", path);
    entry += ',';
    AppendRaw(entry, "row", std::to_string(row));
    entry += ',';
    AppendRaw(entry, "column", std::to_string(column));
    entry += ',';
    AppendField(entry, "name", name);
    entry += ',';
    AppendField(entry, "state", state);
    entry += ',';
    AppendRaw(entry, "ready", ready ? "true" : "false");
    return entry + "}";
}

std::string Board() {
    const GameController* controller = GameController::Instance;
    if (!controller || GameManager::GetGameState() != GameState::GamePlay) return "null";
    const int columns = static_cast<int>(controller->CardLayout.x);
    const int rows = static_cast<int>(controller->CardLayout.y);
    const std::string cell = Translated(Keys::CELL);
    const std::string down = Translated(Keys::FACE_DOWN);
    const std::string cleared = Translated(Keys::CLEARED);
    struct Cell {
        int Row, Column;
        std::string Entry;  // JSON
    };
    std::vector<Cell> cells;
    std::vector<bool> seen(static_cast<size_t>(std::max(rows * columns, 0)), false);
    for (const CardBehavior* card : CardBehavior::Existing()) {
        const engine::GameObject* go = card->GetGameObject();
        const MatrixBoardPlace* place = card->MyMatrixBoardPlace.get();
        if (!place || !go->ActiveInHierarchy() || go->GetScene() != controller->GetScene())
            continue;
        // Rows are counted from the top as the player sees them; the board's own from the
        // bottom.
        const int column = static_cast<int>(place->MIndex.x) + 1;
        const int row = rows - static_cast<int>(place->MIndex.y);
        if (row < 1 || row > rows || column < 1 || column > columns) continue;
        seen[static_cast<size_t>((row - 1) * columns + column - 1)] = true;
        const bool gone = place->Disabled || card->IsErasing();
        const char* state = gone ? "cleared" : card->IsFaceUp() ? "up" : "down";
        // As the card's own press handler decides: in play, not turning, the board not locked.
        const bool ready = !gone && controller->GameStarted() && !card->IsTurned() &&
                           !card->IsNotReady() && controller->NeedCards() &&
                           !controller->LockTouch();
        std::string what = gone ? cleared : down;
        if (!gone && card->IsFaceUp() && place->SpriteName)
            what = Translated(std::string(Keys::PICTURE_NAME_PREFIX) + *place->SpriteName);
        cells.push_back(
            {row, column,
             CellEntry(go->GetPath(), row, column,
                       Filled(cell, {std::to_string(row), std::to_string(column), what}), state,
                       ready)});
    }
    if (cells.empty()) return "null";
    // A place whose card has left the board is a cleared cell.
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            if (seen[static_cast<size_t>((row - 1) * columns + column - 1)]) continue;
            cells.push_back(
                {row, column,
                 CellEntry("", row, column,
                           Filled(cell, {std::to_string(row), std::to_string(column), cleared}),
                           "cleared", false)});
        }
    }
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
    });
    std::string out = "{";
    AppendField(out, "name", Translated(Keys::BOARD));
    out += ',';
    AppendRaw(out, "rows", std::to_string(rows));
    out += ',';
    AppendRaw(out, "columns", std::to_string(columns));
    out += ',';
    AppendRaw(out, "cells", ArrayOf(cells));
    return out + "}";
}

}  // namespace

namespace {

std::string Compose(engine::Scene& scene, const std::string& controls) {
    const engine::EventSystem* events = engine::EventSystem::Current();
    const engine::GameObject* selected =
        events && events->KeyboardFocus() ? events->CurrentSelected() : nullptr;
    std::string out = "{";
    AppendField(out, "language", MultiLanguageManager::GetCurrentLanguage());
    out += ',';
    AppendRaw(out, "controls", controls);
    out += ',';
    AppendRaw(out, "board", Board());
    out += ',';
    AppendRaw(out, "texts", Texts(scene));
    out += ',';
    AppendField(out, "focus", selected ? MirrorPath(selected) : "");
    return out + "}";
}

}  // namespace

std::string ScreenMirror::Snapshot(engine::Scene& scene) { return Compose(scene, Controls(scene)); }

bool ScreenMirror::Press(engine::Scene& scene, std::string_view path) {
    engine::UISystem::Update(scene);
    const engine::GameObject* go = path.empty() ? nullptr : FindByMirrorPath(scene, path);
    const engine::RectTransform* rect =
        go && go->ActiveInHierarchy() ? engine::AsRect(go->GetTransform()) : nullptr;
    if (!rect) return false;
    // A control that is covered meanwhile is not pressed: a tap there would land on something
    // else.
    const engine::Vector2 point = engine::RectTransformUtility::ScreenCenter(rect);
    const engine::Graphic* hit = engine::GraphicRaycaster::Raycast(scene, point);
    if (!hit || !hit->GetTransform()->IsChildOf(rect)) return false;
    // A tap on it, as the pointer gives one, for the next frame.
    engine::Input::PointerMove(point);
    engine::Input::PointerDown(point);
    engine::Input::PointerUp(point);
    engine::Time::RequestFrameWithin(0);
    return true;
}

bool ScreenMirror::Focus(engine::Scene& scene, std::string_view path) {
    engine::EventSystem* events = engine::EventSystem::Current();
    engine::GameObject* go = path.empty() ? nullptr : FindByMirrorPath(scene, path);
    if (!events || !go || !go->ActiveInHierarchy()) return false;
    if (events->CurrentSelected() != go || !events->KeyboardFocus())
        events->SetSelected(go, engine::SelectedBy::Keyboard);
    engine::Time::RequestFrameWithin(0);
    return true;
}

void ScreenMirror::OnEnable() {
    if (!Publish) return;
    auto touch = [this] { Touch(); };
    _subscriptions += GameManager::OnGameStateChanged.Connect([this](GameState, GameState) {
        Touch();
        Settle();
    });
    _subscriptions += MultiLanguageManager::OnLanguageChange.Connect(touch);
    _subscriptions += GameController::NewGame.Connect(touch);
    _subscriptions += GameController::NextLevel.Connect(touch);
    _subscriptions += GameController::ShowCards.Connect(touch);
    _subscriptions += GameController::Matched.Connect([this](float) { Touch(); });
    _subscriptions += GameController::Mismatched.Connect(touch);
    _subscriptions += CardBehavior::CardTurned.Connect([this](CardBehavior*) { Touch(); });
    _subscriptions += CardBehavior::CardGone.Connect([this](BoardPlaceRef) { Touch(); });
    _subscriptions += TimeManager::TimeOver.Connect(touch);
    _subscriptions += ScoreManager::ScoreUpdated.Connect([this](int) { Touch(); });
    _subscriptions += ScoreManager::HighscoreUpdated.Connect([this](int) { Touch(); });
    Touch();
    Settle();
}

void ScreenMirror::OnDisable() {
    _subscriptions.Clear();
    _next = _again = NEVER;
}

void ScreenMirror::Touch() {
    // At the next frame, and once more half a second after the last of a burst of changes (a
    // panel takes a moment to arrive; the end of a card's flip is seen by the board's
    // readiness in LateUpdate).
    const double now = engine::Time::UnscaledTime();
    _next = std::min(_next, now);
    _again = now + 0.5;
}

void ScreenMirror::Settle() {
    // A screen's buttons pop in over its first seconds (the home screen's after its intro).
    _settlingUntil = engine::Time::UnscaledTime() + 3;
    _controlsStale = true;
}

void ScreenMirror::LateUpdate() {
    if (!Publish) return;
    const double now = engine::Time::UnscaledTime();
    const engine::EventSystem* events = engine::EventSystem::Current();
    const engine::GameObject* selected = events ? events->CurrentSelected() : nullptr;
    if (selected != _selected) {
        _selected = selected;
        _next = now;
    }
    // The board starts or stops taking presses (play begins, a pair is being judged, cards
    // turn): the cells say whether they can be turned now.
    if (const GameController* controller = GameController::Instance) {
        const int takes =
            controller->GameStarted() * 4 + controller->LockTouch() * 2 + controller->CardsReady();
        if (takes != _boardTakes) {
            _boardTakes = takes;
            Touch();
        }
    }
    if (engine::Selectable::Generation() != _controls) {
        _controls = engine::Selectable::Generation();
        _controlsStale = true;
        Touch();
    }
    if (TimeManager::Instance) {
        const int seconds =
            UITemplate::UiPelquin::TimerSeconds(TimeManager::Instance->TimerDuration());
        if (seconds != _seconds) {
            _seconds = seconds;
            _next = now;
        }
    }
    // At most four a second: a burst of changes (a pair turned and judged) is put into words
    // once it has happened, not at each of its steps. A change of focus is said at once.
    const double earliest = selected != _focusSent ? now : std::max(now, _snapshotAt + 0.25);
    const double due = std::max(std::min(_next, _again), earliest);
    // What moves on screen may bring a control into reach (a button popping in after a
    // screen opened), looked at a few times a second at most while a screen settles.
    const bool moved =
        now <= _settlingUntil && GetScene()->ChangeStamp() != _drawn && now >= _snapshotAt + 0.25;
    if (due > now && !moved) {
        // A snapshot still to come needs a frame to be taken in, also on a still screen (the
        // loop runs frames only for what is due).
        if (!std::isinf(due)) engine::Time::RequestFrameWithin(due - now);
        return;
    }
    if (_next <= now) _next = NEVER;
    if (_again <= now) _again = NEVER;
    _drawn = GetScene()->ChangeStamp();
    _snapshotAt = now;
    _focusSent = selected;
    // Which controls can be reached changes with the screen, not with the cards or the
    // seconds: looked for again only then (each costs a raycast).
    if (_controlsStale || now <= _settlingUntil) {
        _reachable = Controls(*GetScene());
        _controlsStale = false;
    }
    std::string snapshot = Compose(*GetScene(), _reachable);
    if (snapshot == _sent) return;
    _sent = std::move(snapshot);
    Publish(_sent);
}

}  // namespace app
