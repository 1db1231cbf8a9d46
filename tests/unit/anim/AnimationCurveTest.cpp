/*
 * Checks how an animation curve turns a time into a value and how it stores its keys. A table of
 * named cases runs through one parameterised test, covering clamping, flat and sloped tangents,
 * steps, the helper builders and the empty curve. Two plain tests then cover key order and
 * replacement, and a straight line sampled along its whole length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

struct CurveCase {
    // Also becomes the test name suffix, so it must be unique in the table and hold only
    // characters GoogleTest accepts in names.
    const char* Name;
    AnimationCurve Curve;
    float Time;
    float Expected;
};

class CurveEvaluation : public testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluation, GivesTheExpectedValue) {
    EXPECT_NEAR(GetParam().Curve.Evaluate(GetParam().Time), GetParam().Expected, 1e-5f)
        << GetParam().Name;
}

const AnimationCurve FLAT({{0, 0}, {1, 10}});
const AnimationCurve THREE_KEYS({{1, 2}, {2, 6}, {4, -2}});
// Key fields are time, value, in tangent, out tangent. Both values are 0, so anything the curve
// gives between the keys comes from the out tangent of 4.
const AnimationCurve SLOPED({{0, 0, 0, 4}, {1, 0}});
const float INF = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Table, CurveEvaluation,
    testing::Values(
        // Clamped forever: the first value before the first key, the last after the last.
        CurveCase{"BeforeFirstKeyHoldsFirstValue", THREE_KEYS, -5, 2},
        CurveCase{"AtFirstKey", THREE_KEYS, 1, 2}, CurveCase{"AtMiddleKey", THREE_KEYS, 2, 6},
        CurveCase{"AtLastKey", THREE_KEYS, 4, -2},
        CurveCase{"AfterLastKeyHoldsLastValue", THREE_KEYS, 100, -2},
        // Flat tangents: smoothstep between the keys.
        CurveCase{"FlatHalfway", FLAT, 0.5f, 5},
        CurveCase{"FlatQuarter", FLAT, 0.25f, 10 * 0.15625f},
        CurveCase{"FlatThreeQuarters", FLAT, 0.75f, 10 * 0.84375f},
        CurveCase{"FlatSecondSegmentHalfway", THREE_KEYS, 3, 2},
        // Tangents bend the segment: h10 = s^3 - 2s^2 + s at s = 0.5 is 0.125.
        CurveCase{"OutTangentLiftsSegment", SLOPED, 0.5f, 0.125f * 4},
        CurveCase{"LinearHelperIsStraight", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1},
        CurveCase{"LinearHelperNearEnd", AnimationCurve::Linear(0, 0, 2, 4), 1.9f, 3.8f},
        CurveCase{"LinearHelperAfterEnd", AnimationCurve::Linear(0, 0, 2, 4), 3, 4},
        CurveCase{"ConstantHelper", AnimationCurve::Constant(0, 1, 7), 0.3f, 7},
        CurveCase{"EaseInOutHalfway", AnimationCurve::EaseInOut(1, 1, 3, 0), 2, 0.5f},
        CurveCase{"EaseInOutStartsSlowly", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.1f, 0.028f},
        // An infinite tangent makes a step: the value holds until the next key.
        CurveCase{"StepHoldsUntilNextKey", AnimationCurve({{0, 1, 0, INF}, {1, 0}}), 0.99f, 1},
        CurveCase{"StepTakesNextKeyAtIt", AnimationCurve({{0, 1, 0, INF}, {1, 0}}), 1, 0},
        CurveCase{"SingleKeyEverywhere", AnimationCurve({{0.5f, 3}}), -1, 3},
        CurveCase{"EmptyCurveIsZero", AnimationCurve(), 1, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(AnimationCurve, KeepsKeysSortedAndReplacesAKeyAtTheSameTime) {
    AnimationCurve curve({{2, 20}, {0, 0}});
    curve.AddKey({1, 10});
    // Same time as an existing key, so the count stays at three and the value 20 gives way to 30.
    curve.AddKey({2, 30});
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.Keys()[0].time, 0);
    EXPECT_EQ(curve.Keys()[1].time, 1);
    EXPECT_EQ(curve.Keys()[2].value, 30);
    EXPECT_EQ(curve.Duration(), 2);
    // Halfway between 10 and 30. Had the old key at time 2 survived, this would give 15.
    EXPECT_NEAR(curve.Evaluate(1.5f), 20, 1e-5f);
}

TEST(AnimationCurve, LinearTangentsFollowTheLineEverywhere) {
    // The slope is 8 / 4 = 2. The segment is four seconds long, so tangents not scaled by its
    // length would bend the line.
    const AnimationCurve line = AnimationCurve::Linear(1, -3, 5, 5);
    // 0.125 is exact in binary, so the loop lands on t = 5 and checks the last key too.
    for (float t = 1; t <= 5; t += 0.125f) {
        EXPECT_NEAR(line.Evaluate(t), -3 + 2 * (t - 1), 1e-4f) << "t = " << t;
    }
}

}  // namespace
