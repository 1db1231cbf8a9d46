#include "engine/json/Writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/NumberText.h"
#include "engine/json/Json.h"

namespace engine::json {

namespace {

// The characters a JSON string holds as they are; the others are escaped, or beyond ASCII.
constexpr std::array<bool, 256> PLAIN = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

bool IsPlain(char c) { return PLAIN[static_cast<unsigned char>(c)]; }

// The text of `value` at `first` (at least FLOAT_CHARS of room); the end of it.
constexpr size_t FLOAT_CHARS = 64;
char* WriteFloat(char* first, float value) {
    if (!std::isfinite(value)) value = 0;
    char* end = WriteNumber(first, first + FLOAT_CHARS - 2, value, NumberForm::Fixed).ptr;
    if (std::find(first, end, '.') == end) {
        *end++ = '.';
        *end++ = '0';
    }
    return end;
}

}  // namespace

void AppendString(std::string& out, std::string_view text) {
    const size_t start = out.size();
    size_t i = 0;
    while (i < text.size() && IsPlain(text[i])) ++i;
    out += '"';
    out.append(text, 0, i);
    size_t plain = i;  // start of the run of characters written as they are
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsPlain(text[i])) continue;
        if (c >= 0x80) {
            // Beyond ASCII the library checks the UTF-8 and mends what is broken: its own
            // escaping of this one string, so that the mending is byte for byte the library's.
            out.resize(start);
            out += SortedValue(std::string(text))
                       .dump(-1, ' ', false, SortedValue::error_handler_t::replace);
            return;
        }
        out.append(text, plain, i - plain);
        plain = i + 1;
        switch (c) {
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default: {
                static constexpr char HEX[] = "0123456789abcdef";
                out += "\\u00";
                out += HEX[c >> 4];
                out += HEX[c & 0xF];
            }
        }
    }
    out.append(text, plain, std::string_view::npos);
    out += '"';
}

std::string FloatText(float value) {
    char buffer[FLOAT_CHARS];
    return std::string(buffer, WriteFloat(buffer, value));
}

void Writer::NewLine(size_t depth) {
    _out += '\n';
    _out.append(depth * static_cast<size_t>(_indent), ' ');
}

void Writer::Close(char bracket) {
    const bool filled = _filled.back();
    _filled.pop_back();
    if (filled && _indent >= 0) NewLine(_filled.size());
    _out += bracket;
}

void Writer::Int(long long value) {
    BeforeValue();
    char buffer[24];
    _out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void Writer::Float(float value) {
    BeforeValue();
    char buffer[FLOAT_CHARS];
    _out.append(buffer, WriteFloat(buffer, value));
}

}  // namespace engine::json
