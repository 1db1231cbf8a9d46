#include "engine/json/Json.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/NumberText.h"

namespace engine::json {
namespace {

// The parser takes a NUL byte for the end of the text and would quietly drop what follows;
// JSON itself never holds one unescaped, so such a text is not JSON.
bool HoldsNul(std::string_view text, std::string* error) {
    const size_t nul = text.find('\0');
    if (nul == std::string_view::npos) return false;
    if (error != nullptr) *error = "a NUL byte at offset " + std::to_string(nul);
    return true;
}

template <typename Json, typename Callback = typename Json::parser_callback_t>
std::optional<Json> ParseText(std::string_view text, std::string* error,
                              Callback callback = nullptr) {
    if (HoldsNul(text, error)) return std::nullopt;
    try {
        return Json::parse(text.begin(), text.end(), callback);
    } catch (const std::exception& e) {
        if (error != nullptr) *error = e.what();
        return std::nullopt;
    }
}

// Builds an ordered Value from the parser's events. The library's own builder inserts every
// member with a search through the members before it, so an object of n members took n² steps
// (200,000 keys some 17 s); here an object past a few members keeps an index of its keys, and a
// member costs a hash look-up. A key met again keeps its first place and takes the later value,
// as the library's builder does.
class OrderedBuilder {
public:
    using number_integer_t = Value::number_integer_t;
    using number_unsigned_t = Value::number_unsigned_t;
    using number_float_t = Value::number_float_t;
    using string_t = Value::string_t;
    using binary_t = Value::binary_t;

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(number_integer_t value) { return Put(value); }
    bool number_unsigned(number_unsigned_t value) { return Put(value); }
    bool number_float(number_float_t value, const string_t&) { return Put(value); }
    bool string(string_t& value) { return Put(std::move(value)); }
    bool binary(binary_t& value) { return Put(Value::binary(std::move(value))); }

    bool start_object(std::size_t) {
        _open.push_back(Open{Place(Value::object()), {}});
        return true;
    }
    bool key(string_t& name) {
        Open& object = _open.back();
        auto& members = object.Node->get_ref<Value::object_t&>();
        size_t at = members.size();
        if (!object.Index.empty()) {
            const auto [it, added] = object.Index.try_emplace(name, at);
            at = it->second;
        } else {
            // (ordered_map's operator[] takes a key: members are reached by iterator.)
            for (auto it = members.begin(); it != members.end(); ++it) {
                if (it->first == name) at = static_cast<size_t>(it - members.begin());
            }
            if (at == members.size() && members.size() + 1 >= INDEXED_FROM) {
                for (auto it = members.begin(); it != members.end(); ++it) {
                    object.Index.emplace(it->first, static_cast<size_t>(it - members.begin()));
                }
                object.Index.emplace(name, at);
            }
        }
        if (at == members.size()) members.emplace_back(std::move(name), nullptr);
        _member = &(members.begin() + static_cast<std::ptrdiff_t>(at))->second;
        return true;
    }
    bool end_object() {
        _open.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        _open.push_back(Open{Place(Value::array()), {}});
        return true;
    }
    bool end_array() {
        _open.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        _error = e.what();
        return false;
    }

    Value& Root() { return _root; }
    const std::string& Error() const { return _error; }

private:
    static constexpr size_t INDEXED_FROM = 16;

    struct Open {
        Value* Node;
        std::unordered_map<std::string, size_t> Index;  // key -> member, once the object is large
    };

    // Where the next value goes: the root, the end of the open array, or the member just named.
    // A member's place stays put while its value is read: its object grows only at the next key.
    Value* Place(Value value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Value& parent = *_open.back().Node;
        if (parent.is_array()) {
            auto& items = parent.get_ref<Value::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *_member = std::move(value);
        return _member;
    }
    bool Put(Value value) {
        Place(std::move(value));
        return true;
    }

    Value _root;
    std::vector<Open> _open;
    Value* _member = nullptr;
    std::string _error;
};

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
    if (HoldsNul(text, error)) return std::nullopt;
    OrderedBuilder builder;
    try {
        if (Value::sax_parse(text.begin(), text.end(), &builder)) return std::move(builder.Root());
        if (error != nullptr) *error = builder.Error();
    } catch (const std::exception& e) {
        if (error != nullptr) *error = e.what();
    }
    return std::nullopt;
}
std::optional<SortedValue> ParseSorted(std::string_view text, std::string* error) {
    return ParseText<SortedValue>(text, error);
}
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
        return true;
    };
    return ParseText<SortedValue>(text, error, callback);
}

std::string Describe(Read read, std::string_view name, std::string_view expected) {
    std::string text(name);
    switch (read) {
        case Read::Ok: break;
        case Read::Missing: return text + " is missing";
        case Read::WrongType: return text.append(" is not ").append(expected);
        case Read::OutOfRange: return text + " is out of range";
    }
    return text;
}

}  // namespace engine::json
