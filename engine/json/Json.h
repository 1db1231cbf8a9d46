#pragma once
// JSON on nlohmann::ordered_json (members keep the order they were written in): floats written in
// their shortest round-trip form, a parser and a dump that never throw, and the readers of a
// file's values, which check type and range instead of trusting the file. What the game stores is
// written by engine/json/Writer.h.

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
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

// The one family of readers of a file's values, for both kinds of document. Each checks type and
// range instead of trusting the file (nothing of the library's own conversions, which throw or
// are undefined for numbers that do not fit, runs on a file's content) and writes `out` only when
// it answers Ok. An integer reader takes only integer numbers; a float reader any finite number
// within float range.
enum class Read { Ok, Missing, WrongType, OutOfRange };

template <typename Json>
concept Document = std::is_same_v<Json, Value> || std::is_same_v<Json, SortedValue>;

namespace detail {
template <typename Int, typename Json>
Read GetInteger(const Json& value, Int& out) {
    if (value.is_number_unsigned()) {
        const auto n = value.template get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
            return Read::OutOfRange;
        }
        out = static_cast<Int>(n);
        return Read::Ok;
    }
    if (!value.is_number_integer()) return Read::WrongType;
    const auto n = value.template get<std::int64_t>();
    if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max()) {
        return Read::OutOfRange;
    }
    out = static_cast<Int>(n);
    return Read::Ok;
}
}  // namespace detail

template <Document Json>
Read Get(const Json& value, int& out) {
    return detail::GetInteger(value, out);
}

template <Document Json>
Read Get(const Json& value, long long& out) {
    return detail::GetInteger(value, out);
}

template <Document Json>
Read Get(const Json& value, float& out) {
    if (!value.is_number()) return Read::WrongType;
    const double d = value.template get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        return Read::OutOfRange;
    }
    out = static_cast<float>(d);
    return Read::Ok;
}

template <Document Json>
Read Get(const Json& value, bool& out) {
    if (!value.is_boolean()) return Read::WrongType;
    out = value.template get<bool>();
    return Read::Ok;
}

template <Document Json>
Read Get(const Json& value, std::string& out) {
    if (!value.is_string()) return Read::WrongType;
    out = value.template get_ref<const std::string&>();
    return Read::Ok;
}

// The member, or nullptr when `object` is not an object or has no such member.
template <Document Json>
const Json* Find(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// One member of an object: Missing when `object` is not an object or has no such member.
template <Document Json, typename T>
Read GetMember(const Json& object, std::string_view key, T& out) {
    const Json* member = Find(object, key);
    return member == nullptr ? Read::Missing : Get(*member, out);
}

// What a refusal says of the value called `name` that should have been `expected`:
// "<name> is missing", "<name> is not <expected>" or "<name> is out of range".
std::string Describe(Read read, std::string_view name, std::string_view expected);

// The same readers answering only yes or no.
template <Document Json>
bool AsInt(const Json& value, int& out) {
    return Get(value, out) == Read::Ok;
}
template <Document Json>
bool AsInt64(const Json& value, long long& out) {
    return Get(value, out) == Read::Ok;
}
template <Document Json>
bool AsFloat(const Json& value, float& out) {
    return Get(value, out) == Read::Ok;
}
template <Document Json>
bool AsString(const Json& value, std::string& out) {
    return Get(value, out) == Read::Ok;
}
template <Document Json>
bool AsBool(const Json& value, bool& out) {
    return Get(value, out) == Read::Ok;
}
template <Document Json>
bool ReadInt(const Json& object, std::string_view key, int& out) {
    return GetMember(object, key, out) == Read::Ok;
}
template <Document Json>
bool ReadInt64(const Json& object, std::string_view key, long long& out) {
    return GetMember(object, key, out) == Read::Ok;
}
template <Document Json>
bool ReadFloat(const Json& object, std::string_view key, float& out) {
    return GetMember(object, key, out) == Read::Ok;
}
template <Document Json>
bool ReadString(const Json& object, std::string_view key, std::string& out) {
    return GetMember(object, key, out) == Read::Ok;
}
template <Document Json>
bool ReadBool(const Json& object, std::string_view key, bool& out) {
    return GetMember(object, key, out) == Read::Ok;
}

}  // namespace engine::json
