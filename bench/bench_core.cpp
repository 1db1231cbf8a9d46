// Engine core costs: a frame of a populated scene, an event raise, a routine resume.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"

using namespace engine;

namespace {

// Times three core paths separately: a full frame over many small components, an event raise and a
// coroutine resume. The components do almost no work in their callbacks, so the engine's own
// dispatch weighs heavily in the figures. Each benchmark builds its objects before its timed loop.
struct Spinner : Component {
    float Angle = 0;
    void Update() override { Angle += Time::DeltaTime() * 90; }
};
struct Follower : Component {
    float Seen = 0;
    void LateUpdate() override { Seen = GetTransform()->LocalPosition().x; }
};
// Overrides no callback, so it adds to the component count without adding update work.
struct Idle : Component {};

void BM_FrameOf200ObjectsWith3Components(benchmark::State& state) {
    Engine engine(std::make_unique<HeadlessBackend>());
    GameObject* root = GameObject::Create("root");
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("item", root->GetTransform());
        go->AddComponent<Spinner>();
        go->AddComponent<Follower>();
        go->AddComponent<Idle>();
    }
    // One untimed frame runs first, to keep first-frame work for the 200 new objects out of the
    // result.
    engine.RunFrame();
    for (auto _ : state) engine.RunFrame();
}
BENCHMARK(BM_FrameOf200ObjectsWith3Components);

struct Listener {
    int Count = 0;
    void OnTurned(int v) { Count += v; }
};

void BM_RaiseWith10Subscribers(benchmark::State& state) {
    Event<int> turned;
    Listener listeners[10];
    for (auto& l : listeners) turned.Subscribe(&l, &Listener::OnTurned);
    for (auto _ : state) turned.Raise(1);
    // Each raise adds 1 to every listener's Count; reading one here keeps the result in use for
    // the optimizer.
    benchmark::DoNotOptimize(listeners[9].Count);
}
BENCHMARK(BM_RaiseWith10Subscribers);

struct Looper : Component {
    long Steps = 0;
    Routine Loop() {
        for (;;) {
            // The wait comes before the increment, so Steps counts resumes and not the start of
            // the routine.
            co_await NextFrame{};
            ++Steps;
        }
    }
};

void BM_RoutineResume(benchmark::State& state) {
    Engine engine(std::make_unique<HeadlessBackend>());
    auto* looper = GameObject::Create("looper")->AddComponent<Looper>();
    looper->StartCoroutine(looper->Loop());
    Scene& scene = engine.GetScene();
    // Raised before use, so the times passed in are 1/60, 2/60, 3/60 and so on, a new one for each
    // resume.
    uint64_t frame = 0;
    for (auto _ : state) {
        // Advance the frame counter only, so the cost measured is the resume itself.
        Time::BeginFrame(1.0 / 60, static_cast<double>(++frame) / 60);
        scene.ResumeRoutines();
    }
    benchmark::DoNotOptimize(looper->Steps);
}
BENCHMARK(BM_RoutineResume);

}  // namespace

BENCHMARK_MAIN();
