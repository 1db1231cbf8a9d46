// Wrapping by each language's line-break rules on narrow labels, with the mesh contract intact.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/text/RichText.h"
#include "engine/ui/Text.h"
#include "tests/unit/localisation/L10nWorld.h"

using l10n_test::L10nWorld;

namespace {

// The UTF-16 index of the first unit of each line: a new line starts where a drawn quad sits
// lower than the previous drawn one and left of it.
std::vector<size_t> LineStarts(const engine::Mesh& m) {
    std::vector<size_t> starts;
    float lastTop = 1e9f, lastX = -1e9f;
    for (size_t q = 0; q * 4 < m.Vertices.size(); ++q) {
        const auto& v = m.Vertices;
        const bool drawn = v[q * 4].Position != v[q * 4 + 2].Position;
        if (!drawn) continue;
        const float top = v[q * 4].Position.y, x = v[q * 4].Position.x;
        if (starts.empty() || (top < lastTop - 5 && x < lastX)) starts.push_back(q);
        lastTop = top;
        lastX = x;
    }
    return starts;
}

// The text split at line starts (UTF-16 indexes) back into UTF-8 lines.
std::vector<std::u16string> Lines(const std::u16string& text, const std::vector<size_t>& starts) {
    std::vector<std::u16string> lines;
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        lines.push_back(text.substr(starts[i], end - starts[i]));
    }
    return lines;
}

std::u16string Utf16(const std::string& s) {
    std::u16string out;
    for (char32_t cp : engine::RichText::DecodeUtf8(s)) {
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

bool IsClosingMark(char16_t c) {
    return std::u16string_view(u"。、，．」』）！？：；,.!?)").find(c) != std::u16string_view::npos;
}

}  // namespace

TEST(LineBreaks, EachLanguageWrapsWhereItsRulesAllow) {
    L10nWorld world;
    struct Case {
        const char* Language;
        const char* Text;
        float Width;
        bool BetweenCharacters;  // else only after blanks
    };
    const Case cases[] = {
        {"ja", "時間がなくなる前に、同じ絵のカードをそろえよう！「おばけ」をさがしてね。", 300,
         true},
        {"zh-cn", "在时间用完之前找出所有相同的卡牌吧！点一下就能翻过来。", 300, true},
        {"zh-tw", "在時間用完之前找出所有相同的卡牌吧！點一下就能翻過來。", 300, true},
        {"ko", "시간이 다 되기 전에 같은 카드를 모두 찾으세요! 눌러서 뒤집어 보세요.", 300, false},
        {"de", "Finde die passenden Karten, bevor die Zeit abläuft! Tippe eine Karte an.", 300,
         false},
        {"vi", "Hãy tìm các lá giống nhau trước khi hết giờ! Chạm vào để lật lên.", 300, false},
        {"ru", "Найдите одинаковые карты, пока не кончилось время!", 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Language);
        auto* label = world.Make<engine::Text>("Label", {c.Width, 1200});
        label->SetFontSize(40);
        label->SetFont(
            engine::FontAsset::CjkFaceForLanguage(c.Language) >= 0
                ? engine::FontAsset::NotoSansCjk(engine::FontAsset::CjkFaceForLanguage(c.Language))
                : engine::FontAsset::NotoSans());
        label->SetLanguage(c.Language);
        engine::Mesh mesh;
        label->BuildMesh(c.Text, mesh);
        const std::u16string text = Utf16(c.Text);
        ASSERT_EQ(mesh.Vertices.size(), 4 * text.size());
        const auto lines = Lines(text, LineStarts(mesh));
        ASSERT_GE(lines.size(), 3u);
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::u16string& line = lines[i];
            if (i > 0) {
                EXPECT_FALSE(IsClosingMark(line.front()))
                    << "line " << i << " starts with a closing mark";
                if (!c.BetweenCharacters) {
                    // Words stay whole: the previous line ended with a blank.
                    EXPECT_EQ(lines[i - 1].back(), u' ') << "line " << i;
                }
            }
        }
        if (c.BetweenCharacters) {
            // Some line breaks fall between two characters with no blank between them.
            int inside = 0;
            for (size_t i = 1; i < lines.size(); ++i) inside += lines[i - 1].back() != u' ' ? 1 : 0;
            EXPECT_GT(inside, 0);
        }
        engine::Destroy(label->GetGameObject());
    }
}

TEST(LineBreaks, OpeningMarkupGoesDownWithItsWordAndLongWordsAreCut) {
    L10nWorld world;
    auto* label = world.Make<engine::Text>("Label", {200, 800});
    label->SetFontSize(40);
    label->SetLanguage("en");
    const std::string text = "Tap the <color=#20D98E>green</color> cards Supercalifragilistic";
    engine::Mesh mesh;
    label->BuildMesh(text, mesh);
    ASSERT_EQ(mesh.Vertices.size(), 4 * text.size());
    // "green" starts a line: the quad of its 'g' sits at the label's left edge.
    const size_t g = text.find("green");
    const float left = label->GetRectTransform()->GetRect().xMin();
    EXPECT_NEAR(mesh.Vertices[g * 4].Position.x, left, 6.0f);
    // A word wider than the line is cut rather than running out of the label.
    for (const auto& v : mesh.Vertices)
        EXPECT_LE(v.Position.x, label->GetRectTransform()->GetRect().xMax() + 1);
}
