#pragma once
// The readers of engine/json/Json.h for an asset (clips, controllers), where a member of the
// wrong type or out of range is an error naming it: each returns the member's value, the
// fallback when the member is absent, or throws FieldError ("'speed' is not a number", "'speed'
// is out of range"). An asset loader catches FieldError where it skips the bad part and logs it
// once.

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace engine::json {

struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace detail {

// `out` read from `value`, or FieldError saying why not.
template <Document Json, typename T>
void Take(const Json& value, T& out, std::string_view what, std::string_view expected) {
    if (const Read read = Get(value, out); read != Read::Ok) {
        throw FieldError(Describe(read, what, expected));
    }
}

// The member `key` as a T, `fallback` when it is absent.
template <typename T, Document Json>
T Field(const Json& object, const char* key, T fallback, std::string_view expected) {
    if (const Json* member = Find(object, key)) {
        Take(*member, fallback, std::string("'") + key + "'", expected);
    }
    return fallback;
}

}  // namespace detail

// A number as a finite float, or FieldError("<what> is not a number" / "... is out of range").
template <Document Json>
float FloatOf(const Json& value, std::string_view what) {
    float out = 0;
    detail::Take(value, out, what, "a number");
    return out;
}

template <Document Json>
std::string StringField(const Json& object, const char* key, std::string fallback) {
    return detail::Field(object, key, std::move(fallback), "a text");
}

template <Document Json>
std::string RequiredStringField(const Json& object, const char* key) {
    if (Find(object, key) == nullptr) {
        throw FieldError(Describe(Read::Missing, std::string("'") + key + "'", "a text"));
    }
    return StringField(object, key, {});
}

template <Document Json>
bool BoolField(const Json& object, const char* key, bool fallback) {
    return detail::Field(object, key, fallback, "true or false");
}

template <Document Json>
float FloatField(const Json& object, const char* key, float fallback) {
    return detail::Field(object, key, fallback, "a number");
}

// A list member: nullptr when absent, FieldError when it is not a list.
template <Document Json>
const Json* ListField(const Json& object, const char* key) {
    const Json* member = Find(object, key);
    if (member != nullptr && !member->is_array()) {
        throw FieldError(Describe(Read::WrongType, std::string("'") + key + "'", "a list"));
    }
    return member;
}

}  // namespace engine::json
