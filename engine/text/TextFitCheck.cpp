/*
 * Measures labels against their rects and reports the ones that do not fit. FindMisfits settles
 * the layout, walks the object tree from its roots, asks FitOf about each label that shows text
 * and collects the failures, which Describe turns into text.
 */
#include "engine/text/TextFitCheck.h"

#include <functional>
#include <sstream>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

TextFit FitOf(const Text& label) {
    TextSettings settings = label.Settings();
    const Canvas* canvas = label.GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Uses the canvas scale, since glyph sizes are rounded to whole pixels and a fit at another
    // scale can differ.
    settings.PixelScale = scale > 0 ? scale : 1.0f;
    const RectTransform* rt = label.GetRectTransform();
    return TextGenerator::Fit(label.GetText(), settings, rt ? rt->GetRect() : Rect{});
}

std::vector<LabelMisfit> FindMisfits(Scene& scene) {
    // Must come before the walk: the rects read below are results of this update.
    UISystem::Update(scene);
    std::vector<LabelMisfit> found;
    std::function<void(const GameObject&, const std::string&)> visit =
        [&](const GameObject& go, const std::string& parentPath) {
            // An inactive object ends the walk for its whole subtree.
            if (!go.ActiveInHierarchy()) return;
            const std::string path =
                parentPath.empty() ? go.GetName() : parentPath + "/" + go.GetName();
            const Text* label = go.GetComponent<Text>();
            if (label && label->IsActiveAndEnabled() && !label->GetText().empty()) {
                const TextFit fit = FitOf(*label);
                if (!fit.Fits()) found.push_back({path, label->GetText(), fit});
            }
            for (size_t i = 0; i < go.ChildCount(); ++i) visit(*go.GetChild(i), path);
        };
    for (const auto& root : scene.Roots()) visit(*root, "");
    return found;
}

std::string Describe(const LabelMisfit& m) {
    std::ostringstream line;
    line << m.Path << " \"" << m.Text << "\":";
    const TextFit& f = m.Fit;
    // With 3 lines of which 1 is drawn, this reads "1 of 3 lines shown;".
    if (f.ShownLines < f.Lines) line << " " << f.ShownLines << " of " << f.Lines << " lines shown;";
    if (f.CutWords > 0) line << " " << f.CutWords << " word(s) broken;";
    if (f.Wider) line << " wider than its rect;";
    if (f.Taller) line << " lines below its rect;";
    line << " size " << f.Size;
    return line.str();
}

}  // namespace engine
