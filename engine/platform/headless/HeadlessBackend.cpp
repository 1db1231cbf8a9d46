/*
 * Draws the running engine's scene into a picture file in software, or logs an error and returns
 * false when no engine is set.
 */
#include "engine/platform/headless/HeadlessBackend.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SoftwareTarget.h"

namespace engine {

bool HeadlessBackend::CaptureScreen(const std::string& path) {
    if (_engine == nullptr) {
        Log::Error("Cannot capture the screen to ", path, ": no engine is running");
        return false;
    }
    return SoftwareTarget::CaptureScene(_engine->GetScene(), path);
}

}  // namespace engine
