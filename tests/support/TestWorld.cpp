#include "tests/support/TestWorld.h"

#include <cmath>

#include "engine/core/Time.h"

namespace testing_support {

TestWorld::TestWorld(double step) {
    auto backend = std::make_unique<engine::HeadlessBackend>(step);
    _backend = backend.get();
    _engine = std::make_unique<engine::Engine>(std::move(backend));
}

TestWorld::~TestWorld() { _engine.reset(); }

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) _engine->RunFrame();
}

void TestWorld::StepSeconds(double seconds) {
    const int frames = static_cast<int>(std::ceil(seconds / _backend->Step() - 1e-9));
    Step(frames);
}

}  // namespace testing_support
