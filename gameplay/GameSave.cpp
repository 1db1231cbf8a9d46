/*
 * Turns the saved-game record into one JSON object and back. ToJson streams the fields straight
 * into a string; FromJson parses the whole text, fills a local record through the Read helpers and
 * moves it into the caller's record only as its last step. The helpers share one convention: true
 * means carry on, false means `error` already holds the reason, so callers just return.
 */
#include "gameplay/GameSave.h"

#include "engine/json/Json.h"
#include "engine/json/Writer.h"

namespace {

using Json = engine::json::SortedValue;
using engine::json::Read;

std::string Quoted(const char* key) { return std::string("\"") + key + "\""; }

// A member read into `out` when it is there; false, with the reason in `error`, when it is there
// and is not `expected`.
template <typename T>
bool ReadField(const Json& object, const char* key, T& out, const char* expected,
               std::string& error) {
    const Read read = engine::json::GetMember(object, key, out);
    if (read == Read::Ok || read == Read::Missing) return true;
    error = engine::json::Describe(read, Quoted(key), expected);
    return false;
}

// An absent vector is not an error and leaves both coordinates alone. A half-filled one changes
// only what it has: {"x": 3} sets x to 3 and keeps the old y.
bool ReadVector(const Json& obj, const char* key, engine::Vector2& out, std::string& error) {
    const Json* member = engine::json::Find(obj, key);
    if (member == nullptr) return true;
    if (!member->is_object()) {
        error = engine::json::Describe(Read::WrongType, Quoted(key), "an object");
        return false;
    }
    return ReadField(*member, "x", out.x, "a number", error) &&
           ReadField(*member, "y", out.y, "a number", error);
}

bool ReadPlace(const Json& item, MatrixBoardPlace& place, std::string& error) {
    if (!item.is_object()) {
        error = "a board place is not an object";
        return false;
    }
    if (!ReadVector(item, "MIndex", place.MIndex, error)) return false;
    if (!ReadVector(item, "MTransform", place.MTransform, error)) return false;
    // Null is what ToJson writes for a place without a sprite, so it is handled like an absent
    // name and the optional stays empty.
    if (const Json* name = engine::json::Find(item, "SpriteName"); name && !name->is_null()) {
        // Read into a plain string first, so that the optional gets a value only once the read has
        // succeeded.
        std::string text;
        if (!ReadField(item, "SpriteName", text, "a string", error)) return false;
        place.SpriteName = std::move(text);
    }
    return ReadField(item, "Disabled", place.Disabled, "true or false", error);
}

void WriteVector(engine::json::Writer& out, const char* key, engine::Vector2 v) {
    out.Key(key);
    out.BeginObject();
    out.Key("x");
    out.Float(v.x);
    out.Key("y");
    out.Float(v.y);
    out.EndObject();
}

}  // namespace

std::string JsonFloat(float value) { return engine::json::FloatText(value); }

std::string GameSave::ToJson() const {
    std::string text;
    // Only an estimate that saves reallocations: a board of 4 places reserves 64 + 4 * 96 = 448
    // bytes, and the text may still outgrow it.
    text.reserve(64 + (CurrentGameBoard ? CurrentGameBoard->size() * 96 : 0));
    engine::json::Writer out(text);
    out.BeginObject();
    out.Key("CurrentPoints");
    out.Int(CurrentPoints);
    out.Key("CurrentGameBoard");
    // No board and an empty board stay distinct: the first is written as null and reads back as a
    // null pointer, the second as [] and reads back as an empty list.
    if (!CurrentGameBoard) {
        out.Null();
    } else {
        out.BeginArray();
        for (const BoardPlaceRef& place : *CurrentGameBoard) {
            // A null entry is skipped, so the list read back can be shorter than the live one;
            // each written place carries its own MIndex.
            if (!place) continue;
            out.BeginObject();
            WriteVector(out, "MIndex", place->MIndex);
            WriteVector(out, "MTransform", place->MTransform);
            out.Key("SpriteName");
            if (place->SpriteName) {
                out.String(*place->SpriteName);
            } else {
                out.Null();
            }
            out.Key("Disabled");
            out.Bool(place->Disabled);
            out.EndObject();
        }
        out.EndArray();
    }
    out.Key("CurrentTime");
    out.Float(CurrentTime);
    out.Key("CurrentDifficultyIndex");
    out.Int(CurrentDifficultyIndex);
    out.Key("CurrentStage");
    out.Int(CurrentStage);
    out.Key("SeenAds");
    out.Bool(SeenAds);
    out.Key("StartedFromEasy");
    out.Bool(StartedFromEasy);
    out.Key("CurrentLevelsForGrow");
    out.Int(CurrentLevelsForGrow);
    out.EndObject();
    return text;
}

bool GameSave::FromJson(std::string_view text, GameSave& out, std::string& error) {
    const std::optional<Json> doc = engine::json::ParseSorted(text);
    if (!doc) {
        error = "the text is not JSON";
        return false;
    }
    if (!doc->is_object()) {
        error = "the text is not a JSON object";
        return false;
    }
    // Starting from a fresh record gives absent fields their defaults, not values left in `out` by
    // an earlier game.
    GameSave record;
    // The chain stops at the first field that fails, so `error` describes the earliest problem in
    // this order.
    if (!ReadField(*doc, "CurrentPoints", record.CurrentPoints, "an integer", error) ||
        !ReadField(*doc, "CurrentTime", record.CurrentTime, "a number", error) ||
        !ReadField(*doc, "CurrentDifficultyIndex", record.CurrentDifficultyIndex, "an integer",
                   error) ||
        !ReadField(*doc, "CurrentStage", record.CurrentStage, "an integer", error) ||
        !ReadField(*doc, "SeenAds", record.SeenAds, "true or false", error) ||
        !ReadField(*doc, "StartedFromEasy", record.StartedFromEasy, "true or false", error) ||
        !ReadField(*doc, "CurrentLevelsForGrow", record.CurrentLevelsForGrow, "an integer",
                   error)) {
        return false;
    }
    if (const Json* list = engine::json::Find(*doc, "CurrentGameBoard"); list && !list->is_null()) {
        if (!list->is_array()) {
            error = engine::json::Describe(Read::WrongType, Quoted("CurrentGameBoard"), "a list");
            return false;
        }
        auto board = std::make_shared<BoardList>();
        board->reserve(list->size());
        for (const Json& item : *list) {
            auto place = std::make_shared<MatrixBoardPlace>();
            // One bad place rejects the whole record: if the fifth of 16 is malformed, the four
            // already read are dropped with the local list.
            if (!ReadPlace(item, *place, error)) return false;
            board->push_back(std::move(place));
        }
        record.CurrentGameBoard = std::move(board);
    }
    // Nothing can fail from here on, so `out` is either replaced completely or not touched.
    out = std::move(record);
    return true;
}
