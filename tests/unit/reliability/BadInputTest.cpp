// Bad input for every loader of the game, one table per loader: each case loads without a crash,
// within a generous time bound (a guard against hangs and quadratic blow-ups, not a speed
// measurement), and with the outcome written next to it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "app/Options.h"
#include "app/ScriptDriver.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/image/SpriteLoader.h"
#include "engine/json/Json.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "gameplay/GameSave.h"
#include "localisation/Languages.h"
#include "localisation/MultiLanguageManager.h"
#include "localisation/RichTextScanner.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using testing_support::LogCapture;
using testing_support::TempFolder;

namespace {

// Under the sanitizers of the test build, on a loaded two-core machine; a case that takes longer
// is stuck or quadratic (the 100,000 animation events took 53 s when their load was quadratic,
// and 1.5 s alone or 6-7 s beside six other builds once it was not).
constexpr double BOUND_SECONDS = 20;

// The bound is checked once load() has returned, on the calling thread, so a slow case is reported
// by its `what` and not interrupted. The check does not abort: later cases still run. An ASSERT_
// inside a lambda passed here leaves that lambda only, so a table loop goes on to its next case.
template <typename F>
void WithinBound(const std::string& what, F&& load) {
    // The steady clock does not move when the system time is set, so a clock adjustment during a
    // case cannot stretch or shrink the measurement.
    const auto start = std::chrono::steady_clock::now();
    load();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), BOUND_SECONDS) << what;
}

// Nested(3) is "[[[]]]". The brackets balance, so the text is well-formed JSON at any depth and
// only the depth itself can be a reason to refuse it.
std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The standard fixes the output of mt19937, so a given seed yields the same bytes on every
// platform and a failing case can be repeated. Each number is cut down to its low 8 bits, so zero
// bytes and bytes above 0x7F occur too.
std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

std::string Read(const std::filesystem::path& file) { return TempFolder::ReadFile(file); }

// Read once, during static initialisation, before any test runs. It has to be a save that FromJson
// accepts whole: the first test asserts that after its prefixes, which also catches a corpus file
// that came back empty and left the loops with nothing to do.
const std::string REAL_SAVE =
    Read(std::filesystem::path(GP_SOURCE_DIR) / "fuzz/corpus/save/board-2x2.json");

// --- The saved game -------------------------------------------------------------------------

TEST(BadSavedGame, EveryPrefixAndEveryFlippedByteIsRefusedOrReadsBackWhatItSays) {
    WithinBound("prefixes and flips", [] {
        GameSave save;
        std::string error;
        // Runs from the empty text to one byte short of the whole, which is checked on its own
        // below. The corpus file must therefore end at its closing brace: with a newline after it,
        // the longest prefix would still be a complete record and would be accepted.
        for (size_t length = 0; length < REAL_SAVE.size(); ++length) {
            ASSERT_FALSE(GameSave::FromJson(REAL_SAVE.substr(0, length), save, error)) << length;
            ASSERT_FALSE(error.empty());
        }
        ASSERT_TRUE(GameSave::FromJson(REAL_SAVE, save, error)) << error;
        // Each round damages one byte of a fresh copy, so a failure printed with `at` names the
        // single byte to blame.
        for (size_t at = 0; at < REAL_SAVE.size(); ++at) {
            std::string flipped = REAL_SAVE;
            // XOR with a non-zero value changes the byte whatever it was. '{' (0x7B) becomes '!'
            // (0x21) and breaks the syntax, while 'g' (0x67) becomes '=' (0x3D), which inside a
            // picture name is still a valid save with another name.
            flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
            GameSave read;
            // A refusal is a good outcome for a flipped byte; only a text that was accepted has to
            // go through the round trip below.
            if (!GameSave::FromJson(flipped, read, error)) continue;
            GameSave again;
            // What was accepted must be writable and readable again without drifting. Two outputs
            // of ToJson are compared, not the flipped text, because the input may space or order
            // its fields differently from the writer.
            ASSERT_TRUE(GameSave::FromJson(read.ToJson(), again, error)) << at;
            EXPECT_EQ(again.ToJson(), read.ToJson()) << at;
        }
    });
}

TEST(BadSavedGame, EachKindOfBadTextHasItsOutcome) {
    struct Case {
        const char* What;
        std::string Text;
        bool Read;  // true: accepted (the game checks the board against its tables on continue)
    };
    // A complete record whose only oddity is a name of 10 << 20 = 10,485,760 letters, so the
    // outcome depends on size alone.
    const std::string tenMegabytes =
        "{\"CurrentPoints\":1,\"CurrentGameBoard\":[{\"MIndex\":{\"x\":0.0,\"y\":0.0},"
        "\"SpriteName\":\"" +
        std::string(10 << 20, 'g') + "\"}]}";
    // The numeric cases sit just past different limits. 2147483648 is 2^31, one more than a 32-bit
    // int holds; 1e39 fits a double but not a float, whose largest value is about 3.4e38; 1e400 is
    // past a double too, whose largest is about 1.8e308. NaN is no JSON token at all. The null
    // board and stage 99 are accepted here, so code that uses a loaded save cannot take either as
    // ruled out by FromJson.
    const Case cases[] = {
        {"empty", "", false},
        {"binary garbage", Garbage(4096, 1), false},
        {"a number instead of a record", "12", false},
        {"points as text", R"({"CurrentPoints":"12"})", false},
        {"board as an object", R"({"CurrentGameBoard":{}})", false},
        {"a place that is a number", R"({"CurrentGameBoard":[7]})", false},
        {"points past 32 bits", R"({"CurrentPoints":2147483648})", false},
        {"time past a float", R"({"CurrentTime":1e39})", false},
        {"time too large for a double", R"({"CurrentTime":1e400})", false},
        {"NaN", R"({"CurrentTime":NaN})", false},
        {"a null board", R"({"CurrentPoints":3,"CurrentGameBoard":null})", true},
        {"a stage outside the table", R"({"CurrentStage":99,"CurrentGameBoard":[]})", true},
        {"duplicate keys", R"({"CurrentPoints":1,"CurrentPoints":2})", true},
        {"100,000-deep nesting", "{\"CurrentGameBoard\":" + Nested(100000) + "}", false},
        {"10 MB picture name", tenMegabytes, true},
    };
    for (const Case& c : cases) {
        WithinBound(c.What, [&] {
            // A new save and error for each case, so the message checked below cannot be left over
            // from an earlier refusal.
            GameSave save;
            std::string error;
            EXPECT_EQ(GameSave::FromJson(c.Text, save, error), c.Read) << c.What << ": " << error;
            if (!c.Read) {
                EXPECT_FALSE(error.empty()) << c.What;
            }
        });
    }
    // The table only shows that duplicate keys are accepted; which of the two values wins needs a
    // look at the field.
    GameSave save;
    std::string error;
    ASSERT_TRUE(GameSave::FromJson(R"({"CurrentPoints":1,"CurrentPoints":2})", save, error));
    EXPECT_EQ(save.CurrentPoints, 2);  // the later value
}

// --- The store file ---------------------------------------------------------------------------

struct StoreCase {
    const char* What;
    std::string Bytes;
    bool Kept;  // read as a store; otherwise moved aside with its bytes
};

TEST(BadStoreFile, EachKindOfBadFileIsReadOrMovedAsideWholeWithOneLine) {
    // The real store serves three times: whole, as the source of the flipped bytes, and cut into
    // prefixes. It must be a store that loads without a log line, as its own case demands.
    const std::string real =
        Read(std::filesystem::path(GP_SOURCE_DIR) / "fuzz/corpus/store/prefs.json");
    std::vector<StoreCase> cases = {
        {"the real store", real, true},
        {"empty", "", false},
        {"binary garbage", Garbage(4096, 2), false},
        {"flipped bytes",
         [&] {
             std::string b = real;
             // Damages bytes 0, 7, 14 and so on. Flipping 0x20 swaps the case of an ASCII letter
             // and turns '{' (0x7B) into '[' (0x5B), so the damage is spread over names, values
             // and punctuation while the length stays the same.
             for (size_t i = 0; i < b.size(); i += 7) b[i] = static_cast<char>(b[i] ^ 0x20);
             return b;
         }(),
         false},
        {"an integer of the wrong type", R"({"ints": {"HIGHSCORE": "12"}})", false},
        {"an integer past 32 bits", R"({"ints": {"HIGHSCORE": 4294967296}})", false},
        {"a non-finite number", R"({"ints": {"HIGHSCORE": 1e400}})", false},
        {"100,000-deep nesting", "{\"ints\": {\"HIGHSCORE\": " + Nested(100000) + "}}", false},
        {"invalid UTF-8", "{\"strings\": {\"Language\": \"\xC3\x28\"}}", false},
        {"a BOM before a good store", "\xEF\xBB\xBF{\"ints\": {\"HIGHSCORE\": 5}}", true},
        {"10 MB of one string",
         "{\"strings\": {\"KavendorPelquinSave\": \"" + std::string(10 << 20, 's') + "\"}}", true},
    };
    // The last cut drops two bytes, so the closing brace is lost even if the file ends with a
    // newline. The subtraction is unsigned and needs a store of at least two bytes. size_t{1}
    // gives the first element the type of the others, as a braced list in a range-for must have
    // one element type.
    for (size_t cut : {size_t{1}, real.size() / 3, real.size() / 2, real.size() - 2}) {
        cases.push_back({"a prefix of the real store", real.substr(0, cut), false});
    }
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.What);
        WithinBound(c.What, [&] {
            // Each case has its own folder, so the first file moved aside is always numbered 1 and
            // no earlier store is found.
            TempFolder folder;
            const auto file = folder / "prefs.json";
            TempFolder::WriteFile(file, c.Bytes);
            // The capture has to exist before the PlayerPrefs below, since the file is read,
            // judged and reported while that object is constructed.
            LogCapture log;
            engine::PlayerPrefs prefs(file, {engine::FlushMode::Synchronous});
            // A kept store produces no log line, and merely opening it leaves the file byte for
            // byte as it was. The return leaves this lambda, not the test.
            if (c.Kept) {
                EXPECT_TRUE(log.Lines().empty()) << log.All();
                EXPECT_EQ(Read(file), c.Bytes);
                return;
            }
            // Exactly one line, which must name the file and say what became of it. The size is
            // asserted, so a case with no line or several stops here.
            ASSERT_EQ(log.Lines().size(), 1u) << log.All();
            EXPECT_TRUE(log.Contains(file.string())) << log.All();
            EXPECT_TRUE(log.Contains("moved aside")) << log.All();
            // The bytes moved aside are compared whole, so nothing of a damaged store is lost, be
            // it empty, binary or cut short.
            EXPECT_EQ(Read(folder / "prefs.json.corrupt-1"), c.Bytes);
            // Play goes on from defaults, and the next save writes a good store.
            prefs.SetInt("HIGHSCORE", 3);
            prefs.Save();
            // A second PlayerPrefs on the same path has to get the 3 from disk, not from the
            // memory of the first. Synchronous flushing matters here: the save must have reached
            // the file before this line opens it.
            EXPECT_EQ(
                engine::PlayerPrefs(file, {engine::FlushMode::Synchronous}).GetInt("HIGHSCORE"), 3);
        });
    }
}

// Both sections hold a repeated key, and IsSound stands once between the two HIGHSCORE entries to
// show that its neighbours' repetition leaves it alone. One line covers the whole file and lists
// the repeated keys of both sections, so a store with many duplicates does not flood the log.
TEST(BadStoreFile, DuplicateKeysKeepTheLaterValueAndOneLineSaysSo) {
    TempFolder folder;
    const auto file = folder / "prefs.json";
    TempFolder::WriteFile(file, R"({"ints": {"HIGHSCORE": 10, "IsSound": 1, "HIGHSCORE": 20},
                                    "strings": {"Language": "de", "Language": "fr"}})");
    LogCapture log;
    engine::PlayerPrefs prefs(file, {engine::FlushMode::Synchronous});
    EXPECT_EQ(prefs.GetInt("HIGHSCORE"), 20);
    EXPECT_EQ(prefs.GetInt("IsSound"), 1);
    EXPECT_EQ(prefs.GetString("Language"), "fr");
    ASSERT_EQ(log.Lines().size(), 1u) << log.All();
    EXPECT_TRUE(
        log.Contains("\"HIGHSCORE\", \"Language\" appear more than once; the later value is kept"))
        << log.All();
    EXPECT_TRUE(log.Contains(file.string())) << log.All();
    // Nothing is moved aside: the file is a store.
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.corrupt-1"));
}

// --- Animation assets -----------------------------------------------------------------------

TEST(BadAnimationAsset, WrongTypesHugeEventListsAndFarKeyTimesHaveTheirOutcomes) {
    // Builds 100,000 events in ascending time, 0.001 s apart: to_string prints six decimals, so
    // they run from 0.000000 and 0.001000 up to 99.999000. Every event but the first brings its
    // own leading comma, which keeps the list valid JSON.
    std::string events = "[";
    for (int i = 0; i < 100000; ++i)
        events += (i ? ",{\"time\":" : "{\"time\":") + std::to_string(i * 0.001) +
                  ",\"operation\":\"Tick\"}";
    events += "]";
    struct Case {
        const char* What;
        std::string Json;
        bool Loads;
        bool Controller = false;
    };
    // The 1e300 cases are valid JSON and fit a double, but lie far beyond the range of a float.
    // Clip key times and event times of that size refuse the whole clip. The last member picks the
    // loader: true sends the document to AnimatorController, and by default it goes to
    // AnimationClip.
    const Case cases[] = {
        {"a clip that is a list", "[1,2]", false},
        {"curves of the wrong type", R"({"name":"c","curves":"x"})", false},
        {"a key that is text",
         R"({"name":"c","curves":[{"property":"localScale.x","keys":[["a",1]]}]})", false},
        {"100,000 events", "{\"name\":\"c\",\"events\":" + events + "}", true},
        {"key times of 1e300",
         R"({"name":"c","curves":[{"property":"localScale.x","keys":[[0,1],[1e300,2]]}]})", false},
        {"an event at 1e300", R"({"name":"c","events":[{"time":1e300,"operation":"Tick"}]})",
         false},
        {"a controller that is a number", "7", false, true},
        {"a controller with states of the wrong type", R"({"name":"k","states":{"a":1}})", false,
         true},
        // The state is skipped with a line, and a controller with no state is refused.
        {"a state speed of 1e300", R"({"name":"k","states":[{"name":"A","speed":1e300}]})", false,
         true},
    };
    for (const Case& c : cases) {
        WithinBound(c.What, [&] {
            LogCapture log;
            // Every text in the table must parse, so that a refusal comes from the clip or
            // controller loader and not from the JSON parser. A table entry with broken syntax
            // would fail at the assertion below.
            const auto document = engine::json::ParseSorted(c.Json);
            ASSERT_TRUE(document.has_value()) << c.What;
            // Both loaders answer with a null pointer on refusal, which lets one table serve the
            // two. "table" is the source name handed to them, and a refusal has to mention it in
            // the log.
            const bool loaded =
                c.Controller
                    ? engine::AnimatorController::LoadFromJson(*document, {}, "table") != nullptr
                    : engine::AnimationClip::LoadFromJson(*document, "table") != nullptr;
            EXPECT_EQ(loaded, c.Loads) << c.What << "\n" << log.All();
            if (!loaded) {
                EXPECT_TRUE(log.Contains("table")) << c.What << "\n" << log.All();
            }
        });
    }
}

// --- Sounds -----------------------------------------------------------------------------------

TEST(BadSound, TruncatedAndJunkWavAndOggAreRefusedWithOneLine) {
    // Real files are cut so that the loader sees a genuine beginning and then runs out of bytes,
    // which gets further into a format than junk does.
    const std::string wav = Read(std::filesystem::path(GP_SOURCE_DIR) / "assets/sounds/button.wav");
    const std::string ogg =
        Read(std::filesystem::path(GP_SOURCE_DIR) / "fuzz/corpus/audio/tiny.ogg");
    struct Case {
        const char* What;
        std::string Bytes;
    };
    // The two substr calls on the lone header leave 36 bytes, which in the usual WAV layout is the
    // 12-byte RIFF header and the 24-byte format chunk, with no data chunk after them. The 50-byte
    // case passes its length because the literal contains zero bytes: a string built from the
    // pointer alone would stop at the first one.
    const Case cases[] = {
        {"empty", ""},
        {"a WAV cut inside its header", wav.substr(0, 30)},
        {"a WAV header alone", wav.substr(0, 44).substr(0, 36)},
        {"junk after RIFF", "RIFF" + Garbage(2000, 3)},
        {"junk", Garbage(5000, 4)},
        {"an Ogg cut after its first page", ogg.substr(0, 40)},
        {"junk after OggS", "OggS" + Garbage(2000, 5)},
        // Found by the fuzzer: 50 bytes whose data chunk claims 4 GB, which SDL would allocate.
        {"a WAV whose data chunk claims 4 GB",
         std::string("\x52\x49\x46\x46\xec\x0d\x00\x00\x57\x41\x56\x45\x66\x6d\x74\x20\x10\x00\x00"
                     "\x00\x01\x00\x01\x00\x22\x56\x00\x00\x44\xab\xff\xfd\x02\x00\x10\x00\x64\x61"
                     "\x74\x61\xc8\x0d\x00\xff\x02\x8e\xf5\xca\xfb\x61",
                     50)},
        // SDL also reads a WAV that begins with "WAVE", its chunks right after it.
        {"a WAV that begins with WAVE whose data chunk claims 4 GB",
         Read(std::filesystem::path(GP_SOURCE_DIR) /
              "fuzz/corpus/audio/wave-first-data-chunk-claims-4gb.wav")},
        // Never handed to the mixer, whatever decoders it was built with.
        {"an AIFF header", "FORM" + std::string("\xff\xff\xff\xf0", 4) + "AIFF" + Garbage(200, 7)},
    };
    for (const Case& c : cases) {
        WithinBound(c.What, [&] {
            LogCapture log;
            EXPECT_EQ(
                engine::AudioClip::LoadFromMemory(c.Bytes.data(), c.Bytes.size(), "bad", "table"),
                nullptr)
                << c.What;
            // Counts the refusal line instead of just looking for it: one bad sound gives one
            // line, even where more than one decoder might have been tried.
            ASSERT_EQ(log.Count("Bad sound table"), 1) << c.What << "\n" << log.All();
        });
    }
}

// --- Pictures ---------------------------------------------------------------------------------

TEST(BadPicture, HugeDeclaredSizesAreRefusedByTheirHeaderBeforeDecoding) {
    const std::string png = Read(std::filesystem::path(GP_SOURCE_DIR) / "assets/icons/anchor.png");
    std::string hugePng = png;
    // A PNG opens with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type,
    // so the width starts at 8 + 4 + 4 = 16 and the height at 20. 0x7530 is 30000. The replacement
    // string is given its length, as it begins with zero bytes.
    for (int i : {16, 20}) {  // IHDR width and height, big-endian: 30000
        hugePng.replace(static_cast<size_t>(i), 4, std::string("\0\0\x75\x30", 4));
    }
    // With the chunk's CRC mended, so that only the size can refuse it.
    uint32_t crc = 0xFFFFFFFF;
    // The CRC of a PNG chunk covers its type and data but not its length: 4 + 13 bytes for IHDR,
    // at offsets 12 to 28. The stored CRC follows at 29.
    for (size_t i = 12; i < 29; ++i) {
        crc ^= static_cast<unsigned char>(hugePng[i]);
        // One step of the bitwise CRC-32. 0u - (crc & 1) is all ones when the low bit is set and
        // zero otherwise, so the polynomial is mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    crc = ~crc;
    // PNG stores the CRC with its high byte first: k = 0 shifts by 24, k = 3 by 0.
    for (int k = 0; k < 4; ++k) hugePng[29 + k] = static_cast<char>(crc >> (24 - 8 * k));
    // Starts with the '>' that closes the svg start tag, so whatever precedes it must leave that
    // tag open after its last attribute. svgHead below is the matching beginning for the cases
    // that vary only the size attributes.
    const std::string svgTail = "><rect width=\"1\" height=\"1\"/></svg>";
    struct Case {
        const char* What;
        std::string Bytes;
        bool Svg;
        int Width = 0;
        int Height = 0;
        bool Loads = false;
        const char* Says = "";  // part of the line, when it is refused
    };
    const std::string svgHead = "<svg xmlns=\"http://www.w3.org/2000/svg\" ";
    // Size is judged by what would be drawn. The 30000 x 30000 SVG is refused at its own size and
    // with only one side asked for, yet loads at 64 x 64, while a 32 x 32 one is refused when
    // asked for at 30000 x 30000. Decoded at four bytes a pixel, 30000 x 30000 would take 3.6 GB.
    // Asking for 64 x 64 does not excuse a width of "auto", and the last case shows that commas
    // and a fraction in a view box are accepted.
    const Case cases[] = {
        {"the game's own PNG", png, false, 0, 0, true},
        {"a PNG declaring 30000 x 30000", hugePng, false},
        {"a truncated PNG", png.substr(0, 40), false},
        {"an SVG of 30000 x 30000",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30000\" height=\"30000px\"" + svgTail,
         true},
        {"an SVG whose view box is 30000 x 30000",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 30000 30000\"" + svgTail, true},
        {"a huge SVG asked for at one side", "<svg width=\"30000\" height=\"30000\"" + svgTail,
         true, 64, 0},
        // Drawn at the size asked for, not its own.
        {"a huge SVG asked for at 64 x 64",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30000\" height=\"30000\"" + svgTail,
         true, 64, 64, true},
        {"an SVG asked for at 30000 x 30000",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\"" + svgTail, true,
         30000, 30000},
        {"a small SVG with a wide stroke",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" stroke-width=\"90000\" width=\"32\" "
         "height=\"32\"" +
             svgTail,
         true, 0, 0, true},
        // The decoder kept what it parsed of each of these (its size came out 0 or less), which
        // the sanitizer build reported as a leak at exit: they are refused before it.
        {"a text that is no SVG", "hello", true, 0, 0, false, "0 svg elements"},
        {"an SVG of zero width", svgHead + "width=\"0\" height=\"32\"/>", true, 0, 0, false,
         "width is not a positive"},
        {"an SVG of negative height with a view box",
         svgHead + "width=\"32\" height=\"-32\" viewBox=\"0 0 32 32\"" + svgTail, true, 0, 0, false,
         "height is not a positive"},
        {"an SVG whose view box is empty", svgHead + "viewBox=\"0 0 0 0\"" + svgTail, true, 0, 0,
         false, "(nor is its view box's)"},
        {"a size in a comment", "<!-- <svg width=\"32\" height=\"32\"> --><rect/>", true, 0, 0,
         false, "0 svg elements"},
        {"a second svg element of no size",
         svgHead + "width=\"32\" height=\"32\"><svg width=\"0\" height=\"0\"/></svg>", true, 0, 0,
         false, "2 svg elements"},
        {"an SVG asked for at 64 x 64 whose size is not a number",
         svgHead + "width=\"auto\" height=\"32\"" + svgTail, true, 64, 64, false,
         "width is not a positive"},
        {"a size from its view box alone", svgHead + "viewBox=\"0, 0, 24, 12.5\"" + svgTail, true,
         0, 0, true},
    };
    for (const Case& c : cases) {
        WithinBound(c.What, [&] {
            LogCapture log;
            engine::SpriteOptions options;
            options.Width = c.Width;
            options.Height = c.Height;
            const auto sprite = engine::SpriteLoader::FromMemory(c.Bytes.data(), c.Bytes.size(),
                                                                 "table", c.Svg, options);
            EXPECT_EQ(sprite != nullptr, c.Loads) << c.What << "\n" << log.All();
            if (!c.Loads) {
                // A refused picture gives exactly one line, and the line must carry the case's
                // expected reason, so a picture turned down for some other cause fails the test.
                ASSERT_EQ(log.Count("Cannot load picture table"), 1) << c.What << "\n" << log.All();
                EXPECT_TRUE(log.Contains(c.Says)) << c.What << "\n" << log.All();
            }
        });
    }
    // The table shows that the huge PNG is refused; this checks why. Its pixel data is still that
    // of the small icon, so a decoder would fail on it as well, and only the message proves that
    // the declared size was what stopped it.
    LogCapture log;
    EXPECT_EQ(engine::SpriteLoader::FromMemory(hugePng.data(), hugePng.size(), "table", false),
              nullptr);
    EXPECT_TRUE(log.Contains("declares 30000 x 30000 pixels")) << log.All();
}

// --- Dictionaries -----------------------------------------------------------------------------

// A dictionary of `count` distinct keys, each value `padding` bytes long.
std::string ManyKeys(int count, size_t padding) {
    // ManyKeys(2, 1) is {"k0":"v","k1":"v"}. Numbering the keys keeps them distinct, so the entry
    // count of the result equals `count`.
    std::string text = "{";
    const std::string value(padding, 'v');
    for (int i = 0; i < count; ++i) {
        text += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":\"" + value + "\"";
    }
    return text + "}";
}

TEST(BadDictionary, EachKindOfBadTextKeepsThePreviousTextsOrItsGoodEntries) {
    struct Case {
        const char* What;
        std::string Text;
        size_t Entries;  // 0: refused, the previous dictionary stays
    };
    // Half of a real dictionary holds many complete entries before the cut, and is still refused
    // as a whole: good entries are kept only from a text that parses.
    const std::string english =
        Read(std::filesystem::path(GP_SOURCE_DIR) / "assets/Languages/en.json");
    // Where only some values are wrong, the rest survive: of A, B and C just the text "c" counts,
    // giving 1. Two entries under the same key also make 1. In the last case 16 values of 1 MB
    // each fill 16 MB exactly, and the keys and punctuation push the text over it.
    const Case cases[] = {
        {"empty", "", 0},
        {"a prefix of the English dictionary", english.substr(0, english.size() / 2), 0},
        {"binary garbage", Garbage(4096, 6), 0},
        {"a list", R"(["a","b"])", 0},
        {"values of the wrong types", R"({"A": 1, "B": null, "C": "c"})", 1},
        {"invalid UTF-8", "{\"A\": \"\xFF\xFE\"}", 0},
        {"a BOM", "\xEF\xBB\xBF{\"A\": \"a\"}", 1},
        {"duplicate keys", R"({"A": "first", "A": "second"})", 1},
        {"100,000-deep nesting", "{\"A\": " + Nested(100000) + "}", 0},
        {"10 MB of one text", "{\"A\": \"" + std::string(10 << 20, 'a') + "\"}", 1},
        // Each key was looked for among those before it: 200,000 took 17 s to start the game.
        {"200,000 keys", ManyKeys(200000, 0), 200000},
        {"more than 16 MB", ManyKeys(16, (16 << 20) / 16), 0},
    };
    for (const Case& c : cases) {
        WithinBound(c.What, [&] {
            LogCapture log;
            // Starts empty for each case, so its size afterwards is just what this text
            // contributed, and 0 shows that a refused text left no partial entries behind.
            std::map<std::string, std::string, std::less<>> dictionary;
            const bool read = MultiLanguage::MultiLanguageManager::ReadDictionary(
                c.Text, "Languages/xx", dictionary);
            EXPECT_EQ(read, c.Entries > 0) << c.What;
            EXPECT_EQ(dictionary.size(), c.Entries) << c.What;
            if (c.Entries == 0) {
                EXPECT_FALSE(log.Lines().empty()) << c.What;
            }
        });
    }
    // An entry count of 1 cannot tell which duplicate was kept, so the value is read here.
    std::map<std::string, std::string, std::less<>> dictionary;
    ASSERT_TRUE(MultiLanguage::MultiLanguageManager::ReadDictionary(
        R"({"A": "first", "A": "second"})", "x", dictionary));
    EXPECT_EQ(dictionary["A"], "second");
}

// --- The language list ----------------------------------------------------------------------

TEST(BadLanguageList, AHugeOrBrokenListOffersNoLanguagesWithOneLine) {
    // Each entry gets its own code, x0, x1 and so on, so none can be dropped as a repetition and
    // the length of the list is the number asked for.
    const auto entries = [](int count) {
        std::string text = "{\"LanguageList\": [";
        for (int i = 0; i < count; ++i) {
            text += (i == 0 ? "" : ",") + std::string("{\"LanguageCode\": \"x") +
                    std::to_string(i) + "\", \"LanguageString\": \"Language\"}";
        }
        return text + "]}";
    };
    struct Case {
        const char* What;
        std::string Text;
        size_t Languages;  // 0: refused with one line
    };
    // The first and last cases have the same shape and differ only in number: 500 entries are all
    // offered, 20,000 are refused outright and not cut to a shorter list.
    const Case cases[] = {
        {"20,000 entries (each one a button)", entries(20000), 0},
        {"not JSON", "{\"LanguageList\": [", 0},
        {"500 entries", entries(500), 500},
    };
    for (const Case& c : cases) {
        WithinBound(c.What, [&] {
            TempFolder assets;
            TempFolder::WriteFile(assets.Path() / "Languages.json", c.Text);
            engine::Resources resources(assets.Path());
            // `resources` lives only until the end of this lambda, so the previous current object
            // is put back before then; otherwise later code would reach a destroyed one. The
            // checks come after the restoring call, so none of them can skip it.
            engine::Resources* previous = engine::Resources::SetCurrent(&resources);
            LogCapture log;
            const auto list = MultiLanguage::Languages::Load();
            // A refused list is loaded twice but must be logged once, which is why the line count
            // below is 1 and not 2.
            MultiLanguage::Languages::Load();  // the settings and the list each load it
            engine::Resources::SetCurrent(previous);
            EXPECT_EQ(list->LanguageList.size(), c.Languages) << c.What;
            EXPECT_EQ(log.Lines().size(), c.Languages == 0 ? 1u : 0u) << c.What << "\n"
                                                                      << log.All();
        });
    }
}

// --- Rich text --------------------------------------------------------------------------------

TEST(BadRichText, HugeLinksUnclosedTagsAndNestedQuadsAreScannedInBoundedTime) {
    using MultiLanguage::RichTextScanner;
    const std::string megabyte(1 << 20, 'x');
    struct Case {
        const char* What;
        std::string Text;
        size_t Links;
        size_t Quads;
    };
    // The thousand unclosed links make 10,000 bytes. A scanner that looked for the closing tag
    // from every opening one through to the end would cost the number of links times the length,
    // which is the growth this case watches for. Unclosed links and quads count as none, and the
    // nested quads count as one, not two.
    const Case cases[] = {
        {"1 MB of link text", "<a href=https://x.example>" + megabyte + "</a>", 1, 0},
        {"1 MB target", "<a href=https://x.example/" + megabyte + ">t</a>", 1, 0},
        {"an unclosed link", "<a href=https://x.example>" + megabyte, 0, 0},
        {"a thousand unclosed links",
         [] {
             std::string t;
             for (int i = 0; i < 1000; ++i) t += "<a href=h>";
             return t;
         }(),
         0, 0},
        {"an unclosed quad", "<quad name=ghost size=40 width=1 " + megabyte, 0, 0},
        {"quads nested in a quad's name",
         "<quad name=<quad name=a size=1 width=1 /> size=2 width=1 />", 0, 1},
    };
    for (const Case& c : cases) {
        WithinBound(c.What, [&] {
            // Both scanners run over every text, so the link cases also check that no quad is
            // found in them, and the other way round.
            EXPECT_EQ(RichTextScanner::FindLinks(c.Text).size(), c.Links) << c.What;
            EXPECT_EQ(RichTextScanner::FindQuads(c.Text).size(), c.Quads) << c.What;
        });
    }
}

// --- Driver scripts ---------------------------------------------------------------------------

TEST(BadDriverScript, NonFiniteOrHugeCountsAndHugeLinesAreErrorsAndAFullDiskScreenshotFails) {
    struct Case {
        const char* What;
        std::string Line;
        const char* Answer;  // what the driver writes
    };
    // 2147483648 is 2^31, one past the largest 32-bit int. The expected answer to the 10 MB
    // command has no closing quote because it is only the beginning of the message, which may not
    // repeat the whole line. On Linux /dev/full opens normally and then fails each write with "no
    // space left", so that case gets past opening the file.
    const Case cases[] = {
        {"frames nan", "frames nan", "error: frames N"},
        {"frames inf", "frames inf", "error: frames N"},
        {"frames 2^31", "frames 2147483648", "error: frames N"},
        {"frames -1", "frames -1", "error: frames N"},
        {"wait nan", "wait nan", "error: wait SECONDS"},
        {"wait inf", "wait inf", "error: wait SECONDS"},
        {"touches 2^31", "touches 2147483648", "error: touches N"},
        {"touches nan", "touches nan", "error: touches N"},
        {"resize nan", "resize nan 720", "error: resize WIDTH HEIGHT"},
        {"a 10 MB line", std::string(10 << 20, 'z'), "error: unknown command 'zzzz"},
        {"a 10 MB argument", "frames " + std::string(10 << 20, '9'), "error: frames N"},
        {"screenshot /dev/full", "screenshot /dev/full", "error: cannot write /dev/full"},
    };
    for (const Case& c : cases) {
        WithinBound(c.What, [&] {
            testing_support::TestWorld world;
            std::ostringstream out;
            app::ScriptDriver driver(world.GetEngine(), out);
            // The bad line is followed by a good one that would advance two frames. If the driver
            // carried on after the error, the frame count checked at the end would show it.
            std::istringstream script(c.Line + "\nframes 2\n");
            EXPECT_EQ(driver.Run(script), 1) << c.What;
            EXPECT_NE(out.str().find(c.Answer), std::string::npos)
                << c.What << ": " << out.str().substr(0, 200);
            // Holds for the 10 MB lines too, so an error must shorten what it quotes from the
            // script.
            EXPECT_LT(out.str().size(), 300u) << c.What;
            // The script stopped at the bad line.
            EXPECT_EQ(engine::Time::FrameCount(), 0u) << c.What;
        });
    }
}

// --- The command line -------------------------------------------------------------------------

TEST(BadCommandLine, EachBadArgumentIsRefusedWithAReason) {
    // Covers a value that is no number, one too large for 64 bits, options whose value is missing,
    // an unknown option, and a megabyte of dashes. Each list needs at least one element, since
    // args[0] names the case.
    const std::vector<std::vector<std::string>> refused = {
        {"--seed", "nan"},    {"--seed", "99999999999999999999999"}, {"--seed"},   {"--data-dir"},
        {"--no-such-option"}, {std::string(1 << 20, '-')},           {"--script"},
    };
    for (const auto& args : refused) {
        WithinBound(args[0].substr(0, 20), [&] {
            app::Options options;
            std::string error;
            EXPECT_FALSE(app::ParseOptions(args, options, error)) << args[0].substr(0, 40);
            EXPECT_FALSE(error.empty());
            // The megabyte argument must not be echoed in full. The test shortens its own messages
            // for the same reason, to 20, 40 and 300 characters.
            EXPECT_LT(error.size(), 300u) << error.substr(0, 300);
        });
    }
}

}  // namespace
