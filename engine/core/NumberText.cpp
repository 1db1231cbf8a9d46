#include "engine/core/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <version>

namespace engine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Case-insensitive match of the lower-case `word` at `at`.
bool StartsWith(const char* at, const char* last, const char* word) {
    const size_t n = std::strlen(word);
    if (static_cast<size_t>(last - at) < n) return false;
    for (size_t i = 0; i < n; ++i) {
        const char c = at[i] >= 'A' && at[i] <= 'Z' ? static_cast<char>(at[i] - 'A' + 'a') : at[i];
        if (c != word[i]) return false;
    }
    return true;
}

template <typename T>
T ReadC(const char* text) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// The extent of the number from_chars would read, checked here because the C library's reader
// also takes blanks, '+', hexadecimal and the locale's decimal point.
template <typename T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    bool special = false, nonzero = false;
    if (StartsWith(p, last, "inf")) {
        p += StartsWith(p, last, "infinity") ? 8 : 3;
        special = true;
    } else if (StartsWith(p, last, "nan")) {
        p += 3;
        if (p < last && *p == '(') {
            const char* q = p + 1;
            while (q < last && (IsDigit(*q) || (*q >= 'a' && *q <= 'z') ||
                                (*q >= 'A' && *q <= 'Z') || *q == '_'))
                ++q;
            if (q < last && *q == ')') p = q + 1;
        }
        special = true;
    } else {
        int digits = 0;
        for (; p < last && IsDigit(*p); ++p, ++digits) nonzero |= *p != '0';
        if (p < last && *p == '.') {
            ++p;
            for (; p < last && IsDigit(*p); ++p, ++digits) nonzero |= *p != '0';
        }
        if (digits == 0) return {first, std::errc::invalid_argument};
        if (p < last && (*p == 'e' || *p == 'E')) {
            const char* q = p + 1;
            if (q < last && (*q == '+' || *q == '-')) ++q;
            if (q < last && IsDigit(*q)) {
                while (q < last && IsDigit(*q)) ++q;
                p = q;
            }
        }
    }
    const std::string text(first, p);
    const T result = ReadC<T>(text.c_str());
    // Too large becomes infinity, too small a zero: neither is the number written.
    if (!special && (std::isinf(result) || (result == 0 && nonzero)))
        return {p, std::errc::result_out_of_range};
    value = result;
    return {p, std::errc()};
}

// The digits of the shortest decimal that reads back as `value` (> 0, finite) and the power of
// ten of its first digit.
void ShortestDigits(float value, std::string& digits, int& exponent) {
    char buffer[48];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        const char* e = std::strchr(buffer, 'e');
        std::string mantissa;
        for (const char* c = buffer; c < e; ++c)
            if (IsDigit(*c)) mantissa += *c;
        const int power = std::atoi(e + 1);
        // The nearest decimal of this length, or, next to a power of two where the floats below
        // lie closer together, the one next to it on the far side.
        const uint64_t nearest = std::strtoull(mantissa.c_str(), nullptr, 10);
        for (const uint64_t m : {nearest, nearest + 1, nearest - 1}) {
            if (m == 0) continue;
            std::snprintf(buffer, sizeof buffer, "%llue%d", static_cast<unsigned long long>(m),
                          power - (precision - 1));
            if (std::strtof(buffer, nullptr) != value) continue;
            digits = std::to_string(m);
            exponent = power - (precision - 1) + static_cast<int>(digits.size()) - 1;
            while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
            return;
        }
    }
    // Nine digits always read back; not reached.
    std::snprintf(buffer, sizeof buffer, "%.8e", static_cast<double>(value));
    digits.clear();
    for (const char* c = buffer; *c && *c != 'e'; ++c)
        if (IsDigit(*c)) digits += *c;
    exponent = std::atoi(std::strchr(buffer, 'e') + 1);
}

// Built by appending: GCC 12's -Wrestrict misreads `"." + text` at -O2 (a false alarm).
std::string Fixed(const std::string& digits, int exponent) {
    const int n = static_cast<int>(digits.size());
    std::string text;
    if (exponent >= n - 1) {
        text.append(digits).append(static_cast<size_t>(exponent - n + 1), '0');
    } else if (exponent >= 0) {
        text.append(digits, 0, static_cast<size_t>(exponent + 1))
            .append(1, '.')
            .append(digits, static_cast<size_t>(exponent + 1));
    } else {
        text.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
    }
    return text;
}

std::string Scientific(const std::string& digits, int exponent) {
    std::string text(1, digits[0]);
    if (digits.size() > 1) text.append(1, '.').append(digits, 1);
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text.append(power);
}

}  // namespace

namespace detail {

std::from_chars_result ParseNumberC(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}
std::from_chars_result ParseNumberC(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}

std::string ShortestText(float value, NumberForm form) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const float magnitude = std::fabs(value);
    std::string digits;
    int exponent = 0;
    ShortestDigits(magnitude, digits, exponent);
    std::string fixed = Fixed(digits, exponent);
    if (form == NumberForm::Shortest) {
        std::string scientific = Scientific(digits, exponent);
        if (scientific.size() < fixed.size()) return sign + scientific;
    }
    // A whole number past the float's 24 bits of mantissa is written in fixed form exactly, as
    // the standard library does, rather than as rounded digits and zeros of the same length.
    if (magnitude >= 16777216.0f) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(magnitude));
        return sign + buffer;
    }
    return sign + fixed;
}

}  // namespace detail

#if defined(__cpp_lib_to_chars)

std::from_chars_result ParseNumber(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result ParseNumber(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::to_chars_result WriteNumber(char* first, char* last, float value, NumberForm form) {
    return form == NumberForm::Fixed ? std::to_chars(first, last, value, std::chars_format::fixed)
                                     : std::to_chars(first, last, value);
}

#else

std::from_chars_result ParseNumber(const char* first, const char* last, double& value) {
    return detail::ParseNumberC(first, last, value);
}
std::from_chars_result ParseNumber(const char* first, const char* last, float& value) {
    return detail::ParseNumberC(first, last, value);
}
namespace {
std::to_chars_result Copy(char* first, char* last, const std::string& text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}
}  // namespace
std::to_chars_result WriteNumber(char* first, char* last, float value, NumberForm form) {
    return Copy(first, last, detail::ShortestText(value, form));
}

#endif

}  // namespace engine
