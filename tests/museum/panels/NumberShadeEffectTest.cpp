// The counting number on the panel kit's manual clock: the steps a new target takes, one per
// interval of real time, and the jumps that report once or never.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "museum/panels/NumberShadeEffect.h"
#include "support/ui/PanelKit.h"

namespace {

using Mode = NumberShadeEffect::UpdateMode;

// Drives a NumberShadeEffect through a panel kit whose time moves on when a test steps it, and
// records what it reports. The constructor hooks OnValueChanged, so a reported number goes into
// values and its time into times under the same index. The tests set a start silently, empty the
// record, give a target and let CountOut run frames before comparing. That order matters, because
// whatever was recorded while setting the start would shift the expected steps.
class NumberShadeEffectTest : public ::testing::Test {
protected:
    NumberShadeEffectTest() {
        kit.LoadPanels();
        number = engine::GameObject::Create("Number")->AddComponent<NumberShadeEffect>();
        number->OnValueChanged = [this](int32_t v) {
            values.push_back(v);
            times.push_back(engine::Time::realtimeSinceStartup());
        };
    }
    // Frames of 50 ms until the target is reached (at most a minute).
    void CountOut() {
        // Gives up after 1200 frames, so a number that never arrives shows up as a failed
        // comparison in the caller and not as a hang.
        for (int32_t frame = 0; frame < 1200 && number->currValue_ != number->targetValue_; ++frame) kit.Step();
    }

    testsupport::PanelKit kit;
    NumberShadeEffect* number = nullptr;
    std::vector<int32_t> values;
    std::vector<double> times;
};

TEST_F(NumberShadeEffectTest, ANewTargetIsCountedInAboutLoopsStepsAnIntervalApart) {
    struct Case {
        int32_t from;
        int32_t to;
        size_t steps;
        int32_t unit;
    };
    // The expected units fit the difference divided by 20 and truncated, but at least 1: 39 gives
    // 1, 40 gives 2, 1010 gives 50.
    for (const Case& c :
         {Case{0, 39, 39, 1}, Case{0, 40, 20, 2}, Case{0, 1010, 21, 50}, Case{100, 0, 20, -5}, Case{5, 6, 1, 1}}) {
        number->SetValue(c.from, Mode::Silent);
        values.clear();
        times.clear();
        number->SetValue(c.to);
        // Value() already gives the target here, before a single frame has run; currValue_ is what
        // counts up to it.
        EXPECT_EQ(number->Value(), c.to);
        CountOut();
        ASSERT_EQ(values.size(), c.steps) << c.from << " to " << c.to;
        // Leaves out the last step, which may be shorter: from 0 to 1010, twenty steps of 50 reach
        // 1000 and the 21st adds 10.
        for (size_t i = 0; i + 1 < values.size(); ++i)
            EXPECT_EQ(values[i], c.from + c.unit * static_cast<int32_t>(i + 1)) << c.to << " step " << i;
        EXPECT_EQ(values.back(), c.to) << "the last step stops at the target";
        for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 0.2 - 1e-6) << c.to << " " << i;
    }
}

TEST_F(NumberShadeEffectTest, JumpsReportOnceOrNeverAndNothingCountsWithoutAHandler) {
    number->SetValue(70, Mode::Direct);
    EXPECT_EQ(values, std::vector<int32_t>{70});
    number->SetValue(90, Mode::Silent);
    kit.StepSeconds(1);
    EXPECT_EQ(values, std::vector<int32_t>{70});
    EXPECT_EQ(number->currValue_, 90);

    number->OnValueChanged = nullptr;
    number->SetValue(200);
    kit.StepSeconds(2);
    EXPECT_EQ(number->currValue_, 90) << "no handler: no counting";
    number->SetValue(300, Mode::Direct);
    EXPECT_EQ(number->currValue_, 300);
}

TEST_F(NumberShadeEffectTest, LoopsBelowOneCountAsOneAndTheWidestDifferenceTakesOneStep) {
    struct Case {
        int32_t loops;
        int32_t from;
        int32_t to;
    };
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The last two differences are 4294967295 either way, which does not fit in 32 bits.
    for (const Case& c : {Case{0, 0, 7}, Case{-3, 9, -9}, Case{1, kMin, kMax}, Case{1, kMax, kMin}}) {
        number->Loops = c.loops;
        number->SetValue(c.from, Mode::Silent);
        values.clear();
        number->SetValue(c.to);
        CountOut();
        EXPECT_EQ(values, std::vector<int32_t>{c.to}) << c.loops << ": " << c.from << " to " << c.to;
    }
    // Half of 4294967295 is 2147483647, so the lowest value goes to -1, then to 2147483646, and a
    // third step covers the 1 left over.
    number->Loops = 2;
    number->SetValue(kMin, Mode::Silent);
    values.clear();
    number->SetValue(kMax);
    CountOut();
    EXPECT_EQ(values, (std::vector<int32_t>{-1, kMax - 1, kMax})) << "half the 33-bit difference, truncated";
}

}  // namespace
