/*
 * Compares the engine's own reading and writing of numbers with the standard library's from_chars
 * and to_chars, which serve as the reference. Reading is tried on a list of awkward texts, as
 * double and as float, and must agree on length read, error and value. Writing is tried on chosen
 * values, powers of two and many random floats, in the shortest and the fixed form, and must give
 * identical text. A last test covers a buffer that is too small.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/NumberText.h"

using namespace engine;

namespace {

std::string StdText(float value, NumberForm form) {
    // Fixed form is the long one: the smallest floats need some 45 decimals and the largest 39
    // digits, so 128 characters leave ample room.
    char buffer[128];
    const auto end =
        form == NumberForm::Fixed
            ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
            : std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the length must come from the end pointer.
    return std::string(buffer, end.ptr);
}

// The C library's way gives the standard library's answers: same read length, same error, same
// value; checked here where both exist, so that the web build (C library only) reads alike.
template <typename T>
void ExpectSameParse(const std::string& text) {
    // Both start from the same unlikely value, so the comparison also covers failed reads: for an
    // empty text from_chars leaves -7 in place, and ours must too.
    T ours = T(-7), theirs = T(-7);
    const auto a = detail::ParseNumberC(text.data(), text.data() + text.size(), ours);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << "'" << text << "'";
    EXPECT_EQ(a.ec, b.ec) << "'" << text << "'";
    // NaN is unequal even to itself, so it needs its own check instead of the comparison below.
    if (std::isnan(theirs)) {
        EXPECT_TRUE(std::isnan(ours)) << "'" << text << "'";
    } else {
        EXPECT_EQ(ours, theirs) << "'" << text << "'";
        // -0 and 0 compare equal, so the sign is checked separately; "-0" must keep it.
        EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << "'" << text << "'";
    }
}

}  // namespace

TEST(NumberText, ReadsAsFromCharsDoes) {
    // Many of these end early: "1e+" gives 1 and stops before the e, "0x1A" gives 0 and stops
    // before the x, and "infinit" reads as "inf". A leading plus or space is refused by from_chars
    // although the C library's functions accept it. The large exponents test overflow and
    // underflow.
    const std::vector<std::string> cases = {"0",
                                            "-0",
                                            "12",
                                            "12.5",
                                            ".5",
                                            "5.",
                                            "-.25",
                                            "1e3",
                                            "1E-3",
                                            "2.5e+2",
                                            "1e",
                                            "1e+",
                                            "7ex",
                                            "3.14px",
                                            "12%",
                                            "0x1A",
                                            "+1",
                                            " 1",
                                            "",
                                            "-",
                                            ".",
                                            "e5",
                                            "inf",
                                            "-Infinity",
                                            "infinit",
                                            "nan",
                                            "NaN(abc)",
                                            "nan(",
                                            "1e400",
                                            "-1e400",
                                            "1e-400",
                                            "1e-40",
                                            "0e999",
                                            "0.1000000000000000055511151231257827",
                                            "340282356779733661637539395458142568448",
                                            "00012",
                                            "1,5",
                                            "5 ",
                                            "100 50"};
    for (const std::string& text : cases) {
        ExpectSameParse<double>(text);
        // The limits differ by type: 1e-40 is a normal double but below the normal range of float.
        ExpectSameParse<float>(text);
    }
}

// Shortest round trip in both forms, written as the standard library writes it: the saved
// game's numbers and the JSON written on the web read the same as on the desktop.
TEST(NumberText, WritesTheStandardLibrarysShortestText) {
    std::vector<float> values = {
        0.0f,   -0.0f,           1.0f,     0.1f,      -2.5f,      100.0f,      1e-4f,
        1e-5f,  1e20f,           1e21f,    123456.0f, 1234567.0f, 16777216.0f, 3.4e38f,
        1e-45f, 1.17549435e-38f, 59.9999f, 0.3f,      7.0e-10f};
    // Covers each power of two that a float can hold, from the smallest subnormal up. The gap to
    // the next lower float is usually half the gap to the next higher one there, an edge case for
    // finding the shortest text.
    for (int e = -149; e <= 127; ++e) values.push_back(std::ldexp(1.0f, e));
    // The fixed seed makes a failure repeatable from run to run.
    std::mt19937 random(20261224);
    for (int i = 0; i < 60000; ++i) {
        // Random bits reach all exponents about equally, which a uniform range would not.
        // Infinities and NaNs come up too and are left out.
        const float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (std::isfinite(f)) values.push_back(f);
        // The saved game's range: times and positions of a few hundred units.
        values.push_back(std::uniform_real_distribution<float>(-500.0f, 500.0f)(random));
    }
    int failures = 0;
    for (float v : values) {
        for (NumberForm form : {NumberForm::Shortest, NumberForm::Fixed}) {
            const std::string want = StdText(v, form);
            const std::string got = detail::ShortestText(v, form);
            // The counter moves on mismatches alone. The first ten are printed, the rest just
            // counted, so a broken writer does not flood the output.
            if (got != want && ++failures <= 10) {
                ADD_FAILURE() << std::hexfloat << v << (form == NumberForm::Fixed ? " fixed" : "")
                              << ": '" << got << "', want '" << want << "'";
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(NumberText, WriteReportsTooSmallABuffer) {
    char buffer[4];
    // The shortest text, "12345.5", takes seven characters and the buffer has four.
    const auto result = WriteNumber(buffer, buffer + sizeof buffer, 12345.5f);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
}
