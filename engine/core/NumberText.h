#pragma once
// Floating-point numbers to and from text, with std::from_chars / std::to_chars's results on
// every standard library: where the library has no floating-point charconv (libc++ 13, which the
// web build uses) the same answers come from the C library. Texts read and written are those of
// the "C" locale whatever the process's locale.

#include <charconv>
#include <string>
#include <system_error>

namespace engine {

// As std::from_chars in the general format: an optional '-', digits with an optional point and
// exponent, or "inf" / "infinity" / "nan"; no leading blank, no '+'. `ptr` is the first character
// not read; a number that does not fit gives result_out_of_range and leaves `value` as it was.
std::from_chars_result ParseNumber(const char* first, const char* last, double& value);
std::from_chars_result ParseNumber(const char* first, const char* last, float& value);

enum class NumberForm {
    Shortest,  // as std::to_chars(value): fixed or scientific, whichever is shorter (fixed on a
               // tie)
    Fixed,     // as std::to_chars(value, std::chars_format::fixed)
};

// The shortest text in `form` that reads back as `value`.
std::to_chars_result WriteNumber(char* first, char* last, float value,
                                 NumberForm form = NumberForm::Shortest);

namespace detail {
// The C library's way, used where the standard library lacks the floating-point overloads;
// built on every platform so that both ways can be compared.
std::from_chars_result ParseNumberC(const char* first, const char* last, double& value);
std::from_chars_result ParseNumberC(const char* first, const char* last, float& value);
std::string ShortestText(float value, NumberForm form);
}  // namespace detail

}  // namespace engine
