/*
 * Turns text into JSON values and back, and reads typed values out with checks on type and range.
 * The parse functions all end in one template, which turns the parser's exceptions into an empty
 * result and a message. The Read... functions chain a look-up with one of the As... readers, which
 * write their output only once the checks pass. Nothing is kept between calls.
 */
#include "engine/json/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_set>

#include "engine/core/NumberText.h"

namespace engine::json {
namespace {

// Int is deduced from `out`. A number written as 2.0 is a float to nlohmann, so it fits neither
// branch and is refused.
template <typename Int, typename Json>
bool AsInteger(const Json& value, Int& out) {
    // Goes first because is_number_integer is also true for unsigned numbers: read as int64,
    // 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto n = value.template get<std::uint64_t>();
        // With a 32-bit int, 3000000000 is above 2147483647 and is refused; an unsigned number
        // needs no lower bound.
        if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
        out = static_cast<Int>(n);
        return true;
    }
    if (value.is_number_integer()) {
        const auto n = value.template get<std::int64_t>();
        if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max()) {
            return false;
        }
        out = static_cast<Int>(n);
        return true;
    }
    return false;
}

template <typename Json, typename Callback = typename Json::parser_callback_t>
std::optional<Json> ParseText(std::string_view text, std::string* error,
                              Callback callback = nullptr) {
    // The parser takes a NUL byte for the end of the text and would quietly drop what follows;
    // JSON itself never holds one unescaped, so such a text is not JSON.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        if (error != nullptr) *error = "a NUL byte at offset " + std::to_string(nul);
        return std::nullopt;
    }
    try {
        // A null callback keeps every value. Syntax errors, including text left over after the
        // value, arrive as exceptions and end in the catch below.
        return Json::parse(text.begin(), text.end(), callback);
    } catch (const std::exception& e) {
        if (error != nullptr) *error = e.what();
        return std::nullopt;
    }
}

template <typename Json>
bool AsText(const Json& value, std::string& out) {
    if (!value.is_string()) return false;
    out = value.template get_ref<const std::string&>();
    return true;
}

template <typename T, typename Reader>
bool ReadMember(const Value& object, std::string_view key, T& out, Reader reader) {
    const Value* member = Find(object, key);
    return member != nullptr && reader(*member, out);
}

}  // namespace

Value Float(float value) {
    if (!std::isfinite(value)) return nullptr;
    // The shortest decimal that reads back as this float, widened to the double nearest to that
    // decimal: nlohmann writes doubles in their shortest form, so it prints the same digits.
    char buffer[64];
    // One byte is held back for the terminator that strtod needs.
    const auto end = WriteNumber(buffer, buffer + sizeof buffer - 1, value).ptr;
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

std::string Dump(const Value& value, int indent) {
    // The replace handler is what keeps dump from throwing on invalid UTF-8; `false` leaves
    // non-ASCII characters unescaped.
    return value.dump(indent, ' ', false, Value::error_handler_t::replace);
}
std::string Dump(const SortedValue& value, int indent) {
    return value.dump(indent, ' ', false, SortedValue::error_handler_t::replace);
}

std::optional<Value> Parse(std::string_view text, std::string* error) {
    return ParseText<Value>(text, error);
}
std::optional<SortedValue> ParseSorted(std::string_view text, std::string* error) {
    return ParseText<SortedValue>(text, error);
}
// In {"a":1,"b":{"a":2},"a":3} only the last `a` is reported, since the inner object has a set of
// its own. Names are appended without clearing the list, and those met before a syntax error stay
// in it.
std::optional<SortedValue> ParseSorted(std::string_view text, std::string* error,
                                       std::vector<std::string>& duplicateKeys) {
    // The member names seen so far in each object still open.
    std::vector<std::unordered_set<std::string>> open;
    const SortedValue::parser_callback_t callback = [&](int, SortedValue::parse_event_t event,
                                                        SortedValue& parsed) {
        switch (event) {
            case SortedValue::parse_event_t::object_start: open.emplace_back(); break;
            case SortedValue::parse_event_t::object_end:
                if (!open.empty()) open.pop_back();
                break;
            case SortedValue::parse_event_t::key:
                if (!open.empty() && parsed.is_string() &&
                    !open.back().insert(parsed.get<std::string>()).second) {
                    duplicateKeys.push_back(parsed.get<std::string>());
                }
                break;
            default: break;
        }
        // False would make the parser drop the element.
        return true;
    };
    return ParseText<SortedValue>(text, error, callback);
}

bool AsInt(const Value& value, int& out) { return AsInteger(value, out); }
bool AsInt64(const Value& value, long long& out) { return AsInteger(value, out); }

bool AsFloat(const Value& value, float& out) {
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    // Checked before narrowing, as a double beyond float's range has no defined conversion: 1e39
    // is refused, while the integer 16777217 passes and rounds to 16777216.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool AsString(const Value& value, std::string& out) { return AsText(value, out); }
bool AsInt(const SortedValue& value, int& out) { return AsInteger(value, out); }
bool AsString(const SortedValue& value, std::string& out) { return AsText(value, out); }

bool AsBool(const Value& value, bool& out) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

const Value* Find(const Value& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    // The pointer leads into `object` itself, so it holds only while the object lives and is not
    // changed.
    return it == object.end() ? nullptr : &*it;
}

bool ReadInt(const Value& object, std::string_view key, int& out) {
    // AsInt is overloaded for the two value types, so its bare name cannot be deduced as the
    // reader; the lambda picks one. AsString needs the same.
    return ReadMember(object, key, out, [](const Value& v, int& n) { return AsInt(v, n); });
}
bool ReadInt64(const Value& object, std::string_view key, long long& out) {
    return ReadMember(object, key, out, AsInt64);
}
bool ReadFloat(const Value& object, std::string_view key, float& out) {
    return ReadMember(object, key, out, AsFloat);
}
bool ReadString(const Value& object, std::string_view key, std::string& out) {
    return ReadMember(object, key, out,
                      [](const Value& v, std::string& text) { return AsString(v, text); });
}
bool ReadBool(const Value& object, std::string_view key, bool& out) {
    return ReadMember(object, key, out, AsBool);
}

}  // namespace engine::json
