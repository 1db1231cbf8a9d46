#pragma once
// Type-checked members of an asset (clips, controllers): each reader returns the member's value,
// the fallback when the member is absent, or throws FieldError naming the member when it is
// there with the wrong type or out of range. An asset loader catches FieldError where it skips
// the bad part and logs it once; nothing of nlohmann's own conversions (which throw, or are
// undefined for numbers that do not fit) is left to run on a file's content.

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::json {

struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A number as a finite float, or FieldError("<what> is not a number" / "... is out of range").
template <typename Json>
float FloatOf(const Json& value, std::string_view what) {
    if (!value.is_number()) throw FieldError(std::string(what) + " is not a number");
    const double d = value.template get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        throw FieldError(std::string(what) + " is out of range");
    }
    return static_cast<float>(d);
}

// The member `key` of `object`, or nullptr when `object` has none (or is not an object).
template <typename Json>
const Json* MemberOf(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

template <typename Json>
std::string StringField(const Json& object, const char* key, std::string fallback) {
    const Json* member = MemberOf(object, key);
    if (member == nullptr) return fallback;
    if (!member->is_string()) throw FieldError(std::string("'") + key + "' is not a text");
    return member->template get<std::string>();
}

template <typename Json>
std::string RequiredStringField(const Json& object, const char* key) {
    if (MemberOf(object, key) == nullptr) throw FieldError(std::string("'") + key + "' is missing");
    return StringField(object, key, {});
}

template <typename Json>
bool BoolField(const Json& object, const char* key, bool fallback) {
    const Json* member = MemberOf(object, key);
    if (member == nullptr) return fallback;
    if (!member->is_boolean()) throw FieldError(std::string("'") + key + "' is not true or false");
    return member->template get<bool>();
}

template <typename Json>
float FloatField(const Json& object, const char* key, float fallback) {
    const Json* member = MemberOf(object, key);
    return member == nullptr ? fallback : FloatOf(*member, std::string("'") + key + "'");
}

// A list member: nullptr when absent, FieldError when it is not a list.
template <typename Json>
const Json* ListField(const Json& object, const char* key) {
    const Json* member = MemberOf(object, key);
    if (member != nullptr && !member->is_array()) {
        throw FieldError(std::string("'") + key + "' is not a list");
    }
    return member;
}

}  // namespace engine::json
