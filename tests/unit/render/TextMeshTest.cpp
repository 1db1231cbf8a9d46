// The label's mesh: four vertices per UTF-16 code unit in text order, whatever the text holds.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"
#include "engine/text/TextFitCheck.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Builds a label of font size 40 under a canvas of its own; many thresholds in the tests below
// rest on that size. A TestWorld has to exist first, as it does in each caller. Vertex positions
// are relative to the rect's centre, so a width of 300 spans -150 to 150.
Text* MakeLabel(Vector2 size = {900, 400}) {
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* go = GameObject::CreateWith<RectTransform>("Label", canvasObject->GetTransform());
    static_cast<RectTransform*>(go->GetTransform())->SetSizeDelta(size);
    Text* text = go->AddComponent<Text>();
    text->SetFontSize(40);
    return text;
}

// True when all four corners coincide, which is how a code unit that draws nothing keeps its place
// in the mesh. The comparison is exact, and the caller must make sure the mesh holds at least quad
// * 4 + 4 vertices.
bool IsPoint(const Mesh& m, size_t quad) {
    const auto& v = m.Vertices;
    return v[quad * 4].Position == v[quad * 4 + 1].Position &&
           v[quad * 4].Position == v[quad * 4 + 2].Position &&
           v[quad * 4].Position == v[quad * 4 + 3].Position;
}

// Takes the width along the top edge and the height down the left side, relying on the corner
// order top-left, top-right, bottom-right, bottom-left. Slanting an italic sideways changes
// neither, so the result holds for it too.
float Area(const Mesh& m, size_t quad) {
    const auto& v = m.Vertices;
    return std::fabs((v[quad * 4 + 1].Position.x - v[quad * 4].Position.x) *
                     (v[quad * 4].Position.y - v[quad * 4 + 3].Position.y));
}

}  // namespace

struct VertexCase {
    const char* Name;
    const char* Text;
    // Counted in UTF-16 units, not in the bytes of the literal: "Привет" is 12 bytes in UTF-8 but
    // 6 units.
    size_t CodeUnits;
    // Quads (by UTF-16 index) that must draw something, and ones that must not.
    std::vector<size_t> Drawn;
    // Spaces, line breaks, tag characters and the second half of a surrogate pair belong here.
    // They still take four vertices each, which keeps vertex index / 4 equal to the text index.
    std::vector<size_t> Empty;
};

TEST(TextMesh, HasFourVerticesPerUtf16CodeUnitInTextOrder) {
    testing_support::TestWorld world;
    Text* label = MakeLabel();
    // In the markup row "<b>" takes units 0 to 2, "Hi" 3 and 4, "</b>" 5 to 8, the space 9, the
    // colour tag 10 to 24 and "red" 25 to 27; "</color>" fills 28 to 35, making 36. In the
    // surrogate row the emoji is drawn on unit 1 and unit 2 stays a point. That literal is split
    // because "B" right after \xBB would be read as another hex digit.
    const std::vector<VertexCase> cases = {
        {"ascii", "Hello world", 11, {0, 4, 6}, {5}},
        {"cyrillic", "Привет", 6, {0, 5}, {}},
        {"vietnamese", "Tiếng Việt", 10, {0, 2, 9}, {5}},
        {"cjk", "日本語한국어", 6, {0, 3, 5}, {}},
        {"surrogate pair",
         "A\xF0\x9F\x91\xBB"
         "B",
         4,
         {0, 1, 3},
         {2}},
        {"markup",
         "<b>Hi</b> <color=#FF0000>red</color>",
         36,
         {3, 4, 25},
         {0, 1, 2, 5, 6, 7, 8, 9, 10, 24, 28}},
        {"size and italic", "<size=60>A</size><i>b</i>", 25, {9, 20}, {0, 8, 10, 17, 19, 21}},
        {"quad", "x<quad name=coin size=40 width=1 />y", 36, {0, 1, 35}, {2, 10, 34}},
        {"malformed tag is text", "<bogus>", 7, {0, 1, 6}, {}},
        {"newlines", "a\nb\r\nc", 6, {0, 2, 5}, {1, 3, 4}},
        {"empty", "", 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RichText::Utf16Length(c.Text), c.CodeUnits);
        Mesh mesh;
        label->BuildMesh(c.Text, mesh);
        // Has to hold before the loops below index into the vertices.
        ASSERT_EQ(mesh.Vertices.size(), 4 * c.CodeUnits);
        for (size_t q : c.Drawn) EXPECT_GT(Area(mesh, q), 1.0f) << "quad " << q;
        for (size_t q : c.Empty) EXPECT_TRUE(IsPoint(mesh, q)) << "quad " << q;
    }
}

TEST(TextMesh, QuadTagReservesOneCharacterOfItsSizeOnItsFirstCharacter) {
    testing_support::TestWorld world;
    Text* label = MakeLabel();
    Mesh mesh;
    label->BuildMesh("a<quad name=coin size=50 width=2 />b", mesh);
    // The quad's corners: top-left, top-right, bottom-right, bottom-left.
    const auto& v = mesh.Vertices;
    // Quad 0 is the letter "a", so the tag's first character is quad 1 and its vertices start at
    // 4. Expected width is size times width, 50 * 2 = 100, and the height is the size alone, 50.
    const float width = v[4 + 1].Position.x - v[4].Position.x;
    const float height = v[4].Position.y - v[4 + 3].Position.y;
    EXPECT_FLOAT_EQ(width, 100);
    EXPECT_FLOAT_EQ(height, 50);
    // The left edge is upright: the reserved room is a plain rectangle.
    EXPECT_FLOAT_EQ(v[4 + 3].Position.x, v[4].Position.x);
    // The following glyph starts after the reserved room.
    const size_t b = RichText::Utf16Length("a<quad name=coin size=50 width=2 />");
    // The letter "a" and the 34 characters of the tag put "b" at unit 35, so its vertices start at
    // 140.
    EXPECT_GE(v[b * 4].Position.x, v[4 + 1].Position.x);
}

TEST(TextMesh, WrapsWordsByWidthAndKeepsTextOrder) {
    testing_support::TestWorld world;
    Text* label = MakeLabel({300, 800});
    Mesh mesh;
    const std::string text = "one two three four five six seven";
    label->BuildMesh(text, mesh);
    // The text is plain ASCII, so its byte count equals its count of UTF-16 units and i can index
    // both the string and the quads.
    ASSERT_EQ(mesh.Vertices.size(), 4 * text.size());
    // Starts far above any glyph, so the first letter already counts as the start of a line and
    // lines ends as the full number of lines.
    float lastTop = 1e9f;
    int lines = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A space is a point without a glyph's top edge and would upset the comparison.
        if (text[i] == ' ') continue;
        const float top = mesh.Vertices[i * 4].Position.y;
        const bool wordStart = i == 0 || text[i - 1] == ' ';
        // Tops differ a little within a line, as "n" is lower than "t". Only a drop of more than
        // 20, half the font size, is taken as a new line, and that may happen only at the first
        // letter of a word.
        if (top < lastTop - 20) {
            EXPECT_TRUE(wordStart) << "a line starts inside a word at " << i;
            ++lines;
        }
        // Keeps the lowest top seen so far, so a tall letter after a short one does not raise the
        // mark again.
        lastTop = std::min(lastTop, top);
        // Every glyph stays inside the rect's width.
        EXPECT_LE(mesh.Vertices[i * 4 + 1].Position.x, 150.5f);
        // The rect runs from -150 to 150. The small slack on both sides leaves room for rounding
        // and for ink that reaches slightly past the glyph's origin.
        EXPECT_GE(mesh.Vertices[i * 4].Position.x, -151.0f);
    }
    // The first line is included in the count, so this asks for at least two wraps.
    EXPECT_GE(lines, 3);
}

TEST(TextMesh, TruncationDropsLinesThatDoNotFit) {
    testing_support::TestWorld world;
    // A height of 60 has room for one line at size 40 but not for two.
    Text* label = MakeLabel({900, 60});
    Mesh mesh;
    label->BuildMesh("first\nsecond\nthird", mesh);
    EXPECT_EQ(mesh.Vertices.size(), 4u * 6);  // "first\n"
    label->SetVerticalOverflow(VerticalWrapMode::Overflow);
    label->BuildMesh("first\nsecond\nthird", mesh);
    // All three lines are back: 6 units for "first\n", 7 for "second\n" and 5 for "third" make 18.
    // A line cut off by truncation has no vertices at all, unlike a tag, whose characters stay as
    // points, so four vertices per unit holds only for the lines kept.
    EXPECT_EQ(mesh.Vertices.size(), 4u * 18);
    // A rect lower than one line still shows the first line.
    static_cast<RectTransform*>(label->GetTransform())->SetSizeDelta({900, 10});
    label->SetVerticalOverflow(VerticalWrapMode::Truncate);
    label->BuildMesh("first\nsecond", mesh);
    // The first line is kept although the rect is only 10 high, so a label that is too low shows
    // something instead of going blank.
    EXPECT_EQ(mesh.Vertices.size(), 4u * 6);
}

TEST(TextMesh, AlignmentPlacesLinesInTheRect) {
    testing_support::TestWorld world;
    // Centred on the origin, this rect spans -300 to 300 across and -150 to 150 upwards, which is
    // where the expected edges below come from.
    Text* label = MakeLabel({600, 300});
    struct Case {
        TextAnchor Anchor;
        float ExpectLeft, ExpectRight;  // -1: do not check
        bool NearTop, NearBottom;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, -300, -1, true, false},
        {TextAnchor::MiddleCenter, -1, -1, false, false},
        {TextAnchor::LowerRight, -1, 300, false, true},
    };
    for (const auto& c : cases) {
        label->SetAlignment(c.Anchor);
        Mesh mesh;
        // "A" reaches up and "g" reaches below the baseline, so the box measured covers most of
        // the line's height.
        label->BuildMesh("Ag", mesh);
        // Each minimum starts very high and each maximum very low, so the first vertex replaces
        // them all.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const auto& v : mesh.Vertices) {
            x0 = std::min(x0, v.Position.x);
            x1 = std::max(x1, v.Position.x);
            y0 = std::min(y0, v.Position.y);
            y1 = std::max(y1, v.Position.y);
        }
        // The sentinel -1 can be compared exactly because it is stored and read without any
        // arithmetic. The tolerance of 4 allows for the blank margin beside a glyph.
        if (c.ExpectLeft != -1) {
            EXPECT_NEAR(x0, c.ExpectLeft, 4);
        }
        if (c.ExpectRight != -1) {
            EXPECT_NEAR(x1, c.ExpectRight, 4);
        }
        // The ink does not reach the very edge of the line, so it only has to come within 30 of
        // the top at 150, and below within 20 of the bottom at -150.
        if (c.NearTop) {
            EXPECT_GT(y1, 120);
        }
        if (c.NearBottom) {
            EXPECT_LT(y0, -130);
        }
        // Vertical centring is checked more loosely than horizontal, 12 against 4, because the
        // line is what gets centred and the ink need not lie in the middle of it.
        if (c.Anchor == TextAnchor::MiddleCenter) {
            EXPECT_NEAR((x0 + x1) / 2, 0, 4);
            EXPECT_NEAR((y0 + y1) / 2, 0, 12);
        }
    }
}

TEST(TextMesh, PreferredSizeFollowsTheTextAndBestFitShrinksIt) {
    testing_support::TestWorld world;
    Text* label = MakeLabel({400, 100});
    label->SetText("short");
    const float shortWidth = label->PreferredWidth();
    label->SetText("a much longer line of text");
    EXPECT_GT(label->PreferredWidth(), shortWidth * 2);
    // Wrapped at 400 units the long line takes more than one line of height.
    label->SetText("a much longer line of text that has to wrap twice at least");
    // More than 80, the height of two lines at size 40 without any spacing.
    EXPECT_GT(label->PreferredHeight(), 2 * 40);

    label->SetResizeTextForBestFit(true);
    // The limits lie on both sides of the label's own size of 40, so the short text may grow and
    // the long one may shrink.
    label->SetBestFitRange(10, 80);
    label->SetText("fits");
    // Asking for the mesh makes the label lay out its new text, so the cached size read next
    // belongs to that text and not to the one before.
    label->GetMesh();
    const int big = label->CachedFontSize();
    label->SetText("this text is far too long to stay at the largest size in a small box");
    label->GetMesh();
    EXPECT_LT(label->CachedFontSize(), big);
    // Shrinking stops at the lower limit of the range, even for a text that would still be too
    // long.
    EXPECT_GE(label->CachedFontSize(), 10);
}

TEST(RichText, ReadsColoursByHexAndName) {
    struct Case {
        const char* Value;
        bool Ok;
        Color Expect;
    };
    // An eight-digit value carries alpha last: 0x80 is 128, hence 128 / 255. A name may stand in
    // quotes. Five digits, letters outside hex and a word that merely begins with a colour name
    // are all refused.
    const Case cases[] = {
        {"#FF0000", true, {1, 0, 0, 1}},
        {"#00ff0080", true, {0, 1, 0, 128 / 255.0f}},
        {"red", true, {1, 0, 0, 1}},
        {"grey", true, Color::FromHex(0x808080)},
        {"orange", true, Color::FromHex(0xFFA500)},
        {"\"cyan\"", true, Color::FromHex(0x00FFFF)},
        {"#12345", false, {}},
        {"reddish", false, {}},
        {"#GG0000", false, {}},
    };
    for (const auto& c : cases) {
        Color out;
        EXPECT_EQ(RichText::ParseColor(c.Value, out), c.Ok) << c.Value;
        // Refused rows leave Expect at its default, so there is nothing to compare for them.
        if (c.Ok) {
            // One step of an 8-bit channel is about 0.0039, so a tolerance of 0.001 would notice a
            // value off by one.
            EXPECT_NEAR(out.r, c.Expect.r, 1e-3) << c.Value;
            EXPECT_NEAR(out.g, c.Expect.g, 1e-3) << c.Value;
            EXPECT_NEAR(out.b, c.Expect.b, 1e-3) << c.Value;
            EXPECT_NEAR(out.a, c.Expect.a, 1e-3) << c.Value;
        }
    }
}

TEST(RichText, UnitsCarryNestedStyleAndUnbalancedClosersAreText) {
    // There is one unit per UTF-16 code unit, tags included, so positions can be counted off the
    // string: "<color=red>" fills 0 to 10, "a" is 11, "<b>" 12 to 14, "b" 15, "</b>" 16 to 19,
    // "</color>" 20 to 27, the stray "</b>" 28 to 31 and "c" 32.
    const auto units = RichText::Parse("<color=red>a<b>b</b></color></b>c", 40, true);
    ASSERT_EQ(units.size(), RichText::Utf16Length("<color=red>a<b>b</b></color></b>c"));
    const auto& a = units[11];
    EXPECT_EQ(a.Codepoint, U'a');
    EXPECT_TRUE(a.HasColor);
    EXPECT_FALSE(a.Bold);
    const auto& b = units[15];
    EXPECT_EQ(b.Codepoint, U'b');
    EXPECT_TRUE(b.Bold);
    // "</b>" with no <b> open is drawn as text.
    EXPECT_EQ(units[28].Type, TextUnit::Kind::Glyph);
    EXPECT_EQ(units.back().Codepoint, U'c');
    // The colour ended with its own closing tag, and the stray "</b>" after it did not bring it
    // back.
    EXPECT_FALSE(units.back().HasColor);
}

TEST(TextMesh, CjkFaceOpensOnlyWhenALabelNeedsIt) {
    testing_support::TestWorld world;
    Text* label = MakeLabel();
    // A single library serves the whole process, so open faces and the fallback setting outlast a
    // test unless they are reset.
    FontLibrary& fonts = FontLibrary::Instance();
    // Whatever tests ran before in this process, no face is open yet.
    fonts.CloseFaces();
    fonts.SetCjkFallbackFace(3);
    Mesh mesh;
    label->BuildMesh("Latin and Кириллица only", mesh);
    // Taken after a first Latin and Cyrillic label, so the faces such text needs are already
    // counted and any later rise comes from CJK text.
    const int before = fonts.OpenFaceCount();
    label->BuildMesh("Still latin, with an emoji-free tail", mesh);
    EXPECT_EQ(fonts.OpenFaceCount(), before);
    label->BuildMesh("繁體中文", mesh);
    EXPECT_EQ(fonts.OpenFaceCount(), before + 1);
    // An open face alone proves little; the first character must also have drawn something.
    EXPECT_GT(Area(mesh, 0), 1.0f);
    // Hangul and kana come from the same collection face.
    label->BuildMesh("한국어 かな", mesh);
    EXPECT_EQ(fonts.OpenFaceCount(), before + 1);
    // The setting lives in the shared library, so it is set to 0 for the tests that run after this
    // one.
    fonts.SetCjkFallbackFace(0);
}

// One label and the verdict expected for it. Size is the rect's size, and the font size is always
// the one MakeLabel gives unless BestFit is set.
struct FitCase {
    const char* Name;
    const char* Text;
    Vector2 Size;
    bool BestFit;
    HorizontalWrapMode Horizontal;
    VerticalWrapMode Vertical;
    bool Fits;
    // All default to false, so a row that fits can stop after Fits. Each row that does not fit
    // sets exactly one of them, which shows the kinds of misfit are told apart.
    bool LinesHidden = false, WordCut = false, Wider = false, Taller = false;
};

TEST(TextFit, FindsLinesCutOffBrokenWordsAndLinesPastTheRect) {
    testing_support::TestWorld world;
    using H = HorizontalWrapMode;
    using V = VerticalWrapMode;
    // The rows come in pairs of a kind: the rating prompt loses lines at 300 by 60 but fits at 420
    // by 120, and "Fortgeschritten" is cut at a width of 150 but stays whole at 200 once best fit
    // may shrink it.
    const FitCase cases[] = {
        {"one line in room", "Play again", {900, 60}, false, H::Wrap, V::Truncate, true},
        {"wrapped line cut off",
         "Tap a star to rate the game",
         {300, 60},
         false,
         H::Wrap,
         V::Truncate,
         false,
         true},
        {"two lines with room for two",
         "Tap a star to rate the game",
         {420, 120},
         false,
         H::Wrap,
         V::Truncate,
         true},
        {"word wider than the line",
         "Fortgeschritten",
         {150, 400},
         false,
         H::Wrap,
         V::Truncate,
         false,
         false,
         true},
        {"best fit keeps the word whole",
         "Fortgeschritten",
         {200, 400},
         true,
         H::Wrap,
         V::Truncate,
         true},
        {"unwrapped line past the side",
         "a line that runs on",
         {100, 60},
         false,
         H::Overflow,
         V::Truncate,
         false,
         false,
         false,
         true},
        {"lines past the bottom",
         "first\nsecond\nthird",
         {900, 60},
         false,
         H::Wrap,
         V::Overflow,
         false,
         false,
         false,
         false,
         true},
        {"Japanese wraps between characters",
         "日本語の文章を折り返します",
         {130, 400},
         false,
         H::Wrap,
         V::Truncate,
         true},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Text* label = MakeLabel(c.Size);
        // The Japanese row is recognised by its first character and given its own language; the
        // others are laid out as English.
        label->SetLanguage(std::string(c.Text).find("日") == 0 ? "ja" : "en");
        label->SetHorizontalOverflow(c.Horizontal);
        label->SetVerticalOverflow(c.Vertical);
        label->SetResizeTextForBestFit(c.BestFit);
        // Matters only in the row with BestFit. The upper limit equals the label's normal size, so
        // any smaller result means the text was shrunk.
        label->SetBestFitRange(20, 40);
        label->SetText(c.Text);
        const TextFit fit = FitOf(*label);
        EXPECT_EQ(fit.Fits(), c.Fits);
        // Hidden lines and cut words are reported as counts, so they are turned into yes or no
        // here to match the table.
        EXPECT_EQ(fit.ShownLines < fit.Lines, c.LinesHidden);
        EXPECT_EQ(fit.CutWords > 0, c.WordCut);
        EXPECT_EQ(fit.Wider, c.Wider);
        EXPECT_EQ(fit.Taller, c.Taller);
        if (c.BestFit) {
            EXPECT_LT(fit.Size, 40) << "it fits by shrinking";
        }
        // The check lays out as the mesh does: the lines it counts are the lines drawn.
        Mesh mesh;
        label->BuildMesh(c.Text, mesh);
        // Holds with and without best fit: had the check settled on another size than the mesh,
        // its line counts would describe a different layout.
        EXPECT_EQ(label->CachedFontSize(), fit.Size);
    }
}

TEST(TextFit, TheSceneCheckNamesEachDrawnLabelThatDoesNotFit) {
    testing_support::TestWorld world;
    Text* fits = MakeLabel({900, 60});
    fits->SetText("Play again");
    Text* cut = MakeLabel({300, 60});
    // Renamed so that the path in the report can belong to this label alone; the other two keep
    // the name "Label".
    cut->GetGameObject()->SetName("Prompt");
    cut->SetText("Tap a star to rate the game");
    // Same text and size as the label that is cut off, so being inactive is the only thing that
    // can keep it out of the report.
    Text* hidden = MakeLabel({300, 60});
    hidden->SetText("Tap a star to rate the game");
    hidden->GetGameObject()->SetActive(false);
    const std::vector<LabelMisfit> misfits = FindMisfits(world.GetScene());
    ASSERT_EQ(misfits.size(), 1u) << "only the drawn label that is cut off";
    EXPECT_EQ(misfits[0].Path, "Canvas/Prompt");
    // The rect is 60 high and leaves room for one line, so the description has to give one line
    // shown out of the total. The total itself is left open, as it depends on how the font wraps.
    EXPECT_NE(Describe(misfits[0]).find("1 of "), std::string::npos) << Describe(misfits[0]);
}
