// Less motion asked for: a decorative clip's moving parts rest while its fades and events keep
// their times; other clips (a card's flip) play as they are.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Motion.h"
#include "engine/platform/MotionSetting.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"
#include "tests/unit/anim/AnimTestSupport.h"

using namespace engine;
using anim_test::EventCounter;

namespace {

constexpr double STEP = 0.25;

// A panel's pop: scale 0.5 -> 1 and alpha 0 -> 1 over one second, an event at its end.
std::shared_ptr<AnimationClip> PopClip(bool decorative, bool looping = false) {
    auto clip = std::make_shared<AnimationClip>("pop");
    clip->SetLegacy(true);
    clip->SetDecorative(decorative);
    clip->SetLooping(looping);
    clip->SetCurve("", property::LOCAL_SCALE_X, AnimationCurve::Linear(0, 0.5f, 1, 1));
    clip->SetCurve("", property::GROUP_ALPHA, AnimationCurve::Linear(0, 0, 1, 1));
    clip->AddEvent(1, "Shown");
    return clip;
}

struct Reduced {
    explicit Reduced(bool on) { Motion::SetReduced(on); }
    ~Reduced() { Motion::SetReduced(false); }
};

}  // namespace

TEST(ReducedMotion, ADecorativeClipRestsItsMotionButFadesAndKeepsItsEventTimes) {
    struct Case {
        bool Reduce, Decorative, Looping;
        float ScaleAtAQuarter;
    };
    // Reduced, a decorative clip holds the pose it rests in (a loop: its first), others move.
    const Case cases[] = {
        {false, true, false, 0.625f},
        {true, false, false, 0.625f},
        {true, true, false, 1.0f},
        {true, true, true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reduce " << c.Reduce << " decorative " << c.Decorative
                                        << " looping " << c.Looping);
        testing_support::TestWorld world(STEP);
        Reduced reduced(c.Reduce);
        GameObject* panel = GameObject::Create("Panel");
        auto* group = panel->AddComponent<CanvasGroup>();
        auto* events = panel->AddComponent<EventCounter>(std::vector<std::string>{"Shown"});
        auto* animation = panel->AddComponent<Animation>();
        animation->AddClip(PopClip(c.Decorative, c.Looping), "pop");
        ASSERT_TRUE(animation->Play("pop"));
        world.Step(1);  // a quarter second in
        EXPECT_FLOAT_EQ(panel->GetTransform()->LocalScale().x, c.ScaleAtAQuarter);
        EXPECT_FLOAT_EQ(group->GetAlpha(), 0.25f);  // the fade plays in every case
        EXPECT_EQ(events->Calls["Shown"], 0);
        world.Step(3);
        EXPECT_EQ(events->Calls["Shown"], 1) << "the event comes at the same time";
    }
}

TEST(ReducedMotion, GtkSettingsSayWhetherAnimationsAreOn) {
    struct Case {
        const char* Text;
        std::optional<bool> Animations;
    };
    const Case cases[] = {
        {"[Settings]\ngtk-enable-animations=false\n", false},
        {"[Settings]\n gtk-enable-animations = 0\r\n", false},
        {"[Settings]\ngtk-enable-animations=true\n", true},
        {"[Settings]\ngtk-theme-name=Adwaita\n", std::nullopt},
        {"", std::nullopt},
        {"gtk-enable-animations=false\ngtk-enable-animations=true", true},  // the last one counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(MotionSetting::AnimationsInGtkSettings(c.Text), c.Animations) << c.Text;
}
