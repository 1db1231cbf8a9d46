// Cost of the animation phase: 100 card animators (x-scale flip, like the game's cards)
// advanced by one frame, while flipping and once they rest; and a whole headless frame.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Times the animation phase on its own and inside a whole headless frame. Board builds an engine
// and 100 cards that share one controller, sets their bool and runs one untimed frame, so the
// timed loops start with the state machines already set going. Two benchmarks then set the frame
// time by hand and call Advance directly, leaving out the rest of the frame; the last one times
// RunFrame.
constexpr int CARDS = 100;

std::shared_ptr<AnimatorController> CardController(bool looping) {
    auto flip = std::make_shared<AnimationClip>("card_flip");
    flip->SetLooping(looping);
    // The x-scale falls from 1 to 0 in 0.15 s and is back at 1 by 0.3 s. The slopes of -1/0.15 and
    // 1/0.15 match those straight runs, and the sign change at the middle key makes a sharp turn
    // there.
    flip->SetCurve(
        "", AnimatedProperty::LocalScaleX,
        AnimationCurve(
            {{0, 1, 0, -1 / 0.15f}, {0.15f, 0, -1 / 0.15f, 1 / 0.15f}, {0.3f, 1, 1 / 0.15f, 0}}));
    auto c = std::make_shared<AnimatorController>("Card");
    c->AddBool("Active");
    c->AddState("Idle");
    c->AddState("Flip", flip);
    c->AddTransition({"Idle", "Flip", {AnimatorCondition::If("Active")}});
    c->AddTransition({"Flip", "Idle", {AnimatorCondition::IfNot("Active")}});
    return c;
}

// A headless engine with a board of 100 cards whose flip is started.
struct Board {
    explicit Board(bool looping) : engine(std::make_unique<HeadlessBackend>(1.0 / 60.0)) {
        GameObject* root = GameObject::CreateWith<RectTransform>("Board");
        auto controller = CardController(looping);
        for (int i = 0; i < CARDS; ++i) {
            GameObject* card = GameObject::CreateWith<RectTransform>("Card", root->GetTransform());
            auto* animator = card->AddComponent<Animator>();
            animator->SetController(controller);
            animator->SetBool("Active", true);
        }
        engine.RunFrame();
    }
    Engine engine;
};

void BM_AnimationPhase_100CardsFlipping(benchmark::State& state) {
    Board board(/*looping=*/true);
    AnimationSystem* system = AnimationSystem::Current();
    for (auto _ : state) {
        Time::BeginFrame(1.0 / 60.0, 0);
        system->Advance();
    }
    state.SetItemsProcessed(state.iterations() * CARDS);
}
BENCHMARK(BM_AnimationPhase_100CardsFlipping);

void BM_AnimationPhase_100CardsResting(benchmark::State& state) {
    Board board(/*looping=*/false);
    // 30 frames of 1/60 s make 0.5 s, longer than the 0.3 s clip. "Active" stays true, so the
    // condition for going back to "Idle" is not met.
    for (int i = 0; i < 30; ++i) board.engine.RunFrame();  // every flip has ended
    AnimationSystem* system = AnimationSystem::Current();
    for (auto _ : state) {
        Time::BeginFrame(1.0 / 60.0, 0);
        system->Advance();
    }
    // Counts one item per card, so the reported rate is in animators advanced, not in frames.
    state.SetItemsProcessed(state.iterations() * CARDS);
}
BENCHMARK(BM_AnimationPhase_100CardsResting);

void BM_HeadlessFrame_100CardsFlipping(benchmark::State& state) {
    Board board(/*looping=*/true);
    for (auto _ : state) board.engine.RunFrame();
}
BENCHMARK(BM_HeadlessFrame_100CardsFlipping);

}  // namespace

BENCHMARK_MAIN();
