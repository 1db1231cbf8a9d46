/*
 * Drives an Animator through small state machines in fixed quarter-second frames and checks the
 * state, the time and the pose after each stretch. Helpers build a controller, attach it to a new
 * object and read back the scale the clip wrote, so a test sees the whole path from parameter to
 * transition to transform. Changes made between steps are acted on by the next step, which checks
 * the transitions first and then plays the state it lands in. The TestWorld is created first in
 * each test, and its log is what the tests on refused input read.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"
#include "tests/unit/anim/AnimTestSupport.h"

using namespace engine;
using anim_test::EventCounter;
using anim_test::FlipClip;
using anim_test::RampClip;

namespace {

// A quarter of a second is exact in binary, so 0.25 + 0.25 + 0.25 gives 0.75 with no rounding.
// Checks that sit right on a clip's end or on an exit time rely on that.
constexpr double STEP = 0.25;

// Like the game's card: the bool "Active" plays the flip while it is true.
std::shared_ptr<AnimatorController> CardController(std::shared_ptr<AnimationClip> flip) {
    auto c = std::make_shared<AnimatorController>("Card");
    c->AddBool("Active");
    // Idle is added first, which makes it the state the animator starts in. Flip is then number 1,
    // and a later test reaches its clip through States()[1], so the order of these two calls
    // matters.
    c->AddState("Idle");
    c->AddState("Flip", std::move(flip));
    // The two conditions are opposites: in either state one value of "Active" leads out and the
    // other holds the animator there.
    c->AddTransition({"Idle", "Flip", {AnimatorCondition::If("Active")}});
    c->AddTransition({"Flip", "Idle", {AnimatorCondition::IfNot("Active")}});
    return c;
}

// Like a panel: triggers "show" and "hide" from any state.
std::shared_ptr<AnimatorController> PanelController(float showLength, float hideLength) {
    auto c = std::make_shared<AnimatorController>("Panel");
    c->AddTrigger("show");
    c->AddTrigger("hide");
    c->AddState("Idle");
    c->AddState("Show", RampClip("show", AnimatedProperty::LocalScaleY, 0, 1, showLength));
    c->AddState("Hide", RampClip("hide", AnimatedProperty::LocalScaleY, 1, 0, hideLength));
    // A transition from any state also leaves the state it leads to, so "show" set during Show
    // enters Show again from time zero.
    c->AddTransition(
        {std::string(AnimatorController::ANY_STATE), "Show", {AnimatorCondition::Trigger("show")}});
    c->AddTransition(
        {std::string(AnimatorController::ANY_STATE), "Hide", {AnimatorCondition::Trigger("hide")}});
    return c;
}

// Neither pointer owns anything: the tests never delete the object or its component.
struct AnimatedObject {
    GameObject* Object;
    Animator* Anim;
};

AnimatedObject Make(const char* name, std::shared_ptr<AnimatorController> controller) {
    GameObject* go = GameObject::Create(name);
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(std::move(controller));
    return {go, animator};
}

// Reads the transform itself instead of asking the animator, so a passing check means the clip's
// value was really written to the object.
float ScaleX(const AnimatedObject& a) { return a.Object->GetTransform()->LocalScale().x; }
float ScaleY(const AnimatedObject& a) { return a.Object->GetTransform()->LocalScale().y; }

TEST(Animator, BoolParameterStartsAndEndsTheFlip) {
    testing_support::TestWorld world(STEP);
    auto card = Make("Card", CardController(FlipClip(1)));
    world.Step(1);
    EXPECT_TRUE(card.Anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(card.Anim->GetBool("Active"));

    card.Anim->SetBool("Active", true);
    EXPECT_TRUE(card.Anim->GetBool("Active"));
    world.Step(1);  // enters Flip and plays its first quarter
    AnimatorStateInfo info = card.Anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Flip"));
    EXPECT_FALSE(info.IsName("Idle"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(info.length, 1);
    world.Step(1);
    // EXPECT_FLOAT_EQ allows only a few units in the last place, which is next to nothing around
    // zero, so the middle of the flip is compared with a fixed tolerance.
    EXPECT_NEAR(ScaleX(card), 0, 1e-6);  // halfway: edge-on

    card.Anim->SetBool("Active", false);
    world.Step(1);
    EXPECT_TRUE(card.Anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST(Animator, AStateLeftByATransitionGetsItsLastFrameOfTime) {
    // The card clears "Active" once the flip's time has passed; after a slow frame the clip may
    // still be a little short of its end, and must not be left half-turned.
    testing_support::TestWorld world(STEP);
    auto card = Make("Card", CardController(FlipClip(1)));
    auto* counter = card.Object->AddComponent<EventCounter>(std::vector<std::string>{"Done"});
    // The controller and the animator share the clip, so an event added after the controller was
    // set still belongs to the clip that plays. It sits at the very end, 1 s, which is reached
    // only if the state being left gets one more frame.
    card.Anim->GetController()->States()[1].clip->AddEvent(1, "Done");
    card.Anim->SetBool("Active", true);
    world.Step(3);
    // The scale falls from 1 to 0 by 0.5 s and is back at 1 after 1 s, so at 0.75 s the card has
    // half its width again.
    EXPECT_FLOAT_EQ(ScaleX(card), 0.5f);
    card.Anim->SetBool("Active", false);
    // The transition fires in this step, yet Flip still receives the frame's 0.25 s: 0.75 + 0.25
    // reaches the end, the full width is written and "Done" is sent once. Idle has no clip to
    // correct the pose, so without that last frame the scale would stay at 0.5.
    world.Step(1);
    EXPECT_TRUE(card.Anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FLOAT_EQ(ScaleX(card), 1);
    EXPECT_EQ(counter->Calls["Done"], 1);
}

TEST(Animator, PlaybackSpeedScalesTheClip) {
    testing_support::TestWorld world(STEP);
    auto card = Make("Card", CardController(FlipClip(1)));
    // One frame of 0.25 s at speed 2 is 0.5 s of clip time, so one step reaches the middle of the
    // 1 s clip and two reach its end.
    card.Anim->SetSpeed(2);
    card.Anim->SetBool("Active", true);
    world.Step(1);
    EXPECT_FLOAT_EQ(card.Anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_NEAR(ScaleX(card), 0, 1e-6);
    world.Step(1);
    EXPECT_FLOAT_EQ(ScaleX(card), 1);
    EXPECT_FLOAT_EQ(card.Anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);
}

TEST(Animator, StateSpeedMultipliesTheAnimatorSpeed) {
    testing_support::TestWorld world(STEP);
    auto controller = std::make_shared<AnimatorController>("Slow");
    // The last argument is the state's own speed. It is multiplied by the animator's, 0.5 * 2 = 1,
    // so two frames move the 1 s clip on by 0.5 s.
    controller->AddState("Grow", RampClip("grow", AnimatedProperty::LocalScaleX, 0, 1, 1), 0.5f);
    auto a = Make("A", controller);
    a.Anim->SetSpeed(2);
    world.Step(2);
    EXPECT_FLOAT_EQ(a.Anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    // The state info reports the state's own factor, not the product with the animator's speed.
    EXPECT_FLOAT_EQ(a.Anim->GetCurrentAnimatorStateInfo(0).speed, 0.5f);
    EXPECT_FLOAT_EQ(ScaleX(a), 0.5f);
}

TEST(Animator, NormalisedTimeKeepsGrowingAfterANonLoopingClipEnds) {
    testing_support::TestWorld world(STEP);
    auto panel = Make("Panel", PanelController(0.5f, 0.5f));
    panel.Anim->SetTrigger("show");
    world.Step(2);
    EXPECT_FLOAT_EQ(panel.Anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);
    EXPECT_FLOAT_EQ(ScaleY(panel), 1);
    // Six frames in all make 1.5 s, and 1.5 / 0.5 = 3: the time is not held at 1 when the clip
    // ends, though the pose is.
    world.Step(4);
    EXPECT_FLOAT_EQ(panel.Anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 3);
    EXPECT_FLOAT_EQ(ScaleY(panel), 1) << "the pose stays at the clip's end";
    EXPECT_TRUE(panel.Anim->GetCurrentAnimatorStateInfo(0).IsName("Show"));
}

TEST(Animator, AClipAtRestOnItsLastPoseWritesTheNewPoseWhenItsCurvesChange) {
    // At rest, an animator only moves the time on; a clip given new curves must still be seen.
    testing_support::TestWorld world(STEP);
    auto show = RampClip("show", AnimatedProperty::LocalScaleY, 0, 1, 0.5f);
    auto controller = std::make_shared<AnimatorController>("Panel");
    controller->AddState("Show", show);
    auto panel = Make("Panel", controller);
    // Four frames make 1 s, twice the clip's length, so the animator is at rest on its last pose
    // before the curve changes.
    world.Step(4);
    ASSERT_FLOAT_EQ(ScaleY(panel), 1);
    // The new curve has the same path, property and 0.5 s length; only its end value goes from 1
    // to 2. Nothing but the changed curve can therefore give the animator a reason to write again.
    show->SetCurve("", AnimatedProperty::LocalScaleY, AnimationCurve::Linear(0, 0, 0.5f, 2));
    world.Step(1);
    EXPECT_FLOAT_EQ(ScaleY(panel), 2);
    EXPECT_FLOAT_EQ(panel.Anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f);
}

TEST(Animator, TriggersMoveBetweenStatesAndAreUsedUpByTheirTransition) {
    testing_support::TestWorld world(STEP);
    auto panel = Make("Panel", PanelController(0.5f, 1));
    panel.Anim->SetTrigger("show");
    EXPECT_TRUE(panel.Anim->IsTriggerSet("show"));
    // Taking the transition clears the trigger within the same step.
    world.Step(1);
    EXPECT_TRUE(panel.Anim->GetCurrentAnimatorStateInfo(0).IsName("Show"));
    EXPECT_FALSE(panel.Anim->IsTriggerSet("show"));
    world.Step(3);
    EXPECT_TRUE(panel.Anim->GetCurrentAnimatorStateInfo(0).IsName("Show")) << "fired only once";

    panel.Anim->SetTrigger("hide");
    // Hide lasts 1 s and runs from 1 down to 0, so its first frame of 0.25 s leaves the scale at
    // 0.75.
    world.Step(1);
    EXPECT_TRUE(panel.Anim->GetCurrentAnimatorStateInfo(0).IsName("Hide"));
    EXPECT_FLOAT_EQ(ScaleY(panel), 0.75f);

    // "show" again while showing restarts the entry.
    panel.Anim->SetTrigger("show");
    world.Step(1);
    panel.Anim->SetTrigger("show");
    // A restarted Show has played 0.25 s of its 0.5 s, hence 0.5. Had the second trigger been
    // ignored, the two frames together would have given 1.
    world.Step(1);
    EXPECT_FLOAT_EQ(panel.Anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

    panel.Anim->SetTrigger("hide");
    // The trigger is withdrawn before a step could see it, so the way to Hide is not taken.
    panel.Anim->ResetTrigger("hide");
    world.Step(1);
    EXPECT_TRUE(panel.Anim->GetCurrentAnimatorStateInfo(0).IsName("Show"));
}

TEST(Animator, ATriggerNoTransitionNeedsYetStaysSetUntilOneDoes) {
    testing_support::TestWorld world(STEP);
    auto c = std::make_shared<AnimatorController>("Door");
    c->AddTrigger("open");
    // The animator starts in Locked and no transition leaves it, so the trigger finds no taker for
    // three frames.
    c->AddState("Locked");
    c->AddState("Closed");
    c->AddState("Open");
    c->AddTransition({"Closed", "Open", {AnimatorCondition::Trigger("open")}});
    auto door = Make("Door", c);
    door.Anim->SetTrigger("open");
    world.Step(3);
    EXPECT_TRUE(door.Anim->GetCurrentAnimatorStateInfo(0).IsName("Locked"));
    EXPECT_TRUE(door.Anim->IsTriggerSet("open"));
    // Play moves to Closed without touching the trigger, so the single step after it finds the way
    // to Open ready and uses the trigger up.
    ASSERT_TRUE(door.Anim->Play("Closed"));
    world.Step(1);
    EXPECT_TRUE(door.Anim->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    EXPECT_FALSE(door.Anim->IsTriggerSet("open"));
}

TEST(Animator, ExitTimeHoldsATransitionUntilTheNormalisedTimeIsReached) {
    testing_support::TestWorld world(STEP);
    auto c = std::make_shared<AnimatorController>("Intro");
    c->AddBool("ready", true);
    c->AddState("Intro", RampClip("intro", AnimatedProperty::LocalScaleX, 0, 1, 1));
    c->AddState("Rest");
    c->AddState("Done");
    // A transition without conditions is accepted here because its exit time, 0.75 of the 1 s
    // clip, keeps it from firing at once.
    c->AddTransition({"Intro", "Rest", {}, 0.75f});
    // An empty state counts one second as its length.
    c->AddTransition({"Rest", "Done", {AnimatorCondition::IfNot("ready")}, 2.0f});
    auto a = Make("A", c);

    world.Step(3);  // 0.75 reached at the end of this step
    EXPECT_TRUE(a.Anim->GetCurrentAnimatorStateInfo(0).IsName("Intro"));
    // Transitions are judged on the time at which the previous step ended, so the one due at 0.75
    // is taken one step later.
    world.Step(1);
    EXPECT_TRUE(a.Anim->GetCurrentAnimatorStateInfo(0).IsName("Rest"));

    // The exit time of 2 is 2 s here, or eight frames, and has long passed after twelve. Exit time
    // and conditions must both hold, so Rest is kept until "ready" turns false.
    world.Step(12);  // past the exit time, but the condition does not hold
    EXPECT_TRUE(a.Anim->GetCurrentAnimatorStateInfo(0).IsName("Rest"));
    a.Anim->SetBool("ready", false);
    world.Step(1);
    EXPECT_TRUE(a.Anim->GetCurrentAnimatorStateInfo(0).IsName("Done"));
}

TEST(Animator, UnscaledModeKeepsPlayingWhileGameTimeStands) {
    testing_support::TestWorld world(STEP);
    auto scaled = Make("Scaled", PanelController(1, 1));
    auto unscaled = Make("Unscaled", PanelController(1, 1));
    unscaled.Anim->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    // Only the scaled game time stops. Unscaled time runs on, so two frames still carry the second
    // panel through 0.5 s of its 1 s clip.
    Time::SetTimeScale(0);
    scaled.Anim->SetTrigger("show");
    unscaled.Anim->SetTrigger("show");
    world.Step(2);
    EXPECT_FLOAT_EQ(scaled.Anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    EXPECT_FLOAT_EQ(unscaled.Anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(ScaleY(unscaled), 0.5f);
}

TEST(Animator, ActivationStartsAgainFromTheDefaultState) {
    testing_support::TestWorld world(STEP);
    auto card = Make("Card", CardController(FlipClip(1)));
    card.Anim->SetBool("Active", true);
    world.Step(1);
    ASSERT_TRUE(card.Anim->GetCurrentAnimatorStateInfo(0).IsName("Flip"));
    card.Object->SetActive(false);
    // The half width left by the flip's first frame has to survive these steps: being inactive
    // neither plays the clip on nor resets the pose.
    world.Step(2);
    EXPECT_FLOAT_EQ(ScaleX(card), 0.5f) << "an inactive animator does not move";
    // The reset comes with the activation itself, before any step. The state returns to Idle and
    // "Active" to its default of false, so parameters must be set after switching the object on,
    // not before.
    card.Object->SetActive(true);
    EXPECT_TRUE(card.Anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(card.Anim->GetBool("Active"));
}

TEST(Animator, UnknownParametersAreReportedOncePerName) {
    testing_support::TestWorld world(STEP);
    auto card = Make("Card", CardController(FlipClip(1)));
    // Drops whatever the set-up may have logged, so the counts below cover only the parameter
    // calls.
    world.Log().Clear();
    card.Anim->SetTrigger("Active");  // a bool, not a trigger
    // Two writes and one read use the unknown name and together leave a single log line. The read
    // falls back to false.
    card.Anim->SetBool("Missing", true);
    card.Anim->SetBool("Missing", false);
    EXPECT_FALSE(card.Anim->GetBool("Missing"));
    EXPECT_EQ(world.Log().Count("'Missing'"), 1);
    EXPECT_EQ(world.Log().Count("trigger parameter 'Active'"), 1);
    EXPECT_FALSE(card.Anim->GetBool("Active"));
}

TEST(Animator, AnimationEventsOfTheStateClipFire) {
    testing_support::TestWorld world(STEP);
    auto clip = RampClip("intro", AnimatedProperty::LocalScaleX, 0, 1, 1);
    // An event at time zero fires in the step that enters the state. The one at 0.5 s has to wait,
    // since that step ends at 0.25 s.
    clip->AddEvent(0, "SetupGhost");
    clip->AddEvent(0.5f, "PlayGhost");
    auto c = std::make_shared<AnimatorController>("Home");
    c->AddTrigger("firstShow");
    c->AddState("Idle");
    c->AddState("FirstShow", clip);
    c->AddTransition({"Any", "FirstShow", {AnimatorCondition::Trigger("firstShow")}});
    auto home = Make("Home", c);
    auto* counter = home.Object->AddComponent<EventCounter>(
        std::vector<std::string>{"SetupGhost", "PlayGhost"});
    home.Anim->SetTrigger("firstShow");
    world.Step(1);
    EXPECT_EQ(counter->Journal, std::vector<std::string>{"SetupGhost"});
    // Nine frames in all bring the time to 2.25 s, well past the end. The clip does not loop, so
    // neither event comes a second time.
    world.Step(8);
    EXPECT_EQ(counter->Journal, (std::vector<std::string>{"SetupGhost", "PlayGhost"}));
}

TEST(Animator, IsRunningWhileAClipMovesOrATransitionWaits) {
    testing_support::TestWorld world(STEP);
    auto card = Make("Card", CardController(FlipClip(0.5f)));
    world.Step(1);
    AnimationSystem* system = AnimationSystem::Current();
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(system->AnyRunning());
    card.Anim->SetBool("Active", true);
    EXPECT_TRUE(system->AnyRunning()) << "a transition is ready to fire";
    world.Step(2);
    EXPECT_FALSE(system->AnyRunning()) << "the flip has ended and nothing can change it";
    // The stamp must stand still from here on: an animator at rest writes nothing into the scene,
    // not even the same pose again.
    const uint64_t stamp = world.GetScene().ChangeStamp();
    world.Step(4);
    EXPECT_EQ(world.GetScene().ChangeStamp(), stamp);
}

// An animator at rest keeps what it found in its transitions only while nothing they read changes.
TEST(Animator, AnAnimatorAtRestSeesTransitionsAndStatesChangedUnderIt) {
    testing_support::TestWorld world(STEP);
    auto controller = CardController(FlipClip(0.5f));
    auto card = Make("Card", controller);
    world.Step(4);
    AnimationSystem* system = AnimationSystem::Current();
    ASSERT_NE(system, nullptr);
    ASSERT_FALSE(system->AnyRunning());

    // A transition added to the shared controller whose condition already holds.
    controller->AddTransition({"Idle", "Flip", {AnimatorCondition::IfNot("Active")}});
    EXPECT_TRUE(system->AnyRunning());
    world.Step(1);
    EXPECT_TRUE(card.Anim->GetCurrentAnimatorStateInfo(0).IsName("Flip"));

    // Held in Flip by "Active" until its clip has ended, then moved into Idle by hand, where
    // "Active" is a way straight back.
    card.Anim->SetBool("Active", true);
    world.Step(4);
    ASSERT_FALSE(system->AnyRunning());
    ASSERT_TRUE(card.Anim->Play("Idle"));
    EXPECT_TRUE(system->AnyRunning());
    world.Step(1);
    EXPECT_TRUE(card.Anim->GetCurrentAnimatorStateInfo(0).IsName("Flip"));
}

TEST(AnimatorController, RefusesTransitionsThatCannotWork) {
    // The world is here for its log, in which the refusals are counted.
    testing_support::TestWorld world(STEP);
    AnimatorController c("Bad");
    c.AddBool("b");
    c.AddTrigger("t");
    c.AddState("A");
    EXPECT_FALSE(c.AddState("A"));
    EXPECT_FALSE(c.AddTransition({"A", "Nowhere", {AnimatorCondition::If("b")}}));
    EXPECT_FALSE(c.AddTransition({"Nowhere", "A", {AnimatorCondition::If("b")}}));
    EXPECT_FALSE(c.AddTransition({"A", "A", {AnimatorCondition::If("unknown")}}));
    EXPECT_FALSE(c.AddTransition({"A", "A", {AnimatorCondition::IfNot("t")}}));
    EXPECT_FALSE(c.AddTransition({"A", "A"})) << "would fire on every step";
    EXPECT_TRUE(c.AddTransition({"A", "A", {AnimatorCondition::If("b")}}));
    // One line for each of the six refusals above; the accepted transition adds none.
    EXPECT_EQ(world.Log().Lines().size(), 6u);
}

}  // namespace
