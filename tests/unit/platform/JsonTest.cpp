/*
 * Checks the engine's JSON layer in both directions: values turned into text by Dump, Float and
 * the Writer, and text turned into values by Parse and the typed readers. The parser and Writer
 * tests take the JSON library's parse and Dump as the reference, while the float and reader tests
 * compare with tables of exact answers. WriteThrough replays a document into a Writer call by
 * call, and ExpectReaderAnswers runs one table against the document type it is given. The tests
 * share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/json/Json.h"
#include "engine/json/Writer.h"
#include "engine/random/Random.h"

namespace json = engine::json;

namespace {

// Shortest means the fewest digits that still identify the float: 1.0f / 3.0f needs eight,
// 0.33333334. Whole numbers get a trailing .0 so that they read back as floats; in 1e+20 the
// exponent does that job.
TEST(Json, FloatsAreWrittenInTheirShortestFormWithADecimalPoint) {
    const struct {
        float Value;
        const char* Text;
    } cases[] = {
        {27.6f, "27.6"},
        {485.0f, "485.0"},
        {0.1f, "0.1"},
        {-0.5f, "-0.5"},
        {0.0f, "0.0"},
        {-12.25f, "-12.25"},
        {1e20f, "1e+20"},
        {16777216.0f, "16777216.0"},
        {1.0f / 3.0f, "0.33333334"},
        {3.4028235e38f, "3.4028235e+38"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(json::Dump(json::Float(c.Value)), c.Text);
    }
    json::Value record = json::Value::object();
    record["x"] = json::Float(27.6f);
    record["y"] = json::Float(485.0f);
    EXPECT_EQ(json::Dump(record), R"({"x":27.6,"y":485.0})");
}

TEST(Json, EveryFloatReadsBackBitForBitAndStaysAFloat) {
    // A fixed seed gives the same patterns on each run, so a failure can be repeated. Random bits,
    // unlike random values in a range, can reach subnormals, both signs and every exponent.
    engine::Random random(7);
    int checked = 0;
    while (checked < 20000) {
        const auto bits = static_cast<std::uint32_t>(random.NextU64());
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // Infinities and NaNs have all exponent bits set, about one pattern in 256; they are not
        // counted, since Float turns them into null.
        if (!std::isfinite(value)) continue;
        ++checked;
        const std::string text = json::Dump(json::Float(value));
        ASSERT_NE(text.find_first_of(".e"), std::string::npos) << text;
        const auto parsed = json::Parse(text);
        ASSERT_TRUE(parsed && parsed->is_number_float()) << text;
        float back = 0;
        ASSERT_TRUE(json::AsFloat(*parsed, back)) << text;
        // Comparing bytes tells -0.0 from 0.0, which == would treat as equal.
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
}

TEST(Json, NonFiniteFloatsBecomeNull) {
    EXPECT_TRUE(json::Float(std::numeric_limits<float>::quiet_NaN()).is_null());
    EXPECT_TRUE(json::Float(std::numeric_limits<float>::infinity()).is_null());
}

TEST(Json, DumpReplacesInvalidUtf8InsteadOfThrowing) {
    json::Value record = json::Value::object();
    // 0xff never occurs in UTF-8, and 0xc3 opens a two-byte sequence that is cut off here. Each
    // becomes one U+FFFD, the bytes EF BF BD.
    record["name"] = std::string("ab\xff\xc3", 4);
    std::string text;
    ASSERT_NO_THROW(text = json::Dump(record));
    EXPECT_EQ(text, "{\"name\":\"ab\xEF\xBF\xBD\xEF\xBF\xBD\"}");
}

// The inputs fail at different points: no text, an unclosed container, a missing value, a cut-off
// literal, extra text after a whole document, and a string that is not UTF-8.
TEST(Json, ParseReturnsNothingForTextThatIsNotJson) {
    for (const char* text : {"", "{", "{\"a\":}", "[1,2", "nul", "{} trailing", "\"\xff\""}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(json::Parse(text, &error).has_value());
        EXPECT_NE(error.find("parse error"), std::string::npos) << error;
    }
    const auto parsed = json::Parse(R"({"b": 1, "a": [true, null]})");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(json::Dump(*parsed), R"({"b":1,"a":[true,null]})");  // member order kept
}

// Parse builds its objects itself (an index of keys instead of a search per member): what it
// builds must be what the library's own parser builds, member order and duplicates included.
TEST(Json, ParseBuildsWhatTheLibrarysParserBuilds) {
    std::string wide = "{";
    // Keys repeat after 25, so k0 to k14 come twice: k3 is first 3 and later 28. What a repeated
    // key ends up holding is settled by the library's result below.
    for (int i = 0; i < 40; ++i)
        wide += "\"k" + std::to_string(i % 25) + "\": " + std::to_string(i) + ",";
    // k1 is used again at two deeper levels, which would expose an index of keys that leaks from
    // one object into another.
    wide += "\"last\": {\"k1\": [1, {\"k1\": 2, \"k1\": 3}]}}";
    const std::string texts[] = {
        R"({"b": 1, "a": [true, null, -2, 18446744073709551615, 2.5e-3, "x\u00e9"]})",
        R"({"a": "first", "b": {}, "a": "second", "c": []})",
        R"([[], {}, [{"": 0, "": 1}], "\ud83d\ude00"])",
        R"("just a text")",
        "7",
        wide,
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const auto parsed = json::Parse(text);
        ASSERT_TRUE(parsed.has_value());
        // The text shows member order and whether a number is an integer or a float; == alone
        // would accept 1 for 1.0.
        EXPECT_EQ(json::Dump(*parsed), json::Dump(json::Value::parse(text)));
        EXPECT_EQ(*parsed, json::Value::parse(text));
    }
}

// Each reader against each kind of value: which ones it accepts, and what it reads.
TEST(Json, ReadersCheckTypeAndRangeInsteadOfGuessing) {
    // The numbers sit on the edges: 2147483648 is one past the largest int, -2147483649 one below
    // the smallest, 18446744073709551615 is 2^64 - 1, and 1e39 fits a double but not a float.
    // floatInt has no decimal point, so it parses as an integer and both number readers accept it.
    const auto record = json::Value::parse(R"({
        "int": 42, "negative": -7, "intMax": 2147483647, "intMin": -2147483648,
        "tooBig": 2147483648, "tooSmall": -2147483649, "huge": 18446744073709551615,
        "float": 27.6, "floatInt": 485, "floatTooBig": 1e39, "text": "hi", "yes": true,
        "nothing": null, "list": [1], "object": {"a": 1}
    })");
    const struct {
        const char* Key;
        bool Int;
        bool Float;
        bool String;
        bool Bool;
    } cases[] = {
        {"int", true, true, false, false},       {"negative", true, true, false, false},
        {"intMax", true, true, false, false},    {"intMin", true, true, false, false},
        {"tooBig", false, true, false, false},   {"tooSmall", false, true, false, false},
        {"huge", false, true, false, false},     {"float", false, true, false, false},
        {"floatInt", true, true, false, false},  {"floatTooBig", false, false, false, false},
        {"text", false, false, true, false},     {"yes", false, false, false, true},
        {"nothing", false, false, false, false}, {"list", false, false, false, false},
        {"object", false, false, false, false},  {"missing", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        // The start values of i, f and s match no member of the record, so a reader that writes
        // its output before rejecting the value is caught below.
        int i = -99;
        float f = -99;
        std::string s = "untouched";
        bool b = false;
        EXPECT_EQ(json::ReadInt(record, c.Key, i), c.Int);
        EXPECT_EQ(json::ReadFloat(record, c.Key, f), c.Float);
        EXPECT_EQ(json::ReadString(record, c.Key, s), c.String);
        EXPECT_EQ(json::ReadBool(record, c.Key, b), c.Bool);
        if (!c.Int) {
            EXPECT_EQ(i, -99);
        }
        if (!c.Float) {
            EXPECT_EQ(f, -99);
        }
        if (!c.String) {
            EXPECT_EQ(s, "untouched");
        }
    }
    int i = 0;
    float f = 0;
    ASSERT_TRUE(json::ReadInt(record, "intMin", i));
    EXPECT_EQ(i, std::numeric_limits<int>::min());
    ASSERT_TRUE(json::ReadFloat(record, "float", f));
    EXPECT_EQ(f, 27.6f);
    // 2147483648 is refused by ReadInt but fits 64 bits, while huge lies above 2^63 - 1 and is
    // refused even here.
    long long wide = 0;
    ASSERT_TRUE(json::ReadInt64(record, "tooBig", wide));
    EXPECT_EQ(wide, 2147483648LL);
    EXPECT_FALSE(json::ReadInt64(record, "huge", wide));
    // Not an object at all.
    EXPECT_FALSE(json::ReadInt(json::Value::parse("[42]"), "int", i));
}

}  // namespace

namespace {

// A document written through the Writer, one call a value.
void WriteThrough(json::Writer& out, const json::SortedValue& value) {
    // Recursion keeps each Begin call paired with its End call on the same level, and Key comes
    // right before the value it names.
    if (value.is_object()) {
        out.BeginObject();
        for (const auto& [key, member] : value.items()) {
            out.Key(key);
            WriteThrough(out, member);
        }
        out.EndObject();
    } else if (value.is_array()) {
        out.BeginArray();
        for (const auto& item : value) WriteThrough(out, item);
        out.EndArray();
    } else if (value.is_string()) {
        out.String(value.get_ref<const std::string&>());
    } else if (value.is_boolean()) {
        out.Bool(value.get<bool>());
    } else if (value.is_null()) {
        out.Null();
    } else {
        // Numbers end up here and pass through long long, so a document given to this helper may
        // hold only integers in that range; a fraction would lose its decimals.
        out.Int(value.get<long long>());
    }
}

// The Writer lays out what it writes as the library does at the same indent: separators, line
// breaks, empty containers, nesting of lists in objects and objects in lists, escapes.
TEST(JsonWriter, WritesWhatTheLibraryDumpsAtEveryIndent) {
    json::SortedValue document = json::SortedValue::parse(R"({
        "empty object": {}, "empty list": [], "ints": {"a": -9223372036854775807, "b": 0},
        "list": [1, [], {}, [2, [3]], {"k": [true, false, null]}], "text": "q\"\\/\u0001\u001f",
        "nested": {"deeper": {"deepest": {"x": "y"}}}, "wide": "幽霊 \ud83d\udc7b",
        "escaped, then wide": "a\tb\"c é"
    })");
    // Added after parsing because the parser refuses invalid UTF-8. The Writer has to replace
    // these bytes just as Dump does.
    document["broken"] = std::string("a\xff\xc3");
    const json::SortedValue texts[] = {document,
                                       json::SortedValue::object(),
                                       json::SortedValue::array(),
                                       json::SortedValue("alone"),
                                       json::SortedValue(7),
                                       json::SortedValue::parse("[[[]]]")};
    for (const auto& value : texts) {
        // -1 keeps everything on one line, 0 breaks lines without indenting, and 2 and 4 indent by
        // that many spaces a level.
        for (const int indent : {-1, 0, 2, 4}) {
            SCOPED_TRACE(json::Dump(value) + " at " + std::to_string(indent));
            // The Writer appends, so text already in the string must survive.
            std::string text = "kept:";
            json::Writer out(text, indent);
            WriteThrough(out, value);
            EXPECT_EQ(text, "kept:" + json::Dump(value, indent));
        }
    }
}

// What each reader answers, on both kinds of document alike: the answer is what the callers'
// messages are made of ("is not an integer" and "is out of range" are told apart).
template <typename Json>
void ExpectReaderAnswers() {
    const Json record = Json::parse(R"({"int": 7, "big": 2147483648, "huge": 18446744073709551615,
        "real": 1.5, "beyond": 1e39, "text": "t", "yes": true, "nothing": null})");
    constexpr auto OK = json::Read::Ok, TYPE = json::Read::WrongType,
                   RANGE = json::Read::OutOfRange, NONE = json::Read::Missing;
    // The answers of the int, float, string and bool readers.
    const struct {
        // The integer big does not fit an int, hence OutOfRange, whereas real and beyond are not
        // integers and give WrongType. The float reader takes huge, whose magnitude a float can
        // hold, but finds 1e39 out of range.
        const char* Key;
        json::Read Int, Float, String, Bool;
    } cases[] = {
        {"int", OK, OK, TYPE, TYPE},         {"big", RANGE, OK, TYPE, TYPE},
        {"huge", RANGE, OK, TYPE, TYPE},     {"real", TYPE, OK, TYPE, TYPE},
        {"beyond", TYPE, RANGE, TYPE, TYPE}, {"text", TYPE, TYPE, OK, TYPE},
        {"yes", TYPE, TYPE, TYPE, OK},       {"nothing", TYPE, TYPE, TYPE, TYPE},
        {"absent", NONE, NONE, NONE, NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        int i = 0;
        float f = 0;
        std::string s;
        bool b = false;
        EXPECT_EQ(json::GetMember(record, c.Key, i), c.Int);
        EXPECT_EQ(json::GetMember(record, c.Key, f), c.Float);
        EXPECT_EQ(json::GetMember(record, c.Key, s), c.String);
        EXPECT_EQ(json::GetMember(record, c.Key, b), c.Bool);
    }
    long long wide = 0;
    EXPECT_EQ(json::GetMember(record, "big", wide), json::Read::Ok);
    EXPECT_EQ(wide, 2147483648LL);
    EXPECT_EQ(json::GetMember(record, "huge", wide), json::Read::OutOfRange);
}

TEST(JsonReaders, AnswerAlikeForOrderedAndSortedDocuments) {
    ExpectReaderAnswers<json::Value>();
    ExpectReaderAnswers<json::SortedValue>();
    // The quotes around the name come from the caller, and the expected kind shows up only in the
    // wrong-type message.
    EXPECT_EQ(json::Describe(json::Read::WrongType, "'speed'", "a number"),
              "'speed' is not a number");
    EXPECT_EQ(json::Describe(json::Read::OutOfRange, "\"x\"", "a number"), "\"x\" is out of range");
    EXPECT_EQ(json::Describe(json::Read::Missing, "'to'", "a text"), "'to' is missing");
}

}  // namespace
