/*
 * Runs legacy Animation components frame by frame and checks the transform values they write, the
 * events they fire and when the animation system counts as running. Most tests follow one path:
 * build a clip, add it under a name, play it, step the world by quarter-second frames, then read
 * the transform or the event counter. Frame counts therefore translate directly into clip time,
 * and several tests place events inside one chosen frame. The last test manages engines itself to
 * check that nothing carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"
#include "tests/unit/anim/AnimTestSupport.h"

using namespace engine;
using anim_test::EventCounter;
using anim_test::RampClip;

namespace {

// Quarter-second frames keep every clip time exact.
constexpr double STEP = 0.25;

TEST(LegacyAnimation, PlaysAClipBuiltInCodeOnLocalScale) {
    testing_support::TestWorld world(STEP);
    GameObject* ghost = GameObject::Create("Ghost");
    auto* animation = ghost->AddComponent<Animation>();
    auto rest = RampClip("GhostNull", AnimatedProperty::LocalScaleZ, 1, 1, 1, true);
    animation->AddClip(rest, "GhostNull");
    EXPECT_EQ(animation->GetClipCount(), 1);

    auto grow = std::make_shared<AnimationClip>("grow");
    grow->SetLegacy(true);
    grow->SetCurve("", property::LOCAL_SCALE_X, AnimationCurve::Linear(0, 2, 1, 1));
    grow->SetCurve("", property::LOCAL_SCALE_Y, AnimationCurve::Linear(0, 2, 1, 1));
    // The clip calls itself "grow" but is registered as "scaledGhost"; lookups and Play go by the
    // registered name.
    animation->AddClip(grow, "scaledGhost");
    EXPECT_EQ(animation->GetClipCount(), 2);
    EXPECT_EQ(animation->GetClip("scaledGhost"), grow);
    EXPECT_EQ(animation->GetClip("missing"), nullptr);

    ASSERT_TRUE(animation->Play("scaledGhost"));
    EXPECT_TRUE(animation->IsPlaying("scaledGhost"));
    // Two frames are 0.5 s, halfway down the ramp from 2 to 1, hence 1.5.
    world.Step(2);
    EXPECT_FLOAT_EQ(ghost->GetTransform()->LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(ghost->GetTransform()->LocalScale().y, 1.5f);
    EXPECT_TRUE(animation->IsPlaying());

    world.Step(2);  // reaches the end: the last pose holds and playing stops
    EXPECT_FLOAT_EQ(ghost->GetTransform()->LocalScale().x, 1);
    EXPECT_FALSE(animation->IsPlaying());
    // A value the clip never produces, so any further write by the stopped animation would show.
    ghost->GetTransform()->SetLocalScale({3, 3, 3});
    world.Step(3);
    EXPECT_FLOAT_EQ(ghost->GetTransform()->LocalScale().x, 3) << "a stopped clip writes nothing";
}

TEST(LegacyAnimation, RefusesAClipNotMarkedLegacyWithOneLogLine) {
    testing_support::TestWorld world(STEP);
    GameObject* go = GameObject::Create("Ghost");
    auto* animation = go->AddComponent<Animation>();
    // The ramp holds 5 throughout, so even one frame of playback would move the scale off 1.
    animation->AddClip(RampClip("modern", AnimatedProperty::LocalScaleX, 5, 5, 1, false), "modern");
    // Drops earlier lines so that the count below covers only what Play logs.
    world.Log().Clear();

    EXPECT_FALSE(animation->Play("modern"));
    EXPECT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_TRUE(world.Log().Contains("not a legacy clip"));
    world.Step(2);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(go->GetTransform()->LocalScale().x, 1);

    EXPECT_FALSE(animation->Play("absent"));
    EXPECT_TRUE(world.Log().Contains("no clip named 'absent'"));
}

TEST(LegacyAnimation, PicksUpCurvesSetOnAClipAfterItWasAdded) {
    // The ghost intro takes the default clip, gives it new curves and adds it again.
    testing_support::TestWorld world(STEP);
    // The anchored position curves need a RectTransform, and the static_cast further down is valid
    // only because the object is created with one.
    GameObject* ghost = GameObject::CreateWith<RectTransform>("Ghost");
    auto* animation = ghost->AddComponent<Animation>();
    auto clip = RampClip("GhostNull", AnimatedProperty::LocalScaleX, 1, 1, 1, true);
    animation->SetClip(clip);
    animation->AddClip(clip, "GhostNull");
    animation->AddClip(RampClip("Blink", AnimatedProperty::LocalScaleY, 1, 1, 1, true), "Blink");
    ASSERT_TRUE(animation->Play());
    // The clip has already played for a frame when its curves change, so anything prepared from
    // the old curves must not be reused.
    world.Step(1);

    // A reference to the shared clip itself, so the new curves also reach the entry registered as
    // "GhostNull".
    AnimationClip& def = *animation->GetClip();
    def.SetCurve("", property::ANCHORED_POSITION_Y, AnimationCurve({{0, 0}, {0.5f, 155}}));
    def.SetCurve("", property::ANCHORED_POSITION_X, AnimationCurve({{0, 0}, {0.5f, -15}}));
    animation->AddClip(animation->GetClip(), "scaledGhost");
    // GhostNull, Blink and scaledGhost: one clip under two names counts twice, while the default
    // clip adds no entry of its own.
    EXPECT_EQ(animation->GetClipCount(), 3);
    ASSERT_TRUE(animation->Play("scaledGhost"));
    // Reaches 0.5 s, the time of the last position keys, so the full offsets apply.
    world.Step(2);
    auto* rect = static_cast<RectTransform*>(ghost->GetTransform());
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 155);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, -15);
}

TEST(LegacyAnimation, PlaysItsDefaultClipWhenActivatedIfAskedTo) {
    testing_support::TestWorld world(STEP);
    GameObject* go = GameObject::Create("Spinner");
    // Switched off before the component is added, so the clip and the play setting are in place by
    // the time activation may start playback.
    go->SetActive(false);
    auto* animation = go->AddComponent<Animation>();
    animation->SetClip(RampClip("spin", AnimatedProperty::LocalEulerZ, 0, 90, 1, true));

    GameObject* other = GameObject::Create("Still");
    other->SetActive(false);
    auto* still = other->AddComponent<Animation>();
    // The other object leaves this setting alone and still plays, which shows that automatic play
    // is on by default.
    still->SetPlayAutomatically(false);
    still->SetClip(RampClip("spin", AnimatedProperty::LocalEulerZ, 0, 90, 1, true));

    go->SetActive(true);
    other->SetActive(true);
    world.Step(2);
    // Half of the one-second turn to 90 degrees.
    EXPECT_FLOAT_EQ(go->GetTransform()->LocalEulerAngles().z, 45);
    EXPECT_FLOAT_EQ(other->GetTransform()->LocalEulerAngles().z, 0);
    EXPECT_FALSE(still->IsPlaying());
}

TEST(LegacyAnimation, LoopingClipKeepsPlayingAndWraps) {
    testing_support::TestWorld world(STEP);
    GameObject* go = GameObject::Create("Bob");
    auto* animation = go->AddComponent<Animation>();
    auto clip = RampClip("bob", AnimatedProperty::LocalPositionY, 0, 8, 1, true);
    clip->SetLooping(true);
    animation->AddClip(clip, "bob");
    animation->Play("bob");
    world.Step(5);  // 1.25 s: a quarter into the second loop
    // A quarter of the ramp from 0 to 8.
    EXPECT_FLOAT_EQ(go->GetTransform()->LocalPosition().y, 2);
    EXPECT_TRUE(animation->IsPlaying());
}

TEST(AnimationEvents, AnEventCallsItsOperationExactlyOnceWhenCrossed) {
    testing_support::TestWorld world(STEP);
    GameObject* go = GameObject::Create("Home");
    auto* counter = go->AddComponent<EventCounter>(std::vector<std::string>{"Begin", "Middle"});
    auto* animation = go->AddComponent<Animation>();
    auto clip = RampClip("intro", AnimatedProperty::LocalScaleX, 0, 1, 1, true);
    clip->AddEvent(0, "Begin");
    clip->AddEvent(0.6f, "Middle");
    animation->AddClip(clip, "intro");
    animation->Play("intro");

    world.Step(1);  // 0 → 0.25: the event at 0 fires on the first step
    EXPECT_EQ(counter->Calls["Begin"], 1);
    EXPECT_EQ(counter->Calls["Middle"], 0);
    world.Step(2);  // 0.75: crossed 0.6
    EXPECT_EQ(counter->Calls["Middle"], 1);
    // Runs far past the end of the clip; neither event may fire again after playback stops.
    world.Step(10);
    EXPECT_EQ(counter->Calls["Begin"], 1);
    EXPECT_EQ(counter->Calls["Middle"], 1);
    EXPECT_EQ(counter->Journal, (std::vector<std::string>{"Begin", "Middle"}));
}

TEST(AnimationEvents, AnEventAtTheExactEndOfAStepFiresOnceInThatStep) {
    testing_support::TestWorld world(STEP);
    GameObject* go = GameObject::Create("Home");
    auto* counter = go->AddComponent<EventCounter>(std::vector<std::string>{"Half", "End"});
    auto* animation = go->AddComponent<Animation>();
    auto clip = RampClip("intro", AnimatedProperty::LocalScaleX, 0, 1, 1, true);
    clip->AddEvent(0.5f, "Half");
    clip->AddEvent(1, "End");
    animation->AddClip(clip, "intro");
    animation->Play("intro");
    // This step ends exactly on 0.5 and the next one starts there. The event belongs to the step
    // that ends on it, so the following frame must not repeat it.
    world.Step(2);
    EXPECT_EQ(counter->Calls["Half"], 1);
    world.Step(1);
    EXPECT_EQ(counter->Calls["Half"], 1);
    EXPECT_EQ(counter->Calls["End"], 0);
    // The first of these frames reaches 1 s and fires the event at the clip's end; the other two
    // must add nothing.
    world.Step(3);
    EXPECT_EQ(counter->Calls["End"], 1);
}

TEST(AnimationEvents, ALoopingClipFiresItsEventOncePerLoop) {
    testing_support::TestWorld world(STEP);
    GameObject* go = GameObject::Create("Pulse");
    auto* counter = go->AddComponent<EventCounter>(std::vector<std::string>{"Beat"});
    auto* animation = go->AddComponent<Animation>();
    auto clip = RampClip("pulse", AnimatedProperty::LocalScaleX, 1, 2, 1, true);
    clip->SetLooping(true);
    clip->AddEvent(0.4f, "Beat");
    animation->AddClip(clip, "pulse");
    animation->Play("pulse");
    // The event falls at 0.4, 1.4, 2.4 and 3.4 s, once in each of the four loops.
    world.Step(16);  // four seconds
    EXPECT_EQ(counter->Calls["Beat"], 4);
}

TEST(AnimationEvents, AnEventWithoutReceiverIsReportedOnceAndPlayGoesOn) {
    testing_support::TestWorld world(STEP);
    GameObject* go = GameObject::Create("Pulse");
    auto* animation = go->AddComponent<Animation>();
    auto clip = RampClip("pulse", AnimatedProperty::LocalScaleX, 0, 1, 1, true);
    clip->SetLooping(true);
    clip->AddEvent(0.5f, "Nobody");
    animation->AddClip(clip, "pulse");
    animation->Play("pulse");
    // 3.25 s cross the event three times, yet only one log line is allowed. Playback has to carry
    // on to a quarter of the fourth loop, where the scale is 0.25.
    world.Step(13);
    EXPECT_EQ(world.Log().Count("'Nobody'"), 1);
    EXPECT_FLOAT_EQ(go->GetTransform()->LocalScale().x, 0.25f);
}

TEST(AnimationEvents, AnEventThatSwitchesItsObjectOffStopsTheRestOfTheStep) {
    testing_support::TestWorld world(STEP);
    GameObject* go = GameObject::Create("Popup");
    auto* counter = go->AddComponent<EventCounter>(std::vector<std::string>{"Close", "AfterClose"});
    // EventCounter records the call before it runs the reaction, so Close still counts as called.
    counter->Reactions["Close"] = [go] { go->SetActive(false); };
    auto* animation = go->AddComponent<Animation>();
    auto clip = RampClip("pop", AnimatedProperty::LocalScaleX, 0, 1, 1, true);
    clip->AddEvent(0.1f, "Close");
    // Both events fall inside the first frame, 0 to 0.25 s, so this one is already due when Close
    // switches the object off. It must be dropped all the same.
    clip->AddEvent(0.2f, "AfterClose");
    animation->AddClip(clip, "pop");
    animation->Play("pop");
    world.Step(4);
    EXPECT_EQ(counter->Calls["Close"], 1);
    EXPECT_EQ(counter->Calls["AfterClose"], 0);
    // Switching the object off also takes its player out of the system.
    EXPECT_EQ(AnimationSystem::Current()->PlayerCount(), 0u);
}

TEST(AnimationEvents, AnEventMayDestroyItsObjectAtOnce) {
    testing_support::TestWorld world(STEP);
    GameObject* go = GameObject::Create("Card");
    auto* counter = go->AddComponent<EventCounter>(std::vector<std::string>{"Gone"});
    counter->Reactions["Gone"] = [go] { DestroyImmediate(go); };
    auto* animation = go->AddComponent<Animation>();
    auto clip = RampClip("vanish", AnimatedProperty::LocalScaleX, 1, 0, 1, true);
    clip->AddEvent(0.3f, "Gone");
    // Shares the second frame, 0.25 to 0.5 s, with the event at 0.3 that destroys the object. The
    // system must not go on to use the destroyed player or counter for this one.
    clip->AddEvent(0.4f, "Gone");
    animation->AddClip(clip, "vanish");
    animation->Play("vanish");
    world.Step(4);
    // The counter and animation pointers are dead by now, so the check goes through the scene
    // instead.
    EXPECT_EQ(world.GetScene().FindByPath("Card"), nullptr);
}

TEST(AnimationSystem, MarksTheSceneChangedOnlyWhileSomethingAnimates) {
    testing_support::TestWorld world(STEP);
    GameObject* go = GameObject::Create("Ghost");
    auto* animation = go->AddComponent<Animation>();
    // Start and end are both 2, so once the first frame has written the scale, later frames leave
    // the value as it is.
    auto clip = RampClip("hold", AnimatedProperty::LocalScaleX, 2, 2, 1, true);
    animation->AddClip(clip, "hold");
    world.Step(2);
    ASSERT_NE(AnimationSystem::Current(), nullptr);
    EXPECT_FALSE(AnimationSystem::Current()->AnyRunning());

    animation->Play("hold");
    // Play counts as running at once, before any frame has passed.
    EXPECT_TRUE(AnimationSystem::Current()->AnyRunning());
    world.Step(2);
    uint64_t stamp = world.GetScene().ChangeStamp();
    world.Step(1);  // the value does not change, but the clip is still playing
    EXPECT_GT(world.GetScene().ChangeStamp(), stamp);

    // Brings the clip to 1.25 s, past its one-second length, so it has stopped and the stamp must
    // then stay still over three idle frames.
    world.Step(2);
    EXPECT_FALSE(AnimationSystem::Current()->AnyRunning());
    stamp = world.GetScene().ChangeStamp();
    world.Step(3);
    EXPECT_EQ(world.GetScene().ChangeStamp(), stamp);
}

}  // namespace

namespace {

TEST(AnimationSystem, AnAnimationEnabledAfterShutdownLeavesNoSystemBehind) {
    // The second engine is built in the first one's place, so a stale system of the first
    // would be found for it.
    std::optional<Engine> engine;
    // Uses bare engines instead of TestWorld, because the test has to control when each one shuts
    // down and is destroyed.
    engine.emplace(std::make_unique<HeadlessBackend>(STEP));
    engine->Shutdown();
    // Enabled between Shutdown and destruction: the moment when a new system could be registered
    // for an engine that is going away.
    GameObject::Create("Late")->AddComponent<Animation>();
    engine.reset();

    engine.emplace(std::make_unique<HeadlessBackend>(STEP));
    // Must come before the next Animation is added, since that one brings up a system of its own.
    EXPECT_EQ(AnimationSystem::Current(), nullptr);
    GameObject* ghost = GameObject::Create("Ghost");
    auto* animation = ghost->AddComponent<Animation>();
    animation->AddClip(RampClip("grow", AnimatedProperty::LocalScaleX, 0, 1, 1, true), "grow");
    ASSERT_TRUE(animation->Play("grow"));
    // Two quarter-second frames reach the middle of the ramp, which shows that the second engine
    // really drives its own animation.
    engine->RunFrame();
    engine->RunFrame();
    EXPECT_FLOAT_EQ(ghost->GetTransform()->LocalScale().x, 0.5f);
    engine.reset();
}

}  // namespace
