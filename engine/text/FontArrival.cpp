#include "engine/text/FontArrival.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

void FontFileArrived(const std::string& file) {
    if (FontLibrary::Instance().FileArrived(file)) {
        Log::Info("Font ", file, " has arrived; the texts are laid out again");
        // Inactive labels measure again when they are next shown (the library's generation).
        const std::vector<Graphic*> live = Graphic::All();
        for (Graphic* g : live) {
            if (auto* text = dynamic_cast<Text*>(g)) text->RefreshFonts();
        }
    }
    // Also when no label waited for it: texts held back for the face may now come.
    OnFontFileArrived.Raise(file);
}

}  // namespace engine
