/*
 * Checks that the curves of a clip played by an Animation component reach the right property of
 * the right object. Each test builds a panel with an icon, gives the panel a clip whose curves
 * name their target by path, steps the world in quarter seconds and reads the objects back. One
 * table runs the same check over many properties. The separate tests cover what a curve must leave
 * alone, switching an object on and off, missing targets and an object destroyed during play.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A UI object "Panel" with a child "Panel/Icon" carrying a graphic and a canvas group.
struct Rig {
    GameObject* Panel;
    GameObject* Icon;
    Animation* Anim;
    // The cast is not checked at run time; it holds because MakeRig creates Icon with a
    // RectTransform.
    RectTransform* IconRect() const { return static_cast<RectTransform*>(Icon->GetTransform()); }
};

Rig MakeRig() {
    GameObject* panel = GameObject::CreateWith<RectTransform>("Panel");
    GameObject* icon = GameObject::CreateWith<RectTransform>("Icon", panel->GetTransform());
    // The four channels have different values, so a write to the wrong one shows up as a changed
    // number.
    icon->AddComponent<Graphic>()->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    icon->AddComponent<CanvasGroup>();
    // The component sits on the panel and paths start from there, so the clips reach the child as
    // plain "Icon".
    return {panel, icon, panel->AddComponent<Animation>()};
}

struct PropertyCase {
    const char* Name;
    // A view owns no text, so what it points to must live as long as the table.
    std::string_view Property;
    // Has to differ from the value the rig starts with, or the check would pass with nothing
    // written.
    float Value;
    std::function<float(const Rig&)> Read;
};

class AnimatedProperties : public testing::TestWithParam<PropertyCase> {};

TEST_P(AnimatedProperties, ClipWritesThePropertyOfTheObjectAtItsPath) {
    testing_support::TestWorld world(0.25);
    Rig rig = MakeRig();
    auto clip = std::make_shared<AnimationClip>("probe");
    clip->SetLegacy(true);
    // The curve is flat from 0 to 1 s, so the frame that ends at 0.25 s must give the value
    // itself.
    ASSERT_TRUE(clip->SetCurve("Icon", GetParam().Property,
                               AnimationCurve::Constant(0, 1, GetParam().Value)));
    rig.Anim->AddClip(clip, "probe");
    ASSERT_TRUE(rig.Anim->Play("probe"));
    world.Step(1);
    EXPECT_FLOAT_EQ(GetParam().Read(rig), GetParam().Value);
    EXPECT_FALSE(world.Log().Contains("cannot animate")) << world.Log().All();
}

Color IconColor(const Rig& r) { return r.Icon->GetComponent<Graphic>()->GetColor(); }

// Alpha and ColorA both read the graphic's alpha channel, while GroupAlpha goes to the
// CanvasGroup. The active flag is a bool, so its reader turns it into 1 or 0 to compare it with
// the curve's value.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatedProperties,
    testing::Values(
        PropertyCase{"AnchoredX", property::ANCHORED_POSITION_X, -15,
                     [](const Rig& r) { return r.IconRect()->AnchoredPosition().x; }},
        PropertyCase{"AnchoredY", property::ANCHORED_POSITION_Y, 155,
                     [](const Rig& r) { return r.IconRect()->AnchoredPosition().y; }},
        PropertyCase{"LocalPositionX", property::LOCAL_POSITION_X, 7,
                     [](const Rig& r) { return r.Icon->GetTransform()->LocalPosition().x; }},
        PropertyCase{"ScaleX", property::LOCAL_SCALE_X, 0.85f,
                     [](const Rig& r) { return r.Icon->GetTransform()->LocalScale().x; }},
        PropertyCase{"ScaleY", property::LOCAL_SCALE_Y, 1.7f,
                     [](const Rig& r) { return r.Icon->GetTransform()->LocalScale().y; }},
        PropertyCase{"ScaleZ", property::LOCAL_SCALE_Z, 0.5f,
                     [](const Rig& r) { return r.Icon->GetTransform()->LocalScale().z; }},
        PropertyCase{"EulerZ", property::LOCAL_EULER_Z, 30,
                     [](const Rig& r) { return r.Icon->GetTransform()->LocalEulerAngles().z; }},
        PropertyCase{"ColorR", property::COLOR_R, 0.9f,
                     [](const Rig& r) { return IconColor(r).r; }},
        PropertyCase{"ColorG", property::COLOR_G, 0.8f,
                     [](const Rig& r) { return IconColor(r).g; }},
        PropertyCase{"ColorB", property::COLOR_B, 0.7f,
                     [](const Rig& r) { return IconColor(r).b; }},
        PropertyCase{"ColorA", property::COLOR_A, 0.6f,
                     [](const Rig& r) { return IconColor(r).a; }},
        PropertyCase{"Alpha", property::ALPHA, 0.25f, [](const Rig& r) { return IconColor(r).a; }},
        PropertyCase{"GroupAlpha", property::GROUP_ALPHA, 0.5f,
                     [](const Rig& r) { return r.Icon->GetComponent<CanvasGroup>()->GetAlpha(); }},
        PropertyCase{"ActiveOff", property::ACTIVE, 0,
                     [](const Rig& r) { return r.Icon->ActiveSelf() ? 1.0f : 0.0f; }}),
    [](const auto& info) { return std::string(info.param.Name); });

// This plain test shares its suite name with the parameterised one. They do not clash, because the
// latter is registered with the prefix "Table/".
TEST(AnimatedProperties, ColourChannelsLeaveTheOtherChannelsAlone) {
    testing_support::TestWorld world(0.25);
    Rig rig = MakeRig();
    auto clip = std::make_shared<AnimationClip>("fade");
    clip->SetLegacy(true);
    clip->SetCurve("Icon", property::ALPHA, AnimationCurve::Linear(0, 1, 1, 0));
    rig.Anim->AddClip(clip, "fade");
    rig.Anim->Play("fade");
    // Halfway through the 1 s fade from 1 to 0 the alpha is 0.5. Red, green and blue must still be
    // what MakeRig set.
    world.Step(2);
    EXPECT_EQ(IconColor(rig), Color(0.1f, 0.2f, 0.3f, 0.5f));
}

TEST(AnimatedProperties, ActiveSwitchesTheObjectOnAboveOneHalf) {
    testing_support::TestWorld world(0.25);
    Rig rig = MakeRig();
    // Icon starts switched off, so its path has to be found while it is inactive. The component is
    // on the panel, which stays active and keeps playing.
    rig.Icon->SetActive(false);
    auto clip = std::make_shared<AnimationClip>("blink");
    clip->SetLegacy(true);
    // Steps: 0.4 until 0.5 s, 0.6 until 1.5 s, then 0.4 again.
    const float INF = std::numeric_limits<float>::infinity();
    // Each key holds time, value, in tangent and out tangent. An infinite tangent makes the curve
    // hold its value and jump at the next key, so no frame sees anything between 0.4 and 0.6.
    clip->SetCurve(
        "Icon", property::ACTIVE,
        AnimationCurve({{0, 0.4f, 0, INF}, {0.5f, 0.6f, INF, INF}, {1.5f, 0.4f, INF, 0}}));
    rig.Anim->AddClip(clip, "blink");
    rig.Anim->Play("blink");
    std::vector<bool> seen;
    for (int i = 0; i < 7; ++i) {
        world.Step(1);
        // A key's value counts from its own time: the icon is on at exactly 0.5 s and off at
        // exactly 1.5 s. At 1.75 s, past the last key, it stays off.
        seen.push_back(rig.Icon->ActiveSelf());
    }
    // Frames end at 0.25, 0.5, ... 1.75 s.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, true, true, false, false}));
}

TEST(AnimatedProperties, AMissingTargetIsReportedOnceAndTheOtherCurvesStillPlay) {
    testing_support::TestWorld world(0.25);
    Rig rig = MakeRig();
    auto clip = std::make_shared<AnimationClip>("mixed");
    clip->SetLegacy(true);
    clip->SetCurve("Nowhere", property::LOCAL_SCALE_X, AnimationCurve::Constant(0, 1, 2));
    clip->SetCurve("", property::COLOR_R, AnimationCurve::Constant(0, 1, 0));  // no Graphic
    clip->SetCurve("", property::LOCAL_SCALE_Y, AnimationCurve::Linear(0, 0, 1, 1));
    // Looping carries the six frames, 1.5 s, into a second pass. The missing targets come up again
    // but are logged once, and the panel's scale stands at 0.5.
    clip->SetLooping(true);
    rig.Anim->AddClip(clip, "mixed");
    rig.Anim->Play("mixed");
    world.Step(6);
    EXPECT_EQ(world.Log().Count("no object 'Nowhere'"), 1);
    EXPECT_EQ(world.Log().Count("no Graphic on 'Panel'"), 1);
    EXPECT_FLOAT_EQ(rig.Panel->GetTransform()->LocalScale().y, 0.5f);
    // A property name is checked when the curve is set, before any object is involved.
    EXPECT_FALSE(clip->SetCurve("", "m_Colour.q", AnimationCurve::Constant(0, 1, 0)));
    EXPECT_TRUE(world.Log().Contains("unknown property 'm_Colour.q'"));
}

TEST(AnimatedProperties, AnObjectDestroyedWhilePlayingIsSkipped) {
    testing_support::TestWorld world(0.25);
    Rig rig = MakeRig();
    auto clip = std::make_shared<AnimationClip>("pulse");
    clip->SetLegacy(true);
    clip->SetLooping(true);
    clip->SetCurve("Icon", property::LOCAL_SCALE_X, AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("", property::LOCAL_SCALE_Y, AnimationCurve::Linear(0, 0, 1, 1));
    rig.Anim->AddClip(clip, "pulse");
    rig.Anim->Play("pulse");
    world.Step(1);
    // rig.Icon must not be used after this. The clip loses one target and plays on for the other:
    // three frames in all bring the panel to 0.75.
    Destroy(rig.Icon);
    world.Step(2);
    EXPECT_FLOAT_EQ(rig.Panel->GetTransform()->LocalScale().y, 0.75f);
}

}  // namespace
