// Localisation costs: loading each dictionary, a language change with 100 live labels (with and
// without rebuilding their meshes), and the output text and mesh of a 1 KB rich text with links
// and icons; plus the link and quad search by the scanner against the regular expressions it
// replaced, on the same text.

#include <benchmark/benchmark.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/image/Texture.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "localisation/FontStylePreset.h"
#include "localisation/MultiLanguageManager.h"
#include "localisation/MultiLanguageText.h"
#include "localisation/MultiLanguageTextPic.h"
#include "localisation/RichTextScanner.h"
#include "localisation/TranslationKeys.h"

namespace {

using namespace engine;
using MultiLanguage::MultiLanguageManager;

const char* CODES[] = {"en", "es", "de", "id", "zh-tw", "ru",
                       "fr", "ja", "ko", "pt", "vi",    "zh-cn"};

// A headless engine with a canvas, the assets beside the program and a store in memory.
struct World {
    Resources Assets{Resources::FindAssetsFolder()};
    PlayerPrefs Prefs;
    std::unique_ptr<Engine> TheEngine;
    Transform* Canvas = nullptr;

    World() {
        Resources::SetCurrent(&Assets);
        PlayerPrefs::SetCurrent(&Prefs);
        Screen::SetSize(1080, 1920);
        TheEngine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>());
        GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<CanvasScaler>();
        Canvas = canvas->GetTransform();
        MultiLanguageManager::ResetState();
        MultiLanguageManager::LoadNewLanguage();
    }
    ~World() {
        TheEngine.reset();
        MultiLanguageManager::ResetState();
        PlayerPrefs::SetCurrent(nullptr);
        Resources::SetCurrent(nullptr);
    }

    template <typename T>
    T* Label(Vector2 size) {
        GameObject* go = GameObject::CreateWith<RectTransform>("Label", Canvas);
        static_cast<RectTransform*>(go->GetTransform())->SetSizeDelta(size);
        return go->AddComponent<T>();
    }
};

// Reads and parses one dictionary and installs it (the file is read anew each time).
// A language change below reads the file from the cache and parses it again.
void BM_LoadDictionary(benchmark::State& state) {
    World world;
    const std::string code = CODES[state.range(0)];
    state.SetLabel(code);
    world.Prefs.SetString("Language", code);
    for (auto _ : state) {
        world.Assets.ClearCache();
        MultiLanguageManager::DetectLanguage();  // the stored code, loaded whatever is current
        benchmark::DoNotOptimize(MultiLanguageManager::Dictionary.size());
    }
}
BENCHMARK(BM_LoadDictionary)->DenseRange(0, 11)->Unit(benchmark::kMicrosecond);

// 100 labels on the Body preset with ids of the app; the language goes back and forth between
// German and Japanese (a new font face and size for every label each time).
void LanguageChange(benchmark::State& state, bool rebuildMeshes) {
    World world;
    const auto body = MultiLanguage::FontStylePreset::Load("Body");
    std::vector<MultiLanguage::MultiLanguageText*> labels;
    for (int i = 0; i < 100; ++i) {
        auto* label = world.Label<MultiLanguage::MultiLanguageText>({900, 120});
        label->SetFontStylePreset(body);
        label->SetTranslateId(
            std::string(MultiLanguage::Keys::ALL[i % MultiLanguage::Keys::ALL.size()]));
        labels.push_back(label);
    }
    bool japanese = false;
    for (auto _ : state) {
        japanese = !japanese;
        MultiLanguageManager::SetCurrentLanguage(japanese ? "ja" : "de");
        if (rebuildMeshes) {
            for (auto* label : labels) benchmark::DoNotOptimize(label->GetMesh().Vertices.size());
        }
    }
}
void BM_LanguageChange100Labels(benchmark::State& state) { LanguageChange(state, false); }
void BM_LanguageChange100LabelsWithMeshes(benchmark::State& state) { LanguageChange(state, true); }
BENCHMARK(BM_LanguageChange100Labels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LanguageChange100LabelsWithMeshes)->Unit(benchmark::kMicrosecond);

// About 1 KB of text with colour tokens, links and icons.
std::string RichKilobyte() {
    std::string text;
    while (text.size() < 1024) {
        text +=
            "Cards with a ${Green} frame are face down: tap one [coin] to turn it. Read the "
            "<a href=privacy>privacy policy</a> or <a href=rules>the rules</a> [star]. ";
    }
    return text;
}

void BM_RichTextOutputAndMesh(benchmark::State& state) {
    World world;
    auto* pic = world.Label<MultiLanguage::MultiLanguageTextPic>({900, 1600});
    pic->SetFontSize(40);
    const auto sprite = std::make_shared<Sprite>("icon", Texture::White(), Rect{0, 0, 4, 4});
    pic->inspectorIconList = {{"[coin]", sprite, {0, 0}, {1, 1}},
                              {"[star]", sprite, {0, 0}, {1, 1}}};
    const std::string text = RichKilobyte();
    pic->SetText(text);
    Mesh mesh;
    for (auto _ : state) {
        const std::string output = pic->GetOutputText();
        pic->BuildMesh(output, mesh);
        benchmark::DoNotOptimize(mesh.Vertices.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RichTextOutputAndMesh)->Unit(benchmark::kMicrosecond);

// The kilobyte with its icons written as quad tags, as the output pass searches it.
std::string WithQuads() {
    std::string text = RichKilobyte();
    for (const char* icon : {"[coin]", "[star]"}) {
        const std::string tag = std::string("<quad name=") + icon + " size=40 width=1 />";
        for (size_t at = text.find(icon); at != std::string::npos;
             at = text.find(icon, at + tag.size()))
            text.replace(at, 6, tag);
    }
    return text;
}

// The link and quad search alone: the scanner, then the two patterns it replaced.
void BM_FindLinksAndQuads_Scanner(benchmark::State& state) {
    const std::string text = WithQuads();
    for (auto _ : state) {
        benchmark::DoNotOptimize(MultiLanguage::RichTextScanner::FindLinks(text).size());
        benchmark::DoNotOptimize(MultiLanguage::RichTextScanner::FindQuads(text).size());
    }
}
BENCHMARK(BM_FindLinksAndQuads_Scanner)->Unit(benchmark::kMicrosecond);

void BM_FindLinksAndQuads_StdRegex(benchmark::State& state) {
    const std::string text = WithQuads();
    static const std::regex link(R"(<a href=([^>\n\s]+)>([\s\S]*?)(</a>))");
    static const std::regex quad(
        R"(<quad name=([\s\S]+?) size=(\d*\.?\d+%?) width=(\d*\.?\d+%?) />)");
    for (auto _ : state) {
        size_t n = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), link);
             it != std::sregex_iterator(); ++it)
            ++n;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), quad);
             it != std::sregex_iterator(); ++it)
            ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_FindLinksAndQuads_StdRegex)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
