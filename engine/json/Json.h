#pragma once
// JSON on nlohmann::ordered_json (members keep the order they were written in): floats written in
// their shortest round-trip form, a parser and a writer that never throw, and readers that check
// type and range instead of trusting the file.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

using Value = nlohmann::ordered_json;
// Members sorted by key, each look-up and insertion logarithmic: for large records whose member
// order does not matter (an ordered Value finds a member by a linear search).
using SortedValue = nlohmann::json;

// A float as a JSON number that Dump writes in its shortest round-trip form with a decimal point
// or an exponent (27.6f -> 27.6, 485.0f -> 485.0, 1e20f -> 1e+20), never 27.600000381469727.
// It reads back as exactly the same float. NaN and infinities are written as null.
Value Float(float value);

// Serialises without ever throwing: invalid UTF-8 in strings becomes U+FFFD.
// indent < 0 writes one line; otherwise members go one per line, indented by `indent` spaces.
std::string Dump(const Value& value, int indent = -1);
std::string Dump(const SortedValue& value, int indent = -1);

// Parses a whole text; nullopt (and the parser's message in `error`, if given) when it is not JSON.
// A NUL byte anywhere makes the text not JSON (it is never cut short there).
std::optional<Value> Parse(std::string_view text, std::string* error = nullptr);
std::optional<SortedValue> ParseSorted(std::string_view text, std::string* error = nullptr);
// The same, also listing in `duplicateKeys` each member name met again in the same object (the
// later value is the one kept), in the order met.
std::optional<SortedValue> ParseSorted(std::string_view text, std::string* error,
                                       std::vector<std::string>& duplicateKeys);

// Readers of one value: false, and `out` untouched, when the type is wrong or the number does not
// fit. AsInt takes only integer numbers; AsFloat takes any finite number within float range.
bool AsInt(const Value& value, int& out);
bool AsInt64(const Value& value, long long& out);
bool AsFloat(const Value& value, float& out);
bool AsString(const Value& value, std::string& out);
bool AsBool(const Value& value, bool& out);
bool AsInt(const SortedValue& value, int& out);
bool AsString(const SortedValue& value, std::string& out);

// Readers of one member of an object: false, and `out` untouched, when `object` is not an object,
// the member is missing, or its value is rejected by the matching As... reader above.
bool ReadInt(const Value& object, std::string_view key, int& out);
bool ReadInt64(const Value& object, std::string_view key, long long& out);
bool ReadFloat(const Value& object, std::string_view key, float& out);
bool ReadString(const Value& object, std::string_view key, std::string& out);
bool ReadBool(const Value& object, std::string_view key, bool& out);

// The member, or nullptr when `object` is not an object or has no such member.
const Value* Find(const Value& object, std::string_view key);

}  // namespace engine::json
