/*
 * Turns a saved game into compact JSON text and back. Writing builds the string by hand in a fixed
 * key order, while reading parses the text with nlohmann::json and passes the fields through small
 * typed readers. Those readers share one contract: a missing key leaves the target as it was and
 * succeeds, while a wrong type or an unrepresentable number fills the error text and returns
 * false. Types and number widths are checked here, but not whether a stage, difficulty or board
 * makes sense for the game.
 */
#include "gameplay/GameSave.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/NumberText.h"

namespace {

// Writes s as a quoted JSON string. The loop variable is unsigned so that bytes from 0x80 up, as
// in UTF-8 text, take the plain branch; as negative chars they would pass the control character
// test and index HEX out of bounds.
void AppendString(std::string& out, std::string_view s) {
    static const char* HEX = "0123456789abcdef";
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += HEX[c >> 4];
                    out += HEX[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void AppendVector(std::string& out, engine::Vector2 v) {
    out += "{\"x\":";
    out += JsonFloat(v.x);
    out += ",\"y\":";
    out += JsonFloat(v.y);
    out += '}';
}

using Json = nlohmann::json;

// Accepts numbers written as integers; 2.0 or null under the key is an error, not a conversion.
bool ReadInt(const Json& obj, const char* key, int& out, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (it->is_number_integer()) {
        const auto big = it->get<int64_t>();
        // Must come before the signed range test: an unsigned value above the int64_t range wraps
        // when read as signed. 18446744073709551615 would become -1 and be accepted below.
        if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT32_MAX)) {
            error = std::string("\"") + key + "\" is out of range";
            return false;
        }
        if (big < std::numeric_limits<int>::min() || big > std::numeric_limits<int>::max()) {
            error = std::string("\"") + key + "\" is out of range";
            return false;
        }
        out = static_cast<int>(big);
        return true;
    }
    error = std::string("\"") + key + "\" is not an integer";
    return false;
}

// Integers are accepted too, so 3 reads as 3.0.
bool ReadFloat(const Json& obj, const char* key, float& out, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number()) {
        error = std::string("\"") + key + "\" is not a number";
        return false;
    }
    const double d = it->get<double>();
    // Tested while still a double, because narrowing a value beyond the float range, such as 1e39,
    // is undefined behavior.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadBool(const Json& obj, const char* key, bool& out, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) {
        error = std::string("\"") + key + "\" is not true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

// A coordinate missing from the object keeps its previous value. If y fails, x may already have
// been overwritten.
bool ReadVector(const Json& obj, const char* key, engine::Vector2& out, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_object()) {
        error = std::string("\"") + key + "\" is not an object";
        return false;
    }
    return ReadFloat(*it, "x", out.x, error) && ReadFloat(*it, "y", out.y, error);
}

bool ReadPlace(const Json& item, MatrixBoardPlace& place, std::string& error) {
    // find on a JSON value that is not an object returns end(), so without this test an item such
    // as 5 would pass as a place with no keys.
    if (!item.is_object()) {
        error = "a board place is not an object";
        return false;
    }
    if (!ReadVector(item, "MIndex", place.MIndex, error)) return false;
    if (!ReadVector(item, "MTransform", place.MTransform, error)) return false;
    // A null name counts as absent, matching the null that ToJson writes for a place without a
    // sprite.
    if (auto it = item.find("SpriteName"); it != item.end() && !it->is_null()) {
        if (!it->is_string()) {
            error = "\"SpriteName\" is not a string";
            return false;
        }
        place.SpriteName = it->get<std::string>();
    }
    return ReadBool(item, "Disabled", place.Disabled, error);
}

}  // namespace

std::string JsonFloat(float value) {
    // JSON has no notation for NaN or infinity, so these are stored as zero to keep the text
    // parseable.
    if (!std::isfinite(value)) return "0.0";
    char buffer[64];
    auto result =
        engine::WriteNumber(buffer, buffer + sizeof buffer, value, engine::NumberForm::Fixed);
    std::string text(buffer, result.ptr);
    // Keeps whole values recognizable as floats: "3" becomes "3.0". Appending works because the
    // fixed form has no exponent.
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::string GameSave::ToJson() const {
    std::string out;
    // A size estimate to save reallocations; the string still grows if the names run longer.
    out.reserve(64 + (CurrentGameBoard ? CurrentGameBoard->size() * 96 : 0));
    out += "{\"CurrentPoints\":";
    out += std::to_string(CurrentPoints);
    out += ",\"CurrentGameBoard\":";
    // A missing board and an empty one stay distinct: null makes FromJson leave the field as
    // constructed, while [] gives it an empty list.
    if (!CurrentGameBoard) {
        out += "null";
    } else {
        out += '[';
        bool first = true;
        for (const BoardPlaceRef& place : *CurrentGameBoard) {
            // Null entries are dropped, so places after them move to lower list positions when
            // read back. The comma therefore depends on the first flag, not the index: null, A, B
            // is written as A,B.
            if (!place) continue;
            if (!first) out += ',';
            first = false;
            out += "{\"MIndex\":";
            AppendVector(out, place->MIndex);
            out += ",\"MTransform\":";
            AppendVector(out, place->MTransform);
            out += ",\"SpriteName\":";
            if (place->SpriteName) {
                AppendString(out, *place->SpriteName);
            } else {
                out += "null";
            }
            out += ",\"Disabled\":";
            out += place->Disabled ? "true" : "false";
            out += '}';
        }
        out += ']';
    }
    out += ",\"CurrentTime\":";
    out += JsonFloat(CurrentTime);
    out += ",\"CurrentDifficultyIndex\":";
    out += std::to_string(CurrentDifficultyIndex);
    out += ",\"CurrentStage\":";
    out += std::to_string(CurrentStage);
    out += ",\"SeenAds\":";
    out += SeenAds ? "true" : "false";
    out += ",\"StartedFromEasy\":";
    out += StartedFromEasy ? "true" : "false";
    out += ",\"CurrentLevelsForGrow\":";
    out += std::to_string(CurrentLevelsForGrow);
    out += '}';
    return out;
}

// On failure, returns false with the reason in error and leaves out untouched. Unknown keys are
// ignored.
bool GameSave::FromJson(std::string_view text, GameSave& out, std::string& error) {
    // With exceptions off, malformed text yields a discarded value instead of a throw.
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "the text is not JSON";
        return false;
    }
    // Without this test a document such as [] would find no keys and load as a game made of
    // defaults.
    if (!doc.is_object()) {
        error = "the text is not a JSON object";
        return false;
    }
    // Fields are gathered in a local record, so a failure halfway cannot leave the caller with a
    // mix of old and new values.
    GameSave record;
    // The chain stops at the first failing field, so error names that one.
    if (!ReadInt(doc, "CurrentPoints", record.CurrentPoints, error) ||
        !ReadFloat(doc, "CurrentTime", record.CurrentTime, error) ||
        !ReadInt(doc, "CurrentDifficultyIndex", record.CurrentDifficultyIndex, error) ||
        !ReadInt(doc, "CurrentStage", record.CurrentStage, error) ||
        !ReadBool(doc, "SeenAds", record.SeenAds, error) ||
        !ReadBool(doc, "StartedFromEasy", record.StartedFromEasy, error) ||
        !ReadInt(doc, "CurrentLevelsForGrow", record.CurrentLevelsForGrow, error)) {
        return false;
    }
    if (auto it = doc.find("CurrentGameBoard"); it != doc.end() && !it->is_null()) {
        if (!it->is_array()) {
            error = "\"CurrentGameBoard\" is not a list";
            return false;
        }
        auto board = std::make_shared<BoardList>();
        board->reserve(it->size());
        for (const Json& item : *it) {
            auto place = std::make_shared<MatrixBoardPlace>();
            // One bad place rejects the whole save; the partly built board is released with its
            // shared pointer.
            if (!ReadPlace(item, *place, error)) return false;
            board->push_back(std::move(place));
        }
        record.CurrentGameBoard = std::move(board);
    }
    out = std::move(record);
    return true;
}
