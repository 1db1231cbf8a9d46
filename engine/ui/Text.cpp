/*
 * Text and settings are kept here and handed to TextGenerator, which builds the mesh and measures
 * preferred sizes. A changed text or layout setting raises _measureVersion and marks vertices and
 * layout dirty; the size getters measure again only when that version differs from the one they
 * last measured at. Tint and canvas scale are filled into a copy of the settings for each build or
 * measurement.
 */
#include "engine/ui/Text.h"

#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Text::SetText(const std::string& value) {
    if (value == _text) return;
    // StoreText also raises the measure version, so the layout queued below does not read back the
    // old text's cached sizes.
    StoreText(value);
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::OnSettingsChanged() {
    ++_measureVersion;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetFont(const FontAsset& font) {
    if (font == _settings.Font) return;
    _settings.Font = font;
    OnSettingsChanged();
}

void Text::SetFontStyle(FontStyle style) {
    if (style == _settings.Style) return;
    _settings.Style = style;
    OnSettingsChanged();
}

void Text::SetFontSize(int size) {
    // Clamped before the comparison, so -5 on a label already at size 0 counts as no change.
    if (size < 0) size = 0;
    if (size == _settings.FontSize) return;
    _settings.FontSize = size;
    OnSettingsChanged();
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == _settings.LineSpacing) return;
    _settings.LineSpacing = spacing;
    OnSettingsChanged();
}

void Text::SetAlignment(TextAnchor anchor) {
    if (anchor == _settings.Alignment) return;
    _settings.Alignment = anchor;
    OnSettingsChanged();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    if (mode == _settings.HorizontalOverflow) return;
    _settings.HorizontalOverflow = mode;
    OnSettingsChanged();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    if (mode == _settings.VerticalOverflow) return;
    _settings.VerticalOverflow = mode;
    OnSettingsChanged();
}

void Text::SetLanguage(const std::string& language) {
    if (language == _settings.Language) return;
    _settings.Language = language;
    OnSettingsChanged();
}

void Text::SetSupportRichText(bool on) {
    if (on == _settings.RichText) return;
    _settings.RichText = on;
    OnSettingsChanged();
}

void Text::SetResizeTextForBestFit(bool on) {
    if (on == _settings.BestFit) return;
    _settings.BestFit = on;
    OnSettingsChanged();
}

void Text::SetBestFitRange(int minSize, int maxSize) {
    // The minimum is settled first and the maximum is then raised to it: (0, -3) gives 1 to 1, and
    // (20, 10) gives 20 to 20.
    _settings.MinSize = std::max(1, minSize);
    _settings.MaxSize = std::max(_settings.MinSize, maxSize);
    OnSettingsChanged();
}

void Text::SetQuadTexture(std::shared_ptr<Texture> texture) {
    _settings.QuadTexture = std::move(texture);
    // The measure version stays as it is, so cached preferred sizes remain in use.
    SetVerticesDirty();
}

float Text::CurrentPixelScale() const {
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Without a canvas, or with a scale of zero or less, text is built at one pixel per unit.
    return scale > 0 ? scale : 1.0f;
}

void Text::SyncPixelScale() {
    const float scale = CurrentPixelScale();
    if (scale == _settings.PixelScale) return;
    _settings.PixelScale = scale;
    OnSettingsChanged();
}

TextSettings Text::SettingsForBuild() const {
    TextSettings s = _settings;
    s.Tint = EffectiveColor();
    s.PixelScale = CurrentPixelScale();
    return s;
}

void Text::BuildMesh(const std::string& text, Mesh& out) {
    // Stored as well as used, so a SyncPixelScale at the same scale finds nothing to redo.
    _settings.PixelScale = CurrentPixelScale();
    const RectTransform* rt = GetRectTransform();
    const Rect bounds = rt ? rt->GetRect() : Rect{};
    _builtSize = TextGenerator::Build(text, SettingsForBuild(), bounds, out, _runs);
}

void Text::PrepareGlyphs(std::string_view text) {
    // Mesh and runs go to locals and the returned size is dropped, so MainTexture and
    // CachedFontSize still describe the label's own last build.
    const RectTransform* rt = GetRectTransform();
    Mesh scratch;
    std::vector<TextRun> runs;
    TextGenerator::Build(text, SettingsForBuild(), rt ? rt->GetRect() : Rect{}, scratch, runs);
}

void Text::OnPopulateMesh(Mesh& mesh) { BuildMesh(GetText(), mesh); }

std::shared_ptr<Texture> Text::MainTexture() const {
    if (!_runs.empty()) return _runs.front().Source;
    return GlyphAtlas::Instance().FirstPage();
}

// Size queries poll the font library here. A new generation outdates both cached sizes, but does
// not mark the mesh for rebuilding; RefreshFonts does that.
void Text::FollowFontArrivals() const {
    const uint64_t generation = FontLibrary::Instance().Generation();
    if (generation == _fontGeneration) return;
    _fontGeneration = generation;
    ++_measureVersion;
}

float Text::PreferredWidth() const {
    FollowFontArrivals();
    if (_widthVersion != _measureVersion) {
        // The -1 asks for no wrapping, so the rect's width plays no part in this cache.
        _cachedWidth = TextGenerator::Measure(GetText(), SettingsForBuild(), -1).x;
        _widthVersion = _measureVersion;
    }
    return _cachedWidth;
}

float Text::PreferredHeight() const {
    FollowFontArrivals();
    const RectTransform* rt = GetRectTransform();
    const float width = rt ? rt->GetRect().width : 0;
    // Wrapping ties height to width: narrowing the rect from 200 to 150 measures again though the
    // version is unchanged. One width is remembered, so going back to 200 measures once more.
    if (_heightVersion != _measureVersion || width != _heightForWidth) {
        _cachedHeight = TextGenerator::Measure(GetText(), SettingsForBuild(), width).y;
        _heightVersion = _measureVersion;
        _heightForWidth = width;
    }
    return _cachedHeight;
}

}  // namespace engine
