// The forge's reels on the panel kit's manual clock: when each reel may stop once the server's
// symbols arrive, the stop on the result row, the single callback once every reel stops, a target lost
// to the spin's start, and reels that cannot show their target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commerce/panels/SlotMachine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "support/ui/PanelKit.h"

namespace {

constexpr double kFrameTime = 0.01;
const std::vector<int32_t> kStrip = {1, 2, 3, 4, 5, 6};

class SlotMachineTest : public ::testing::Test {
protected:
    SlotMachineTest() {
        // A reel's first cell is drawn at random when it is given no start: fixed here, so that
        // the cases reach the same positions on every run.
        engine::Random::InitState(20261230);
        engine::GameObject* go = engine::GameObject::Create("SlotMachine");
        go->transform()->SetParent(kit.Find("UIRoot/UIpanel")->transform(), false);
        engine::UINode node(go);
        SlotMachineNode::Build(node);
        machine = node.Add<SlotMachineNode>();
        machine->InitSlot({kStrip, kStrip, kStrip});
    }

    // Steps until the reels stop (or `limit` seconds), noting each reel's spun time at its stop.
    std::vector<float> RunUntilStopped(double limit = 20) {
        std::vector<float> stoppedAt(machine->SlotMachineNodes.size(), -1);
        for (double t = 0; t < limit && machine->IsSpinning(); t += kFrameTime) {
            kit.Step(1, kFrameTime);
            for (size_t i = 0; i < stoppedAt.size(); ++i)
                if (stoppedAt[i] < 0 && !machine->SlotMachineNodes[i]->IsSpinning())
                    stoppedAt[i] = machine->SlotMachineNodes[i]->SpinedTime();
        }
        return stoppedAt;
    }

    testsupport::PanelKit kit;
    SlotMachineNode* machine = nullptr;
};

TEST_F(SlotMachineTest, ReelsStopOnTheServedSymbolsAfterTheirStopTimes) {
    // One pass of the six-symbol strip: six cell changes of 226 units at 3000 units per second.
    const float pass = 6 * 0.08f + 0.02f;
    struct Case {
        double replyAfter;
        std::vector<float> from;
    };
    for (const Case& c : {Case{1, {3, 3.5f, 4}}, Case{5, {5, 5.5f, 6}}}) {
        SCOPED_TRACE(c.replyAfter);
        machine->Spin();
        kit.StepSeconds(c.replyAfter, kFrameTime);
        int calls = 0;
        machine->StopSpin({2, 4, 6}, [&] {
            ++calls;
            EXPECT_FALSE(machine->IsSpinning());  // the last reel's stop comes after the others
        });
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(machine->SlotMachineNodes[i]->StopTime(), c.from[i], 0.02f);
        const std::vector<float> stoppedAt = RunUntilStopped();
        EXPECT_EQ(calls, 1);
        const std::vector<int32_t> want = {2, 4, 6};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_GT(stoppedAt[i], c.from[i]);
            EXPECT_LT(stoppedAt[i], c.from[i] + pass);
            EXPECT_EQ(machine->SlotMachineNodes[i]->ResultSymbol(), want[i]);
        }
        kit.StepSeconds(1, kFrameTime);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(SlotMachineTest, StartPositionPutsTheValueInTheResultRow) {
    SlotMachineOneNode* reel = machine->SlotMachineNodes.front();
    const std::vector<int32_t> strip = {9, 7, 3, 3, 4, 5, 8, 2};
    reel->Init(strip, 226, 452, -3000, 7);  // 7 at position 1: the first cell shows position 7
    EXPECT_EQ(reel->GetStartIndex(7), 7);
    EXPECT_EQ(reel->SlotList.front().Index, 7);
    EXPECT_EQ(reel->ResultSymbol(), 7);
    EXPECT_EQ(reel->GetStartIndex(3), 1);   // the last 3 is at position 3
    EXPECT_EQ(reel->GetStartIndex(42), 6);  // none: position 0
    // Laid out from the top cell down, each showing its strip symbol.
    float y = 452;
    for (const SlotMachineOneNode::CellData& cell : reel->SlotList) {
        EXPECT_FLOAT_EQ(cell.SlotTr->localPosition().y, y);
        EXPECT_EQ(cell.RollImage->spriteName(), "roll" + std::to_string(strip[static_cast<size_t>(cell.Index)]));
        y -= 226;
    }
}

TEST_F(SlotMachineTest, TargetBeforeTheSpinIsLost) {
    SlotMachineOneNode* reel = machine->SlotMachineNodes.front();
    reel->StopSpin(3, 0, [] {});
    reel->Spin();
    EXPECT_EQ(reel->SpinValue(), -1);
    kit.StepSeconds(5, kFrameTime);
    EXPECT_TRUE(reel->IsSpinning());
}

TEST_F(SlotMachineTest, ReelsThatCannotShowTheirTargetStopAfterOnePass) {
    // Reel 2's strip lacks 6; reel 3 has no strip at all; the callback still comes.
    machine->InitSlot({kStrip, {1, 2, 3}, {}});
    machine->Spin();
    kit.StepSeconds(1, kFrameTime);
    int calls = 0;
    machine->StopSpin({6, 6, 6}, [&] { ++calls; });
    const std::vector<float> stoppedAt = RunUntilStopped();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(machine->SlotMachineNodes[0]->ResultSymbol(), 6);
    EXPECT_GT(stoppedAt[1], 3.5f);
    EXPECT_LT(stoppedAt[1], 3.5f + 3 * 0.08f + 0.02f);
    EXPECT_NE(machine->SlotMachineNodes[1]->ResultSymbol(), 6);
    EXPECT_GT(stoppedAt[2], 4.0f);
    EXPECT_LT(stoppedAt[2], 4.0f + 2 * kFrameTime);
}

TEST_F(SlotMachineTest, LongFramesCanStopALaterReelFirstAndTheCallbackWaitsForEveryReel) {
    // A reel moves one cell per frame, so with long frames the first reel may still be far from
    // its symbol when the last reel, stopping a second later, is already on its own.
    bool laterReelFirst = false;
    for (int32_t first = 1; first <= 6; ++first) {
        for (int32_t last = 1; last <= 6; ++last) {
            SCOPED_TRACE(std::to_string(first) + " " + std::to_string(last));
            machine->InitSlot({kStrip, kStrip, kStrip});
            machine->Spin();
            kit.StepSeconds(1, 0.5);
            int calls = 0;
            machine->StopSpin({first, 3, last}, [&] {
                ++calls;
                EXPECT_FALSE(machine->IsSpinning());
            });
            for (double t = 0; t < 30 && machine->IsSpinning(); t += 0.5) {
                kit.Step(1, 0.5);
                if (machine->SlotMachineNodes[0]->IsSpinning() && !machine->SlotMachineNodes[2]->IsSpinning())
                    laterReelFirst = true;
            }
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(machine->SlotMachineNodes[0]->ResultSymbol(), first);
            EXPECT_EQ(machine->SlotMachineNodes[2]->ResultSymbol(), last);
        }
    }
    EXPECT_TRUE(laterReelFirst) << "no case stopped the last reel before the first";
}

}  // namespace
