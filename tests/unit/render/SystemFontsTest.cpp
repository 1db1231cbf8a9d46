// The desktop's fonts as fontconfig finds them: by family and language, another face that draws
// the language where the family is missing, and one line naming the package where none does.
// Each case sets up fontconfig with one folder of its own holding links to a few of the
// system's font files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/FontAsset.h"
#include "engine/text/SystemFonts.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The font files themselves come from the machine running the tests. Each FontSetup takes the ones
// it needs from these places.
const fs::path NOTO = FontAsset::NOTO_DIR;
const fs::path DEJAVU = "/usr/share/fonts/truetype/dejavu";
const fs::path CJK = FontAsset::CJK_REGULAR;

// A fontconfig setup that lists only the given files.
class FontSetup {
public:
    // Builds the folder in order: links to the fonts first, then the configuration naming that
    // folder, and last the SystemFonts that reads it. The configuration includes nothing else, so
    // fonts installed on the machine but not listed here stay out of the search. An empty list
    // still gives a valid setup with no fonts.
    explicit FontSetup(const std::vector<fs::path>& files) {
        fs::create_directories(_folder / "fonts");
        for (const fs::path& file : files) {
            // An absent font is noted instead of thrown, so a test can fail with the path of the
            // file the machine lacks. The links keep the original file names, which the tests
            // compare later, so two listed files must not share a name.
            if (!fs::exists(file)) _missing.push_back(file.string());
            else fs::create_symlink(file, _folder / "fonts" / file.filename());
        }
        // The cache directory lies inside the temporary folder too, so no run depends on an
        // earlier one's cache.
        testing_support::TempFolder::WriteFile(
            _folder / "fonts.conf",
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
            "<fontconfig><dir>" +
                (_folder / "fonts").string() + "</dir><cachedir>" + (_folder / "cache").string() +
                "</cachedir></fontconfig>\n");
        // Held by pointer because the configuration file has to be written before the object can
        // be given its path.
        _fonts = std::make_unique<SystemFonts>((_folder / "fonts.conf").string());
    }
    SystemFonts& Fonts() { return *_fonts; }
    const std::vector<std::string>& Missing() const { return _missing; }

private:
    // Declared before _fonts, so it is destroyed after it: the folder is still there while
    // SystemFonts is being torn down.
    testing_support::TempFolder _folder;
    std::vector<std::string> _missing;
    std::unique_ptr<SystemFonts> _fonts;
};

// Drops the folder, which differs from run to run, and leaves the part a test can know beforehand.
std::string Name(const std::string& file) { return fs::path(file).filename().string(); }

TEST(SystemFonts, FindsEachFaceByFamilyStyleAndLanguage) {
    FontSetup setup({NOTO / "NotoSans-Regular.ttf", NOTO / "NotoSans-Bold.ttf",
                     NOTO / "NotoSans-Italic.ttf", NOTO / "NotoSans-BoldItalic.ttf", CJK,
                     DEJAVU / "DejaVuSans.ttf"});
    // The message after << is evaluated only when the assertion fails, so Missing()[0] is never
    // read from an empty list.
    ASSERT_TRUE(setup.Missing().empty()) << setup.Missing()[0];
    // Index is the face's number inside its file: 0 for a plain .ttf, while one .ttc collection
    // holds several faces.
    struct Case {
        std::string Family;
        FontStyle Style;
        std::string Language;
        std::string File;
        int Index;
    };
    // The four CJK rows expect the same file and differ only in Index, so checking File alone
    // would not tell Japanese from Korean. The two Chinese rows also try different forms of
    // language tag, one with a script and one with a lower-case region.
    const Case cases[] = {
        {"Noto Sans", FontStyle::Normal, "en", "NotoSans-Regular.ttf", 0},
        {"Noto Sans", FontStyle::BoldAndItalic, "vi", "NotoSans-BoldItalic.ttf", 0},
        {"Noto Sans", FontStyle::Italic, "ru", "NotoSans-Italic.ttf", 0},
        {"Noto Sans CJK JP", FontStyle::Normal, "ja", "NotoSansCJK-Regular.ttc", 0},
        {"Noto Sans CJK KR", FontStyle::Normal, "ko", "NotoSansCJK-Regular.ttc", 1},
        {"Noto Sans CJK SC", FontStyle::Normal, "zh-Hans", "NotoSansCJK-Regular.ttc", 2},
        {"Noto Sans CJK TC", FontStyle::Normal, "zh-tw", "NotoSansCJK-Regular.ttc", 3},
    };
    for (const Case& c : cases) {
        const auto face = setup.Fonts().Find(c.Family, c.Style, c.Language);
        // Guards the dereferences below, since Find can come back with nothing.
        ASSERT_TRUE(face) << c.Family << " " << c.Language;
        EXPECT_EQ(Name(face->File), c.File) << c.Family << " " << c.Language;
        EXPECT_EQ(face->Index, c.Index) << c.Family << " " << c.Language;
        EXPECT_EQ(face->Family, c.Family);
        // In each row the linked files include a face of the asked family in the asked style, so
        // no row should end up with a substitute style.
        EXPECT_TRUE(face->OwnStyle) << c.Family << " " << c.Language;
    }
}

TEST(SystemFonts, AMissingFamilyFallsBackToAFaceThatDrawsTheLanguage) {
    // As without fonts-noto-core: only DejaVu, with no italic of its own.
    FontSetup latin({DEJAVU / "DejaVuSans.ttf", DEJAVU / "DejaVuSans-Bold.ttf"});
    ASSERT_TRUE(latin.Missing().empty()) << latin.Missing()[0];
    // Asks for a family that is not linked, in Russian, which DejaVu can draw. The regular and
    // bold files are then found separately, and a style with no file of its own stays an empty
    // string.
    const FontAsset sans = FontAsset::FoundInSystem("Noto Sans", "ru", latin.Fonts());
    EXPECT_EQ(Name(sans.File), "DejaVuSans.ttf");
    EXPECT_EQ(Name(sans.BoldFile), "DejaVuSans-Bold.ttf");
    EXPECT_EQ(sans.ItalicFile, "") << "an italic DejaVu lacks is slanted from the regular face";
    EXPECT_EQ(sans.BoldItalicFile, "");
    // A face that cannot draw the language is no fallback: DejaVu has no Japanese.
    EXPECT_FALSE(latin.Fonts().Find("Noto Sans CJK JP", FontStyle::Normal, "ja"));
    // The same refusal seen one level up: with no regular face found, the whole asset is empty
    // rather than partly filled.
    EXPECT_TRUE(FontAsset::FoundInSystem("Noto Sans CJK JP", "ja", latin.Fonts()).IsEmpty());

    // As without fonts-noto-cjk's Japanese face in its family: the Korean face's collection
    // still draws Japanese, and is taken.
    FontSetup cjk({CJK});
    // No family is called "Noto Sans CJK XX", so the match can come only from the language. The
    // face number is not checked, just that the collection was taken.
    const FontAsset ja = FontAsset::FoundInSystem("Noto Sans CJK XX", "ja", cjk.Fonts());
    EXPECT_EQ(Name(ja.File), "NotoSansCJK-Regular.ttc");
}

TEST(SystemFonts, ALanguageNoFaceDrawsIsToldInOneLineNamingThePackage) {
    // The font folder is static state shared by the whole process, so the present value is kept
    // here and put back after the loop for the tests that follow.
    const std::string folder = FontAsset::FontFolder();
    FontAsset::UseFontFolder("");
    // Package is read only where Drawn is false; the rows that can be drawn leave it empty.
    struct Case {
        std::vector<fs::path> Files;
        std::string Language;
        bool Drawn;
        std::string Package;
    };
    // The package follows from the language and not from what is installed: Japanese and Chinese
    // ask for the CJK fonts, English and Vietnamese for the core ones. The rows with no files at
    // all cover a system without any fonts.
    const Case cases[] = {
        {{NOTO / "NotoSans-Regular.ttf"}, "de", true, ""},
        {{NOTO / "NotoSans-Regular.ttf"}, "ja", false, "fonts-noto-cjk"},
        {{NOTO / "NotoSans-Regular.ttf"}, "zh-TW", false, "fonts-noto-cjk"},
        {{CJK}, "ko", true, ""},
        {{}, "en", false, "fonts-noto-core"},
        {{}, "vi", false, "fonts-noto-core"},
    };
    for (const Case& c : cases) {
        FontSetup setup(c.Files);
        // Starts after the setup is built, so lines logged while fontconfig is being prepared are
        // not counted against the case.
        testing_support::LogCapture log;
        EXPECT_EQ(FontAsset::CanDrawLanguage(c.Language, setup.Fonts()), c.Drawn) << c.Language;
        if (c.Drawn) {
            EXPECT_TRUE(log.Lines().empty()) << log.All();
        } else {
            // Has to be an ASSERT, because the checks below read Lines()[0].
            ASSERT_EQ(log.Lines().size(), 1u) << c.Language << "\n" << log.All();
            EXPECT_EQ(log.Lines()[0].Level, LogLevel::Error);
            EXPECT_NE(log.Lines()[0].Text.find(c.Language), std::string::npos) << log.All();
            EXPECT_NE(log.Lines()[0].Text.find("install " + c.Package), std::string::npos)
                << log.All();
        }
    }
    FontAsset::UseFontFolder(folder);
}

}  // namespace
