// The link and quad scanner: the same matches as the two regular expressions it replaces, on
// short texts, and no trouble with texts of any length or on small stacks.
#include <gtest/gtest.h>
#include <pthread.h>

#include <random>
#include <regex>
#include <string>

#include "localisation/RichTextScanner.h"

using MultiLanguage::LinkMatch;
using MultiLanguage::QuadMatch;
using MultiLanguage::RichTextScanner;
using MultiLanguage::TextSpan;

namespace {

// The label's two patterns, with the dot matching line breaks written as [\s\S].
const std::regex& LinkPattern() {
    static const std::regex r(R"(<a href=([^>\n\s]+)>([\s\S]*?)(</a>))");
    return r;
}
const std::regex& QuadPattern() {
    static const std::regex r(R"(<quad name=([\s\S]+?) size=(\d*\.?\d+%?) width=(\d*\.?\d+%?) />)");
    return r;
}

TextSpan Span(const std::smatch& m, int group) {
    return {static_cast<size_t>(m.position(group)), static_cast<size_t>(m.length(group))};
}

std::vector<LinkMatch> RegexLinks(const std::string& text) {
    std::vector<LinkMatch> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), LinkPattern());
         it != std::sregex_iterator(); ++it)
        out.push_back({Span(*it, 0), Span(*it, 1), Span(*it, 2), Span(*it, 3)});
    return out;
}

std::vector<QuadMatch> RegexQuads(const std::string& text) {
    std::vector<QuadMatch> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), QuadPattern());
         it != std::sregex_iterator(); ++it)
        out.push_back({Span(*it, 0), Span(*it, 1), Span(*it, 2), Span(*it, 3)});
    return out;
}

// Random texts built from the pieces the patterns care about, so near-misses are common.
std::string RandomText(std::mt19937& rng) {
    static const char* pieces[] = {
        "<a href=",
        "</a>",
        ">",
        "<",
        " ",
        "\n",
        "\t",
        "x",
        "policy",
        "é",
        "日本",
        "<quad name=",
        " size=",
        " width=",
        " />",
        "40",
        "1",
        ".",
        "5%",
        "%",
        "[coin]",
        "a",
        "/",
        "=",
        "</a",
        "\r",
        "<a href=p>",
        "<quad name=c size=40 width=1 />",
        " size=4 width=1 />",
        "<a href=x y>",
    };
    std::uniform_int_distribution<int> count(0, 14), pick(0, std::size(pieces) - 1);
    std::string s;
    for (int i = count(rng); i > 0; --i) s += pieces[pick(rng)];
    return s;
}

}  // namespace

TEST(RichTextScanner, FindsWhatThePatternsFindOnShortTexts) {
    const std::vector<std::string> fixed = {
        "",
        "Read <a href=policy>terms</a>.",
        "<a href=a>one</a><a href=b>two</a>",
        "<a href=a>x<a href=b>y</a>z</a>",
        "<a href=>empty</a> <a href=a b>blank</a> <a href=a\nb>break</a>",
        "<a href=x>line\nbreak</a>",
        "<a href=x>never closed",
        "<a href=x><a href=y>z</a>",
        "<a href=é>日本</a>",
        "a coin <quad name=coin size=44 width=1 /> and <quad name=[coin] size=40 width=1 />",
        "<quad name= size=1 width=1 />",
        "<quad name=a size=1 width=1 / > <quad name=b size=1. width=1 />",
        "<quad name=a size=1 width=1 x size=2 width=3 />",
        "<quad name=a size=.5% width=10.25 />",
        "<quad name=a size=1.2.3 width=1 /> <quad name=n size=4 width=2 />",
        "<quad name=<quad name=a size=1 width=1 /> size=2 width=2 />",
        "<quad name=a\nb size=1 width=1 />",
    };
    std::mt19937 rng(7);
    std::vector<std::string> texts = fixed;
    for (int i = 0; i < 6000; ++i) texts.push_back(RandomText(rng));
    int links = 0, quads = 0;
    for (const std::string& t : texts) {
        const auto expectedLinks = RegexLinks(t);
        const auto expectedQuads = RegexQuads(t);
        ASSERT_EQ(RichTextScanner::FindLinks(t), expectedLinks) << "links in: " << t;
        ASSERT_EQ(RichTextScanner::FindQuads(t), expectedQuads) << "quads in: " << t;
        links += static_cast<int>(expectedLinks.size());
        quads += static_cast<int>(expectedQuads.size());
    }
    // The random texts do reach matches, not only misses.
    EXPECT_GT(links, 150);
    EXPECT_GT(quads, 1000);
}

TEST(RichTextScanner, HandlesMegabyteTexts) {
    const size_t MB = 1 << 20;
    // One link whose text is a megabyte long.
    const std::string longLink = "<a href=x>" + std::string(MB, 'y') + "</a>";
    auto links = RichTextScanner::FindLinks(longLink);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].Text.Length, MB);
    // Many opening tags and no closing one; many quad starts and no well-formed rest.
    std::string opens, quadStarts, many;
    while (opens.size() < MB) opens += "<a href=t>";
    while (quadStarts.size() < MB) quadStarts += "<quad name=n size=1 width=";
    EXPECT_TRUE(RichTextScanner::FindLinks(opens).empty());
    EXPECT_TRUE(RichTextScanner::FindQuads(quadStarts).empty());
    // A megabyte of ordinary links and icons.
    size_t expected = 0;
    while (many.size() < MB) {
        many += "Tap <a href=p>here</a> for a <quad name=[coin] size=40 width=1 /> coin. ";
        ++expected;
    }
    EXPECT_EQ(RichTextScanner::FindLinks(many).size(), expected);
    EXPECT_EQ(RichTextScanner::FindQuads(many).size(), expected);
}

TEST(RichTextScanner, UnclosedLinkOnASmallStackThread) {
    // 512 KB of stack, and a text whose link never closes: a recursive matcher dies here.
    struct Job {
        std::string Text;
        size_t Links = 99, Quads = 99;
    } job;
    job.Text = "<a href=x>" + std::string(1 << 20, 'z') + "<quad name=" + std::string(1 << 16, 'q');
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 512 * 1024), 0);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        auto* j = static_cast<Job*>(arg);
        j->Links = RichTextScanner::FindLinks(j->Text).size();
        j->Quads = RichTextScanner::FindQuads(j->Text).size();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, &job), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(job.Links, 0u);
    EXPECT_EQ(job.Quads, 0u);
}

TEST(RichTextScanner, CountsUtf16UnitsAsTheLabelDoes) {
    EXPECT_EQ(RichTextScanner::Utf16Units("abc"), 3u);
    EXPECT_EQ(RichTextScanner::Utf16Units("Tiếng"), 5u);
    EXPECT_EQ(RichTextScanner::Utf16Units("日本"), 2u);
    EXPECT_EQ(RichTextScanner::Utf16Units("\xF0\x9F\x91\xBB"), 2u);  // a ghost: a surrogate pair
    EXPECT_EQ(RichTextScanner::Utf16Units("\xE6\x97"), 2u);          // a cut-off character
}
