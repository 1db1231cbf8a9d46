/*
 * A tap blocks further taps, lights the stars and starts RateAction, which waits, lifts the block
 * and then opens the store or a mail.
 */
#include "screens/RateManager.h"

#include <string>

#include "localisation/MultiLanguageManager.h"
#include "screens/FeedbackMail.h"
#include "services/Utilities.h"

namespace UITemplate {

void RateManager::OnEnable() { Light(0); }

// A routine stopped during its wait never gets to clear the flag itself.
void RateManager::OnDisable() { _block = false; }

void RateManager::RateApp(int starNumber) {
    if (_block) return;
    _block = true;
    Light(starNumber);
    StartCoroutine(RateAction(starNumber));
}

void RateManager::Light(int starNumber) {
    for (size_t i = 0; i < _stars.size(); ++i) {
        if (!_stars[i]) continue;
        engine::Color colour = _stars[i]->GetColor();
        // Entry i is star i + 1: a rating of 3 lights entries 0 to 2, and 0 dims the whole row.
        colour.a = static_cast<int>(i) + 1 <= starNumber ? LIT_ALPHA : DIM_ALPHA;
        _stars[i]->SetColor(colour);
    }
}

engine::Routine RateManager::RateAction(int starNumber) {
    co_await engine::WaitForSeconds{0.5f};
    _block = false;
    // 4 and above go to the store, 3 and below to the mail.
    if (starNumber > 3) {
        Utilities::OpenStore();
    } else {
        std::string body;
        MultiLanguage::MultiLanguageManager::GetTranslateString(
            "My recommendations for improving the game", body);
        Utilities::ContactUs(SupportMailSubject(), body + ": ");
    }
}

}  // namespace UITemplate
