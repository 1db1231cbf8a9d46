/*
 * Spins a wheel, finds the sector it stopped in and shows that sector's prize. Spin starts Rotate,
 * which turns the wheel for a random time and then starts Detect. Detect reads the final angle
 * from the transform itself, so the prize follows from where the wheel stands and not from a
 * number drawn beforehand. With reduced motion both steps jump to their end position.
 */
#include "screens/WheelManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Motion.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/random/Random.h"
#include "localisation/MultiLanguageManager.h"

namespace UITemplate {

const std::array<std::int32_t, 8> WheelManager::_sectors = {5, 10, 20, 30, 5, 10, 20, 50};

namespace {

float Normalised(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    float angle = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so -30 becomes 330. A tiny negative angle can round up to 360 in this
    // addition, which the last line turns into 0.
    if (angle < 0) angle += 360.0f;
    return angle >= 360.0f ? 0.0f : angle;
}

}  // namespace

WheelManager::WheelManager() { DefineOperation("Spin", &WheelManager::Spin); }

void WheelManager::OnEnable() {
    if (_prizeText) _prizeText->SetText("");
}

void WheelManager::Spin() { StartCoroutine(Rotate()); }

int WheelManager::SectorOf(float degrees) {
    // Division cut to a whole number picks the sector: 100 / 45 = 2.2 gives 2, and -30 gives 330 /
    // 45 = 7.3, so 7.
    return std::clamp(static_cast<int>(Normalised(degrees) / 45.0f), 0, 7);
}

engine::Routine WheelManager::Rotate() {
    const float duration = engine::Random::Shared().Range(0.5f, 2.0f);
    if (engine::Motion::Reduced()) {
        // Less motion: the wheel stands at once where the spin would have stopped it.
        if (_wheelTransform) {
            _wheelTransform->SetLocalEulerAngles(_wheelTransform->LocalEulerAngles() +
                                                 _rotateSpeed * duration);
        }
        StartCoroutine(Detect());
        co_return;
    }
    float elapsed = 0;
    while (elapsed < duration) {
        const float dt = engine::Time::DeltaTime();
        // The turn and the clock advance by the same dt, so the angle covered is speed times
        // elapsed time at any frame rate.
        elapsed += dt;
        if (_wheelTransform) {
            _wheelTransform->SetLocalEulerAngles(_wheelTransform->LocalEulerAngles() +
                                                 _rotateSpeed * dt);
        }
        co_await engine::WaitForSeconds{dt};
    }
    StartCoroutine(Detect());
}

engine::Routine WheelManager::Detect() {
    const float currentAngle =
        _wheelTransform ? Normalised(_wheelTransform->LocalEulerAngles().z) : 0.0f;
    const int sector = SectorOf(currentAngle);
    engine::Log::Info("Sector ", sector);
    // The lower edge is never above the current angle, so the wheel turns back by less than 45
    // degrees and never crosses 0. At 100 degrees the sector is 2, the target 90 and the prize 20;
    // halfway through the easing it stands at 95.
    const float targetAngle = static_cast<float>(sector * 45);
    const std::int32_t prize = _sectors[static_cast<size_t>(std::clamp(sector, 0, 7))];
    engine::Log::Info(prize);
    // Starting at 0.5 makes t equal 1 in the first pass, so the loop body runs once and puts the
    // wheel straight on its target.
    float elapsed = engine::Motion::Reduced() ? 0.5f : 0.0f;
    do {
        const float dt = engine::Time::DeltaTime();
        elapsed += dt;
        const float t = std::clamp(elapsed * 2.0f, 0.0f, 1.0f);
        if (_wheelTransform)
            _wheelTransform->SetLocalEulerAngles(
                {0, 0, currentAngle + (targetAngle - currentAngle) * t});
        co_await engine::WaitForSeconds{dt};
    } while (elapsed < 0.5f);
    std::string text;
    if (_prizeText && MultiLanguage::MultiLanguageManager::GetTranslateString("You Won", text)) {
        const size_t at = text.find("{0}");
        // The 3 is the length of the placeholder. A translation without it is shown as it is, with
        // no number.
        if (at != std::string::npos) text.replace(at, 3, std::to_string(prize));
        _prizeText->SetText(text);
    }
}

}  // namespace UITemplate
