#pragma once
// The JSON writer of everything the game stores (the preference store, and the saved game kept in
// it): values appended straight to a text, member by member, with no document built first.
//
// Why not the JSON library's dump of a document built first: bench_gameplay's
// BM_WholeGameEasyToWin (a bot's whole game from Easy to the win, every clear saved) counts 921 M
// instructions with this writer and 1,092 M with the library's dump of the same two files, the
// saves alone 55 M against 227 M (callgrind, Release build). And the saved game's numbers are in
// a form the library does not write (Float below: fixed, never an exponent, as saves always were).
//
// The text is the library's own at the same indent: the same separators, "{}" and "[]" for empty
// containers, the same escapes, invalid UTF-8 mended to U+FFFD as the library mends it.

#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

// `text` as a quoted JSON string, as Writer::String writes it.
void AppendString(std::string& out, std::string_view text);
// `value` as Writer::Float writes it.
std::string FloatText(float value);

class Writer {
public:
    // Appends to `out`. indent < 0 writes one line with no spaces; otherwise each member or item
    // goes on a line of its own, indented by `indent` spaces a level, and a key is followed by ":
    // ".
    explicit Writer(std::string& out, int indent = -1) : _out(out), _indent(indent) {
        _filled.reserve(8);
    }

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // The name of the next member of the open object.
    void Key(std::string_view name) {
        BeforeValue();
        AppendString(_out, name);
        _out += _indent >= 0 ? ": " : ":";
        _afterKey = true;
    }

    void String(std::string_view text) {
        BeforeValue();
        AppendString(_out, text);
    }
    void Int(long long value);
    void Bool(bool value) {
        BeforeValue();
        _out += value ? "true" : "false";
    }
    void Null() {
        BeforeValue();
        _out += "null";
    }
    // The shortest decimal that reads back as `value`, in fixed notation and always with a point
    // (485.0, 0.1, 1e-7f as 0.0000001, 1e20f with every digit: 100000002004087734272.0); NaN and
    // the infinities are written 0.0.
    void Float(float value);

private:
    void BeforeValue() {
        if (_afterKey) {
            _afterKey = false;
        } else if (!_filled.empty()) {
            if (_filled.back()) _out += ',';
            _filled.back() = 1;
            if (_indent >= 0) NewLine(_filled.size());
        }
    }
    void Open(char bracket) {
        BeforeValue();
        _out += bracket;
        _filled.push_back(0);
    }
    void Close(char bracket);
    void NewLine(size_t depth);

    std::string& _out;
    int _indent;
    // One entry a container still open: whether it has a member or item yet.
    std::vector<char> _filled;
    bool _afterKey = false;
};

}  // namespace engine::json
