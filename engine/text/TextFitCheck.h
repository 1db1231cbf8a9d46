#pragma once
// Finds the labels on screen whose text does not fit its rect: lines cut off below the rect,
// words broken because they are wider than the line, lines past the rect's edges. Run over
// every screen in every language by the tests, and by the scripted run's `fit` command.

#include <string>
#include <vector>

#include "engine/text/TextGenerator.h"

namespace engine {

class Scene;
class Text;

struct LabelMisfit {
    std::string Path;  // the label's object path from its root, as FindByPath reads it
    std::string Text;
    TextFit Fit;
};

// How `label`'s text sits in its rect as the label lays it out now.
TextFit FitOf(const Text& label);
// Every label drawn in `scene` (active, enabled, with text) that does not fit, with the
// layout settled first; in scene order.
std::vector<LabelMisfit> FindMisfits(Scene& scene);
// One line naming the label, its text and what does not fit.
std::string Describe(const LabelMisfit& misfit);

}  // namespace engine
