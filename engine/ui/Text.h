#pragma once
// A text label: UTF-8 text drawn with a font in a size and style, aligned, wrapped and
// truncated in its rect, with rich text (<color>, <b>, <i>, <size>, <quad>). Its mesh has four
// vertices per UTF-16 code unit of the text; subclasses may build it from another text.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/FontAsset.h"
#include "engine/text/TextGenerator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
public:
    Text() = default;

    // The stored text. Virtual so that a localised label can convert and announce it.
    virtual const std::string& GetText() const { return _text; }
    virtual void SetText(const std::string& value);

    const FontAsset& GetFont() const { return _settings.Font; }
    void SetFont(const FontAsset& font);
    FontStyle GetFontStyle() const { return _settings.Style; }
    void SetFontStyle(FontStyle style);
    int GetFontSize() const { return _settings.FontSize; }
    void SetFontSize(int size);
    float GetLineSpacing() const { return _settings.LineSpacing; }
    void SetLineSpacing(float spacing);
    TextAnchor GetAlignment() const { return _settings.Alignment; }
    void SetAlignment(TextAnchor anchor);
    HorizontalWrapMode GetHorizontalOverflow() const { return _settings.HorizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode GetVerticalOverflow() const { return _settings.VerticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    // The language of the text, a code such as "ja" or "zh-tw": it picks the line-break rules.
    const std::string& GetLanguage() const { return _settings.Language; }
    void SetLanguage(const std::string& language);
    bool SupportRichText() const { return _settings.RichText; }
    void SetSupportRichText(bool on);
    // Best fit: the largest size in [min, max] at which the text fits the rect.
    bool ResizeTextForBestFit() const { return _settings.BestFit; }
    void SetResizeTextForBestFit(bool on);
    void SetBestFitRange(int minSize, int maxSize);
    // The size the last mesh was built with (the best-fit size when best fit is on).
    int CachedFontSize() const { return _builtSize; }
    // Texture that quad tags with a region (x, y, width, height) sample.
    void SetQuadTexture(std::shared_ptr<Texture> texture);

    // Builds the mesh that `text` would have in this label, with its font, size and rect.
    void BuildMesh(const std::string& text, Mesh& out);
    // Lays out `text` as this label would show it (its font, size, best fit and rect), so that
    // the glyphs it needs are in the atlas before a frame shows them; the label is left as it
    // is, active or not.
    void PrepareGlyphs(std::string_view text);
    // Texture stretches of the last mesh built, in index order.
    const std::vector<TextRun>& TextureRuns() const { return _runs; }
    std::shared_ptr<Texture> MainTexture() const override;

    // Screen pixels per unit: the canvas scale. The renderer keeps it current.
    float PixelScale() const { return _settings.PixelScale; }
    void SyncPixelScale();

    // ---- layout ----
    // Width of the longest line unwrapped; height of the text wrapped at the rect's width.
    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    const TextSettings& Settings() const { return _settings; }
    // A font file arrived: measure and build the text again with the faces there are now.
    void RefreshFonts() { OnSettingsChanged(); }

protected:
    void OnPopulateMesh(Mesh& mesh) override;
    // Stores a text without marking anything for rebuild.
    void StoreText(std::string value) {
        _text = std::move(value);
        ++_measureVersion;
    }
    void OnSettingsChanged();

private:
    float CurrentPixelScale() const;
    TextSettings SettingsForBuild() const;
    // Measures again when a font arrived since the last measurement.
    void FollowFontArrivals() const;

    std::string _text;
    TextSettings _settings;
    std::vector<TextRun> _runs;
    int _builtSize = 0;
    // Preferred sizes are measured once per change of text, settings or width.
    mutable uint64_t _measureVersion = 1;
    mutable uint64_t _widthVersion = 0, _heightVersion = 0;
    mutable uint64_t _fontGeneration = 0;
    mutable float _cachedWidth = 0, _cachedHeight = 0, _heightForWidth = -1;
};

}  // namespace engine
