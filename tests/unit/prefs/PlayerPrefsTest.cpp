/*
 * Exercises the PlayerPrefs store against real files in temporary folders: set values, save or
 * close, open the same path again and compare. The parameterized fixture runs the round trips with
 * a background flush and with a synchronous one, and both must give the same results. The plain
 * tests cover the file's text, a store without a file, the installed current store, files that
 * cannot be loaded and writes that fail. The round trips close a store or wait for its flush
 * before reading the file, because only then is a background write settled.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "engine/prefs/DurableFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::FlushMode;
using engine::PlayerPrefs;
using engine::PlayerPrefsOptions;
using testing_support::LogCapture;
using testing_support::TempFolder;

namespace {

// Ends in quotes, a backslash and multi-byte UTF-8, so a round trip tests the escaping as well as
// a text of more than 4096 bytes.
const std::string SAVED_GAME = std::string(4096, 'g') + "\"quoted\" \\ ✓ 幽霊";

class PlayerPrefsModes : public ::testing::TestWithParam<FlushMode> {
protected:
    PlayerPrefsOptions Options() const { return {GetParam(), engine::Durability::Fsync}; }
    // Must stay declared before _file, whose initializer uses it: members are initialized in
    // declaration order. Each test gets a new fixture and so an empty folder.
    TempFolder _folder;
    std::filesystem::path _file = _folder / "prefs.json";
};

TEST_P(PlayerPrefsModes, ValuesAndTheirTypesSurviveAReopen) {
    {
        // The inner scope destroys this store before the file is opened again, so the second store
        // can know the values only from disk.
        PlayerPrefs prefs(_file, Options());
        prefs.SetInt("HIGHSCORE", 1234);
        prefs.SetInt("EM_REMOVE_ADS", -1);
        prefs.SetInt("min", INT_MIN);
        prefs.SetInt("max", INT_MAX);
        prefs.SetString("KavendorPelquinSave", SAVED_GAME);
        prefs.SetString("Language", "");
        prefs.SetString("number-like", "42");
        prefs.Save();
        EXPECT_TRUE(prefs.WaitForFlush());
    }
    PlayerPrefs reopened(_file, Options());
    EXPECT_EQ(reopened.GetInt("HIGHSCORE"), 1234);
    // The default differs from the stored value, so a lost key cannot pass for a stored one.
    EXPECT_EQ(reopened.GetInt("EM_REMOVE_ADS", 1), -1);
    EXPECT_EQ(reopened.GetInt("min"), INT_MIN);
    EXPECT_EQ(reopened.GetInt("max"), INT_MAX);
    EXPECT_EQ(reopened.GetString("KavendorPelquinSave"), SAVED_GAME);
    // An empty string is a stored value, not a missing key: HasKey is true and the fallback is not
    // used.
    EXPECT_TRUE(reopened.HasKey("Language"));
    EXPECT_EQ(reopened.GetString("Language", "fallback"), "");
    // A key keeps the type it was written with; reading it as the other type gives the default.
    EXPECT_EQ(reopened.GetString("number-like"), "42");
    // Nothing is converted: the text 42 read as an integer gives the default 7, not 42.
    EXPECT_EQ(reopened.GetInt("number-like", 7), 7);
    EXPECT_EQ(reopened.GetString("HIGHSCORE", "none"), "none");
    EXPECT_EQ(reopened.GetInt("absent", 5), 5);
    EXPECT_FALSE(reopened.HasKey("absent"));
}

TEST_P(PlayerPrefsModes, UnsavedChangesAreWrittenOnCloseAndSetReplacesTheType) {
    {
        PlayerPrefs prefs(_file, Options());
        prefs.SetString("IsSound", "yes");
        prefs.SetInt("IsSound", 0);  // the later write wins, type included
        prefs.SetInt("IsMusic", 1);
    }  // no Save(): the normal quit flushes
    PlayerPrefs reopened(_file, Options());
    EXPECT_EQ(reopened.GetInt("IsSound", 1), 0);
    EXPECT_EQ(reopened.GetString("IsSound", "gone"), "gone");
    EXPECT_EQ(reopened.GetInt("IsMusic"), 1);
}

TEST_P(PlayerPrefsModes, DeletedKeysStayDeleted) {
    {
        PlayerPrefs prefs(_file, Options());
        prefs.SetInt("a", 1);
        prefs.SetString("b", "two");
        prefs.SetInt("c", 3);
        prefs.Save();
        // The first save has already put a and b in the file, so the second one has to remove them
        // there. Deleting a key that was never set is allowed.
        prefs.DeleteKey("a");
        prefs.DeleteKey("b");
        prefs.DeleteKey("never-there");
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_TRUE(prefs.HasKey("c"));
        prefs.Save();
    }
    {
        PlayerPrefs prefs(_file, Options());
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_EQ(prefs.GetInt("c"), 3);
        // No Save follows: leaving the scope must write the emptied store, or c would be back on
        // reopening.
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("c"));
    }
    PlayerPrefs reopened(_file, Options());
    EXPECT_FALSE(reopened.HasKey("c"));
}

TEST_P(PlayerPrefsModes, TheLatestOfManySavesIsWhatTheFileHolds) {
    PlayerPrefs prefs(_file, Options());
    // The saves do not wait for each other, so in background mode a new one can arrive while an
    // earlier write is under way. Only the final state is required: no older version may land on
    // top of version 200.
    for (int version = 1; version <= 200; ++version) {
        prefs.SetInt("version", version);
        prefs.SetString("payload", std::to_string(version) + SAVED_GAME);
        prefs.Save();
    }
    ASSERT_TRUE(prefs.WaitForFlush());
    // Opened while the first store is still alive, so the content comes from the saves and not
    // from a flush at closing.
    PlayerPrefs reopened(_file, Options());
    EXPECT_EQ(reopened.GetInt("version"), 200);
    EXPECT_EQ(reopened.GetString("payload"), "200" + SAVED_GAME);
}

// The empty first argument leaves out the suite's prefix, and the lambda replaces the parameter's
// index with a word, giving names such as PlayerPrefsModes.DeletedKeysStayDeleted/Background.
INSTANTIATE_TEST_SUITE_P(, PlayerPrefsModes,
                         ::testing::Values(FlushMode::Background, FlushMode::Synchronous),
                         [](const auto& info) {
                             return info.param == FlushMode::Background ? "Background"
                                                                        : "Synchronous";
                         });

TEST(PlayerPrefs, TheFileIsReadableJsonWithIntsAndStringsApart) {
    TempFolder folder;
    {
        PlayerPrefs prefs(folder / "prefs.json", {FlushMode::Synchronous});
        prefs.SetInt("HIGHSCORE", 90);
        prefs.SetString("Language", "de");
        prefs.SetString("digits", "12");
        prefs.Save();
    }
    const auto document = engine::json::Parse(TempFolder::ReadFile(folder / "prefs.json"));
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(*document, engine::json::Value::parse(
                             R"({"ints": {"HIGHSCORE": 90},
                                 "strings": {"Language": "de", "digits": "12"}})"));
}

// The store's text is written straight, without a document: byte for byte what the JSON library
// writes for the same document, whatever the keys and strings hold.
TEST(PlayerPrefs, TheTextIsWhatTheJsonLibraryWritesForTheSameDocument) {
    struct Store {
        const char* Name;
        // Pairs are set in the order listed. HIGHSCORE comes before A in one case, so the store's
        // output has to match the key order of the sorted document, not the order of the calls.
        std::vector<std::pair<std::string, int>> Ints;
        std::vector<std::pair<std::string, std::string>> Strings;
    };
    std::string controls;
    // Adds the 32 control characters 0x00 to 0x1f one by one, which keeps the NUL; a string built
    // from a plain literal would end there.
    for (int c = 0; c < 0x20; ++c) controls += static_cast<char>(c);
    controls += "\x7f \" \\ / end";
    const Store stores[] = {
        {"empty", {}, {}},
        {"ints only", {{"HIGHSCORE", 90}, {"A", -2147483647 - 1}, {"z", 0}}, {}},
        {"strings only", {}, {{"Language", "de"}, {"empty", ""}}},
        {"both", {{"n", 7}}, {{"save", "{\"board\": [1, 2], \"ok\": true}"}}},
        {"escapes in keys and values", {{"tab\there", 1}}, {{"quote\"key\\", controls}}},
        {"a saved game", {{"HIGHSCORE", 3}}, {{"Save", SAVED_GAME}}},
        {"not UTF-8", {}, {{"bad", std::string("a\xff\xfe b")}}},
        {"non-ASCII key", {{"幽霊", 1}}, {{"k", "v"}}},
    };
    for (const Store& store : stores) {
        SCOPED_TRACE(store.Name);
        PlayerPrefs prefs;
        // Starts as an object because a default value is null, while an empty section must come
        // out as {}.
        engine::json::SortedValue ints = engine::json::SortedValue::object();
        engine::json::SortedValue strings = engine::json::SortedValue::object();
        for (const auto& [key, value] : store.Ints) {
            prefs.SetInt(key, value);
            ints[key] = value;
        }
        for (const auto& [key, value] : store.Strings) {
            prefs.SetString(key, value);
            strings[key] = value;
        }
        engine::json::SortedValue document = engine::json::SortedValue::object();
        document["ints"] = std::move(ints);
        document["strings"] = std::move(strings);
        EXPECT_EQ(prefs.ToJson(), engine::json::Dump(document, 2) + "\n");
    }
}

TEST(PlayerPrefs, AMemoryOnlyStoreKeepsValuesAndWritesNothing) {
    PlayerPrefs prefs;
    prefs.SetInt("HIGHSCORE", 5);
    prefs.Save();
    EXPECT_TRUE(prefs.WaitForFlush());
    EXPECT_EQ(prefs.GetInt("HIGHSCORE"), 5);
    EXPECT_TRUE(prefs.FilePath().empty());
}

TEST(PlayerPrefs, CurrentIsTheInstalledStoreUntilItGoesAway) {
    // Keeps whatever store was installed, so that the last line can put it back for tests that run
    // later in the process.
    PlayerPrefs* const before = PlayerPrefs::SetCurrent(nullptr);
    {
        PlayerPrefs prefs;
        // Constructing a store does not install it; only SetCurrent does. Destroying the installed
        // store clears the pointer, as the check after the scope shows.
        EXPECT_FALSE(PlayerPrefs::HasCurrent());
        PlayerPrefs::SetCurrent(&prefs);
        PlayerPrefs::Current().SetInt("IsMusic", 0);
        EXPECT_EQ(prefs.GetInt("IsMusic", 1), 0);
    }
    EXPECT_FALSE(PlayerPrefs::HasCurrent());
    PlayerPrefs::SetCurrent(before);
}

// Files that are not a store: each is moved aside untouched, reported once, and play starts empty.
TEST(PlayerPrefs, AnUnreadableFileIsMovedAsideWithOneLogLine) {
    const struct {
        const char* Name;
        // Two cases hold NUL bytes and therefore pass an explicit length. In the one with bytes
        // after a NUL, the first object fills offsets 0 to 17, the NUL sits at 18 and another 18
        // bytes follow, 37 in all.
        std::string Bytes;
        const char* Reason;
    } cases[] = {
        {"empty file", "", "is not JSON"},
        {"torn write", R"({"ints": {"HIGHSCORE": 12)", "is not JSON"},
        {"binary junk", std::string("\x00\xff\xfe{", 4), "is not JSON"},
        {"bytes after a NUL", std::string("{\"ints\": {\"a\": 1}}\0{\"ints\": {\"b\": 2}}", 37),
         "a NUL byte at offset 18"},
        {"array", "[1, 2, 3]", "not a JSON object"},
        {"section not an object", R"({"ints": [1]})", "\"ints\" is not an object"},
        {"unknown section", R"({"ints": {}, "floats": {"a": 1.5}})", "unknown member \"floats\""},
        {"fraction in ints", R"({"ints": {"a": 1.5}})", "ints \"a\" is not a 32-bit integer"},
        {"too big for an int", R"({"ints": {"a": 4294967296}})", "is not a 32-bit integer"},
        {"too small for an int", R"({"ints": {"a": -2147483649}})", "is not a 32-bit integer"},
        {"number in strings", R"({"strings": {"s": 5}})", "strings \"s\" is not a string"},
        {"key of both types", R"({"ints": {"k": 1}, "strings": {"k": "x"}})",
         "both an integer and a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const auto file = folder / "prefs.json";
        TempFolder::WriteFile(file, c.Bytes);
        // Has to exist before the store, since the constructor loads the file and logs the
        // problem.
        LogCapture log;
        PlayerPrefs prefs(file, {FlushMode::Synchronous});

        ASSERT_EQ(log.Lines().size(), 1u) << log.All();
        EXPECT_EQ(log.Lines()[0].Level, engine::LogLevel::Error);
        EXPECT_NE(log.Lines()[0].Text.find(file.string()), std::string::npos) << log.All();
        EXPECT_NE(log.Lines()[0].Text.find(c.Reason), std::string::npos) << log.All();
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(TempFolder::ReadFile(folder / "prefs.json.corrupt-1"), c.Bytes);
        // Several of the bad files contain a or HIGHSCORE, so these checks show that a rejected
        // file leaves no partly loaded values behind.
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("HIGHSCORE"));

        prefs.SetInt("HIGHSCORE", 3);
        prefs.Save();
        EXPECT_TRUE(prefs.WaitForFlush());
        EXPECT_EQ(PlayerPrefs(file, {FlushMode::Synchronous}).GetInt("HIGHSCORE"), 3);
    }
}

TEST(PlayerPrefs, ASecondBadFileDoesNotReplaceTheFirstMovedAside) {
    TempFolder folder;
    const auto file = folder / "prefs.json";
    LogCapture log;
    TempFolder::WriteFile(file, "first");
    { PlayerPrefs prefs(file, {FlushMode::Synchronous}); }
    TempFolder::WriteFile(file, "second");
    { PlayerPrefs prefs(file, {FlushMode::Synchronous}); }
    EXPECT_EQ(TempFolder::ReadFile(folder / "prefs.json.corrupt-1"), "first");
    EXPECT_EQ(TempFolder::ReadFile(folder / "prefs.json.corrupt-2"), "second");
    EXPECT_EQ(log.Count("prefs.json.corrupt-2"), 1) << log.All();
}

// Ways to make the durable write fail. Tests usually run as root, for whom a read-only folder
// is still writable, so that case only runs for other users; the others fail for anyone.
struct WriteBlocker {
    const char* Name;
    const char* ErrnoText;
    // Returns false where the obstacle cannot be set up; the test then skips the case without
    // counting it.
    bool (*Install)(const std::filesystem::path& folder, const std::filesystem::path& file);
    void (*Remove)(const std::filesystem::path& folder, const std::filesystem::path& file);
};

const WriteBlocker BLOCKERS[] = {
    {"temporary path taken by a folder", "Is a directory",
     [](const auto&, const auto& file) {
         // A folder cannot be opened for writing, so this failure comes before any data is
         // written.
         return std::filesystem::create_directory(engine::DurableFile::TemporaryPath(file));
     },
     [](const auto&, const auto& file) {
         std::filesystem::remove(engine::DurableFile::TemporaryPath(file));
     }},
    {"full disk", "No space left on device",
     [](const auto&, const auto& file) {
         if (!std::filesystem::exists("/dev/full")) return false;
         // The temporary path leads to the Linux device /dev/full, which opens normally but fails
         // writes with ENOSPC. This failure therefore comes after a successful open.
         std::filesystem::create_symlink("/dev/full", engine::DurableFile::TemporaryPath(file));
         return true;
     },
     [](const auto&, const auto& file) {
         std::filesystem::remove(engine::DurableFile::TemporaryPath(file));
     }},
    {"read-only folder", "Permission denied",
     [](const auto& folder, const auto&) {
         // Creating the temporary file needs write permission on the folder, so the mode of
         // prefs.json itself plays no part.
         return ::geteuid() != 0 && ::chmod(folder.c_str(), 0555) == 0;
     },
     [](const auto& folder, const auto&) { ::chmod(folder.c_str(), 0755); }},
};

TEST(PlayerPrefs, AFailedWriteKeepsTheOldFileReportsOnceAndIsRetried) {
    int ran = 0;
    for (const FlushMode mode : {FlushMode::Background, FlushMode::Synchronous}) {
        for (const WriteBlocker& blocker : BLOCKERS) {
            SCOPED_TRACE(blocker.Name);
            TempFolder folder;
            const auto file = folder / "prefs.json";
            PlayerPrefs prefs(file, {mode});
            prefs.SetInt("HIGHSCORE", 1);
            prefs.Save();
            ASSERT_TRUE(prefs.WaitForFlush());
            const std::string saved = TempFolder::ReadFile(file);

            // Installed only after a good save, so that there is an old file which the failed
            // write could damage.
            if (!blocker.Install(folder.Path(), file)) continue;
            ++ran;
            LogCapture log;
            prefs.SetInt("HIGHSCORE", 2);
            prefs.Save();
            EXPECT_FALSE(prefs.WaitForFlush());
            EXPECT_FALSE(prefs.LastFlushSucceeded());
            // One failed save gives one line; asking for the result through WaitForFlush and
            // LastFlushSucceeded adds none.
            ASSERT_EQ(log.Lines().size(), 1u) << log.All();
            EXPECT_TRUE(log.Contains(file.string())) << log.All();
            EXPECT_TRUE(log.Contains(blocker.ErrnoText)) << log.All();
            EXPECT_EQ(TempFolder::ReadFile(file), saved);
            EXPECT_EQ(prefs.GetInt("HIGHSCORE"), 2);

            // Nothing changed since the failed save, yet the quit writes the whole store again.
            blocker.Remove(folder.Path(), file);
            prefs.Close();
            EXPECT_TRUE(prefs.LastFlushSucceeded());
            EXPECT_EQ(PlayerPrefs(file, {FlushMode::Synchronous}).GetInt("HIGHSCORE"), 2);
        }
    }
    // The first two blockers in two modes make 4 runs, and the read-only folder raises that to 6
    // for users other than root. Without this check the test would pass even if its cases were
    // skipped.
    EXPECT_GE(ran, 4);
}

}  // namespace
