/*
 * Feeds clips and controllers written as JSON to the loaders and checks both what comes out and
 * what is logged. The input is text in the tests, files written to a temporary folder, or the
 * project's own animation assets, which are also played frame by frame. A clip with a fault is
 * refused whole, while a controller drops the faulty entry and keeps the rest, unless the fault
 * lies in a field of the controller itself. The tables drive parameterised tests that expect one
 * log line per fault, so a new kind of bad input is added as a row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The build has to define GP_SOURCE_DIR as a string. The tests below read the real asset files, so
// a change to the timing or the end pose in card.json or panel.json can fail them.
const fs::path ASSETS = fs::path(GP_SOURCE_DIR) / "assets" / "animations";

// Writes a file into the folder and returns its path.
fs::path Write(const testing_support::TempFolder& folder, const std::string& name,
               const std::string& text) {
    testing_support::TempFolder::WriteFile(folder / name, text);
    return folder / name;
}

TEST(ClipAsset, LoadsCurvesEventsAndFlagsFromJson) {
    testing_support::TestWorld world;
    // The curves show the three forms a key can take: a pair of time and value, an object with
    // named members, and four numbers that add the in and out tangents.
    auto clip = AnimationClip::LoadFromJson(nlohmann::json::parse(R"({
        "name": "intro", "loop": true, "legacy": true, "frameRate": 30,
        "curves": [
          {"path": "Ghost", "property": "anchoredPosition.y", "keys": [[0, 0], [1, 100]]},
          {"property": "localScale.x", "tangents": "linear",
           "keys": [{"time": 0, "value": 2}, {"time": 2, "value": 1}]},
          {"property": "color.a", "keys": [[0, 1, 0, -3], [0.5, 0, 0, 0]]}
        ],
        "events": [{"time": 1.5, "operation": "UnlockAnimation"}, {"time": 0.2, "operation": "SetupGhost"}]
    })"),
                                            "test");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "intro");
    EXPECT_TRUE(clip->IsLooping());
    EXPECT_TRUE(clip->IsLegacy());
    EXPECT_FLOAT_EQ(clip->FrameRate(), 30);
    // The length is the latest key time of all curves: 1, 2 and 0.5 s give 2.
    EXPECT_FLOAT_EQ(clip->Length(), 2);
    ASSERT_EQ(clip->Curves()->size(), 3u);
    const ClipCurve& scale = (*clip->Curves())[1];
    EXPECT_EQ(scale.property, AnimatedProperty::LocalScaleX);
    // The line falls from 2 to 1 over 2 s, which is 0.5 a second, so at 0.5 s it stands at 2 -
    // 0.25 = 1.75.
    EXPECT_FLOAT_EQ(scale.curve.Evaluate(0.5f), 1.75f);  // linear tangents: a straight line
    // The out tangent is the fourth number of the key [0, 1, 0, -3].
    EXPECT_FLOAT_EQ((*clip->Curves())[2].curve.Keys()[0].outTangent, -3);
    ASSERT_EQ(clip->Events().size(), 2u);
    // Loading sorts the events by time: the one at 0.2 s comes first although the JSON lists it
    // after the one at 1.5 s.
    EXPECT_EQ(clip->Events()[0].operation, "SetupGhost");
    EXPECT_EQ(clip->Events()[1].operation, "UnlockAnimation");
    EXPECT_TRUE(world.Log().Lines().empty());
}

// One clip that has to be refused. Name becomes the end of the test's name, so it must be unique
// within its table and hold only letters, digits or underscores.
struct BadClip {
    const char* Name;
    // Must be well-formed JSON, because the test parses it before the loader sees it; the fault
    // lies in the content.
    const char* Json;
    // A piece of text that the log line has to contain, not the whole line.
    const char* Reason;
};

// Two tables further down use this fixture, so a row in either goes through the same checks.
class BadClipAsset : public testing::TestWithParam<BadClip> {};

TEST_P(BadClipAsset, IsRefusedWithOneLogLineNamingWhere) {
    testing_support::TestWorld world;
    // The second argument is the name under which the log refers to the clip. The content comes
    // from the parsed JSON alone.
    EXPECT_EQ(AnimationClip::LoadFromJson(nlohmann::json::parse(GetParam().Json), "clips/bad.json"),
              nullptr);
    // A loader that went on after the first fault and complained again would fail here.
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_TRUE(world.Log().Contains("clips/bad.json")) << world.Log().All();
    EXPECT_TRUE(world.Log().Contains(GetParam().Reason)) << world.Log().All();
}

// Each row holds a single fault, so the one expected log line can be tied to it. A key written as
// a list has two numbers or four: [0, 1, 2] is refused for its count, ["0", 1] for its type. A
// curve with an empty list of keys is refused too, not taken as a curve that does nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, BadClipAsset,
    testing::Values(
        BadClip{"NotAnObject", "[1, 2]", "JSON object"},
        BadClip{"UnknownProperty", R"({"curves": [{"property": "size", "keys": [[0, 1]]}]})",
                "unknown property 'size'"},
        BadClip{"KeyOfThreeNumbers", R"({"curves": [{"property": "alpha", "keys": [[0, 1, 2]]}]})",
                "a key is"},
        BadClip{"TextForANumber", R"({"curves": [{"property": "alpha", "keys": [["0", 1]]}]})",
                "not a number"},
        BadClip{"NoKeys", R"({"curves": [{"property": "alpha", "keys": []}]})", "no keys"},
        BadClip{"BadTangentKind",
                R"({"curves": [{"property": "alpha", "tangents": "wavy", "keys": [[0, 1]]}]})",
                "'wavy'"},
        BadClip{"EventWithoutOperation", R"({"events": [{"time": 1}]})", "operation"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ControllerAsset, TheShippedCardControllerFlipsACard) {
    // Four frames of 0.04 s make up the 0.16 s flip, so a frame falls on its middle, where the
    // scale is 0.
    testing_support::TestWorld world(0.04);
    auto controller = AnimatorController::LoadFromFile(ASSETS / "card.json");
    ASSERT_NE(controller, nullptr) << world.Log().All();
    EXPECT_TRUE(world.Log().Lines().empty()) << world.Log().All();
    GameObject* card = GameObject::CreateWith<RectTransform>("Card");
    auto* animator = card->AddComponent<Animator>();
    animator->SetController(controller);
    animator->SetBool("Active", true);
    world.Step(2);  // 0.08 s: halfway through the 0.16 s flip
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Flip"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 0.16f);
    // 0.04 has no exact binary form and the frames are added up, so the scale may miss 0 by a
    // little.
    EXPECT_NEAR(card->GetTransform()->LocalScale().x, 0, 1e-5);
    world.Step(2);
    EXPECT_NEAR(card->GetTransform()->LocalScale().x, 1, 1e-5);
}

TEST(ControllerAsset, TheShippedPanelControllerShowsAndHides) {
    testing_support::TestWorld world(0.05);
    auto controller = AnimatorController::LoadFromFile(ASSETS / "panel.json");
    ASSERT_NE(controller, nullptr) << world.Log().All();
    EXPECT_TRUE(world.Log().Lines().empty()) << world.Log().All();
    GameObject* panel = GameObject::CreateWith<RectTransform>("Panel");
    // The fade is written to this group, and the alpha checks below read it from there.
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* animator = panel->AddComponent<Animator>();
    animator->SetController(controller);

    // Both ways in must have the same length and end pose. The second pass begins in the finished
    // pose of the first, so an alpha below 1 after one frame also shows that the entry starts
    // afresh.
    for (const char* trigger : {"firstShow", "show"}) {
        animator->SetTrigger(trigger);
        world.Step(1);
        EXPECT_GT(group->GetAlpha(), 0) << trigger;
        EXPECT_LT(group->GetAlpha(), 1) << trigger;
        int frames = 1;
        // The loop goes on at exactly 1 as well: frame 5 reaches 0.25 / 0.25 = 1 and frame 6 gives
        // 0.3 / 0.25 = 1.2, which ends it. The limit of 100 stops the test from hanging if the
        // time should stand still.
        while (animator->GetCurrentAnimatorStateInfo(0).normalizedTime <= 1 && frames < 100) {
            world.Step(1);
            ++frames;
        }
        EXPECT_EQ(frames, 6) << trigger;  // 0.25 s at 0.05 s a frame, then one past the end
        EXPECT_FLOAT_EQ(group->GetAlpha(), 1);
        EXPECT_FLOAT_EQ(panel->GetTransform()->LocalScale().x, 1);
    }
    animator->SetTrigger("hide");
    // Four frames are 0.2 s, enough to reach the end pose. The panel vanishes by its alpha; its
    // height only shrinks to 0.92.
    world.Step(4);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hide"));
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0);
    EXPECT_FLOAT_EQ(panel->GetTransform()->LocalScale().y, 0.92f);
}

TEST(ControllerAsset, SkipsBadPartsAndKeepsTheRest) {
    testing_support::TestWorld world;
    testing_support::TempFolder folder;
    // The clip files must exist before the controller is loaded, since loading it reads them.
    // "wobble" in a state stands for wobble.json in the controller's own folder.
    Write(folder, "wobble.json",
          R"({"curves": [{"property": "localScale.x", "keys": [[0, 1], [1, 2]]}]})");
    Write(folder, "broken.json", "{ not json");
    // Some faults here lead to others. Broken is dropped because its clip does not parse, so the
    // transition to it has no target. Parameter "x" is dropped for its type, so the condition that
    // reads it names nothing. Both transitions are then refused with log lines of their own.
    const fs::path file = Write(folder, "door.json", R"({
        "parameters": [{"name": "open", "type": "trigger"}, {"name": "x", "type": "float"}],
        "states": [
          {"name": "Closed", "clip": "wobble"},
          {"name": "Open", "clip": "wobble", "speed": 2},
          {"name": "Broken", "clip": "broken"},
          {"name": "Sneaky", "clip": "../wobble"},
          {"name": "Inline", "clip": {"curves": [{"property": "alpha", "keys": [[0, 0]]}]}}
        ],
        "defaultState": "Open",
        "transitions": [
          {"from": "Closed", "to": "Open", "conditions": [{"parameter": "open"}]},
          {"from": "Closed", "to": "Broken", "conditions": [{"parameter": "open"}]},
          {"from": "Any", "to": "Closed", "conditions": [{"parameter": "x"}]}
        ]
    })");
    auto controller = AnimatorController::LoadFromFile(file);
    ASSERT_NE(controller, nullptr);
    // The JSON gives no name, so the controller takes that of its file without the extension.
    EXPECT_EQ(controller->Name(), "door");
    ASSERT_EQ(controller->States().size(), 3u);  // Closed, Open, Inline
    // States that name the same clip file share one clip object, so a change made through one
    // state shows in the other.
    EXPECT_EQ(controller->States()[0].clip, controller->States()[1].clip) << "loaded once";
    EXPECT_FLOAT_EQ(controller->States()[1].speed, 2);
    // The default is kept as an index into the loaded states, and Open is number 1.
    EXPECT_EQ(controller->DefaultState(), 1);
    EXPECT_EQ(controller->Parameters().size(), 1u);
    // Two transitions were written from Closed, and only the one to Open is left.
    EXPECT_EQ(controller->TransitionsFrom(0).size(), 1u);
    EXPECT_TRUE(world.Log().Contains("unknown type 'float'"));
    EXPECT_TRUE(world.Log().Contains("broken.json: not valid JSON"));
    EXPECT_TRUE(world.Log().Contains("'../wobble'"));
    EXPECT_TRUE(world.Log().Contains("no state 'Broken'"));
    EXPECT_TRUE(world.Log().Contains("no parameter 'x'"));
}

TEST(ControllerAsset, AMissingOrUnreadableFileGivesNullAndOneLine) {
    testing_support::TestWorld world;
    testing_support::TempFolder folder;
    // This file is well-formed JSON, but holds a list where an object is needed.
    EXPECT_EQ(AnimatorController::LoadFromFile(Write(folder, "x.json", "[]")), nullptr);
    EXPECT_EQ(AnimatorController::LoadFromFile(ASSETS / "no-such-controller.json"), nullptr);
    EXPECT_EQ(AnimationClip::LoadFromFile(ASSETS / "no-such-clip.json"), nullptr);
    // Three failed loads leave three lines, so no failure is logged twice or passes in silence.
    EXPECT_EQ(world.Log().Lines().size(), 3u) << world.Log().All();
    EXPECT_TRUE(world.Log().Contains("no-such-controller.json"));
    EXPECT_TRUE(world.Log().Contains("no-such-clip.json"));
}

// A field of the wrong type never escapes the loader: the controller is refused, or only the
// entry holding the field is skipped, with one log line naming the field either way.
struct WrongType {
    const char* Name;
    const char* Fields;  // members added to a controller with one good state
    bool Loads;          // whether the rest of the controller is still used
    const char* Reason;
};

class ControllerFieldOfTheWrongType : public testing::TestWithParam<WrongType> {};

TEST_P(ControllerFieldOfTheWrongType, IsOneLogLineAndNeverAnException) {
    testing_support::TestWorld world;
    const WrongType& c = GetParam();
    // The fields are pasted in after "states". A row that brings its own "states" makes that key
    // appear twice and counts on the parser keeping the later list, which is why such rows repeat
    // Idle as the good state.
    const std::string text = std::string(R"({"states": [{"name": "Idle"}], )") + c.Fields + "}";
    std::shared_ptr<AnimatorController> controller;
    // Parsing happens inside the check too, so a row that is not well-formed JSON also fails here.
    EXPECT_NO_THROW(controller = AnimatorController::LoadFromJson(nlohmann::json::parse(text), {},
                                                                  "animations/door.json"));
    EXPECT_EQ(controller != nullptr, c.Loads);
    // Idle alone must be left: a second state with a bad field is dropped whole, not kept with a
    // default in place of the field.
    if (controller) {
        EXPECT_EQ(controller->States().size(), 1u);
        EXPECT_EQ(controller->States()[0].name, "Idle");
    }
    ASSERT_EQ(world.Log().Lines().size(), 1u) << world.Log().All();
    EXPECT_TRUE(world.Log().Contains("animations/door.json")) << world.Log().All();
    EXPECT_TRUE(world.Log().Contains(c.Reason)) << world.Log().All();
}

// Only "name" and "defaultState" of the controller itself make it unusable; a fault in a
// parameter, a state or a transition costs just that entry. 1e300 fits a double but not a float,
// which ends near 3.4e38, so it is reported as out of range. An empty {} for "conditions" is a
// fault as well and does not pass for an empty list.
INSTANTIATE_TEST_SUITE_P(
    Table, ControllerFieldOfTheWrongType,
    testing::Values(
        WrongType{"NameIsANumber", R"("name": 5)", false, "'name' is not a text"},
        WrongType{"DefaultStateIsAList", R"("defaultState": ["Idle"])", false,
                  "'defaultState' is not a text"},
        WrongType{"ParameterNameIsNull", R"("parameters": [{"name": null}])", true,
                  "'name' is not a text"},
        WrongType{"ParameterDefaultIsText", R"("parameters": [{"name": "open", "default": "yes"}])",
                  true, "'default' is not true or false"},
        WrongType{"ParameterIsANumber", R"("parameters": [7])", true, "not an object"},
        WrongType{"StateSpeedIsText",
                  R"("states": [{"name": "Idle"}, {"name": "Run", "speed": "fast"}])", true,
                  "'speed' is not a number"},
        WrongType{"StateSpeedBeyondAFloat",
                  R"("states": [{"name": "Idle"}, {"name": "Run", "speed": 1e300}])", true,
                  "'speed' is out of range"},
        WrongType{"StateClipIsANumber",
                  R"("states": [{"name": "Idle"}, {"name": "Run", "clip": 3}])", true,
                  "'clip' is not a text"},
        WrongType{"TransitionTargetIsANumber", R"("transitions": [{"from": "Idle", "to": 1}])",
                  true, "'to' is not a text"},
        WrongType{"ConditionsAreAnObject",
                  R"("transitions": [{"from": "Idle", "to": "Idle", "conditions": {}}])", true,
                  "'conditions' is not a list"},
        WrongType{
            "ConditionEqualsIsANumber",
            R"("parameters": [{"name": "open"}], "transitions": [{"from": "Idle", "to": "Idle", "conditions": [{"parameter": "open", "equals": 1}]}])",
            true, "'equals' is not true or false"},
        WrongType{"ExitTimeIsText",
                  R"("transitions": [{"from": "Idle", "to": "Idle", "exitTime": "end"}])", true,
                  "'exitTime' is not a number"},
        WrongType{"CanTransitionToSelfIsText",
                  R"("transitions": [{"from": "Idle", "to": "Idle", "canTransitionToSelf": "no"}])",
                  true, "'canTransitionToSelf' is not true or false"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The same for the clips: a wrong type refuses the clip with one line.
INSTANTIATE_TEST_SUITE_P(
    WrongTypes, BadClipAsset,
    testing::Values(BadClip{"NameIsANumber", R"({"name": 1})", "'name' is not a text"},
                    BadClip{"LoopIsText", R"({"loop": "yes"})", "'loop' is not true or false"},
                    BadClip{"CurvesAreAnObject", R"({"curves": {}})", "'curves' is not a list"},
                    BadClip{"CurvePathIsANumber",
                            R"({"curves": [{"path": 2, "property": "alpha", "keys": [[0, 1]]}]})",
                            "'path' is not a text"},
                    BadClip{"KeyTimeBeyondAFloat",
                            R"({"curves": [{"property": "alpha", "keys": [[1e300, 1]]}]})",
                            "key time is out of range"},
                    BadClip{"EventOperationIsANumber",
                            R"({"events": [{"time": 1, "operation": 5}]})",
                            "'operation' is not a text"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
