#include "battle/sim/core/BattleTimer.h"

#include <any>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/sim/core/BlockPool.h"

namespace {

// Runs Update until the wheel's tick is `tick`.
void RunTo(BattleTimer& timer, uint32_t tick) {
    while (timer.Index() < tick) timer.Update();
}

// The tick at which a timer scheduled at `at` with `time` fires, or 0 when it did not fire by `until`.
uint32_t FiringTick(uint32_t at, uint32_t time, uint32_t until) {
    BattleTimer timer;
    RunTo(timer, at);
    uint32_t fired = 0;
    timer.AddTimer(time, [&] { fired = timer.Index(); });
    RunTo(timer, until);
    return fired;
}

}  // namespace

// The Update that fires a node leaves the wheel at the node's expiry tick.
TEST(BattleTimer, FiresOnItsTickAcrossNearSlotsLevelsAndCascades) {
    struct Case {
        const char* name;
        uint32_t at, time, fires;
    };
    const Case cases[] = {
        {"time 0 counts as 1", 0, 0, 1},
        {"near slot", 0, 5, 5},
        {"last tick of the first block", 0, 255, 255},
        {"level 0, cascades at 256", 0, 256, 256},
        {"level 0, later slot", 0, 300, 300},
        {"from inside a block into the next", 200, 100, 300},
        {"end of level 0", 0, 256 * 64 - 1, 256 * 64 - 1},
        {"level 1, cascades at 256*64", 0, 256 * 64, 256 * 64},
        {"level 1, beyond 256*64", 0, 256 * 64 + 300, 256 * 64 + 300},
        {"level 1 from a later block", 16000, 1000, 17000},
        {"level 2", 0, (1u << 20) + 3, (1u << 20) + 3},
        {"level 2 after level 1", 5, (1u << 20) + (1u << 14) + 77, (1u << 20) + (1u << 14) + 82},
        {"level 3", 0, (1u << 26) + 1, (1u << 26) + 1},
    };
    for (const Case& c : cases) EXPECT_EQ(FiringTick(c.at, c.time, c.fires + 2), c.fires) << c.name;
}

TEST(BattleTimer, NextFrameFromACallbackFiresOnTheNextFrame) {
    BattleTimer timer;
    std::vector<uint32_t> ticks;
    timer.AddTimer(3, [&] {
        ticks.push_back(timer.Index());
        timer.NextFrame([&] { ticks.push_back(timer.Index()); });
        // 256 from a callback must not land in the slot being fired.
        timer.AddTimer(256, [&] { ticks.push_back(timer.Index()); });
    });
    RunTo(timer, 600);
    EXPECT_EQ(ticks, (std::vector<uint32_t>{3, 4, 259}));
}

// Nodes due on one tick fire in scheduling order, whether placed directly or by cascade.
TEST(BattleTimer, SameTickFiresInSchedulingOrder) {
    struct Case {
        const char* name;
        std::vector<uint32_t> scheduledAt;  // each schedules a node due on `due`
        uint32_t due;
    };
    const Case cases[] = {
        {"all direct", {0, 0, 0}, 100},
        {"cascaded then direct", {0, 10, 257, 259}, 260},
        {"two cascades from level 1 then level 0 then direct",
         {0, 3, 16384 + 1, 16384 + 256 + 1, 16384 + 300},
         16384 + 400},
    };
    for (const Case& c : cases) {
        BattleTimer timer;
        std::vector<int> order;
        for (size_t i = 0; i < c.scheduledAt.size(); ++i) {
            RunTo(timer, c.scheduledAt[i]);
            const int n = static_cast<int>(i);
            timer.AddTimer(c.due - timer.Index(), [&order, &timer, n, due = c.due] {
                EXPECT_EQ(timer.Index(), due);
                order.push_back(n);
            });
        }
        RunTo(timer, c.due + 1);
        std::vector<int> expected;
        for (size_t i = 0; i < c.scheduledAt.size(); ++i) expected.push_back(static_cast<int>(i));
        EXPECT_EQ(order, expected) << c.name;
    }
}

TEST(BattleTimer, ArgumentsReachTheCallback) {
    BattleTimer timer;
    std::string seen;
    timer.AddTimer(
        2,
        [&](const TimerUserData& data) {
            seen = std::any_cast<std::string>(data.at(0)) + std::to_string(std::any_cast<int>(data.at(1)));
        },
        TimerUserData{std::string("wave"), 3});
    RunTo(timer, 2);
    EXPECT_EQ(seen, "wave3");
}

TEST(BattleTimer, CancelledNodesNeverRun) {
    BattleTimer timer;
    int runs = 0;
    auto count = [&] { ++runs; };
    auto nearNode = timer.AddTimer(5, count);
    auto levelNode = timer.AddTimer(300, count);  // dropped by the cascade at 256
    auto argsNode = timer.AddTimer(
        7, [&](const TimerUserData&) { ++runs; }, TimerUserData{1});
    auto kept = timer.AddTimer(300, count);
    BattleTimer::RemoveTimer(nearNode);
    BattleTimer::RemoveTimer(nearNode);  // twice is harmless
    BattleTimer::RemoveTimer(levelNode);
    BattleTimer::RemoveTimer(argsNode);
    BattleTimer::RemoveTimer(nullptr);
    EXPECT_FALSE(nearNode->Callback);
    EXPECT_FALSE(argsNode->UserData);
    RunTo(timer, 400);
    EXPECT_EQ(runs, 1);
    BattleTimer::RemoveTimer(kept);  // after firing: harmless
}

TEST(BattleTimer, CallbackMayCancelItselfAndOthersOfTheSameTick) {
    BattleTimer timer;
    std::vector<int> order;
    TimerNodePtr self, other;
    self = timer.AddTimer(4, [&] {
        order.push_back(1);
        BattleTimer::RemoveTimer(self);
        BattleTimer::RemoveTimer(other);
    });
    other = timer.AddTimer(4, [&] { order.push_back(2); });
    RunTo(timer, 10);
    EXPECT_EQ(order, std::vector<int>{1});
}

// The wheel holds a share of the callback while it runs: one that cancels its own node finishes
// with its captures intact, and a node that fired without being cancelled still reads as set.
TEST(BattleTimer, ARunningCallbackOutlivesItsCancelAndAFiredNodeKeepsIt) {
    BattleTimer timer;
    std::string seen;
    TimerNodePtr self;
    auto text = std::make_shared<std::string>("still here");
    self = timer.AddTimer(2, [&, text] {
        BattleTimer::RemoveTimer(self);
        seen = *text;
    });
    std::weak_ptr<std::string> captured = text;
    text.reset();
    auto fired = timer.AddTimer(2, [] {});
    RunTo(timer, 3);
    EXPECT_EQ(seen, "still here");
    EXPECT_TRUE(captured.expired()) << "the cancelled callback is freed once it returned";
    EXPECT_FALSE(self->Callback);
    EXPECT_TRUE(fired->Callback);
    EXPECT_EQ(fired->ExpireTick, 2u);
}

TEST(BattleTimer, NodeWithoutCallbackIsNotPlaced) {
    BattleTimer timer;
    int runs = 0;
    auto node = timer.AddTimer(3, OnTimeOut{});
    node->Callback = [&] { ++runs; };  // set too late: the node was never placed
    RunTo(timer, 10);
    EXPECT_EQ(runs, 0);
}

TEST(BattleTimer, TimeOutCountsWholeFrames) {
    struct Case {
        int64_t raw;
        uint32_t ticks;
    };
    const Case cases[] = {
        {0, 1},      // no time: next frame
        {1, 1},      // shorter than a frame
        {273, 1},    // one frame
        {2048, 7},   // 0.5 s
        {4096, 15},  // 1 s: 4096 * 4096 / 273 = 61455, floored
        {4096 * 10, 150},
    };
    for (const Case& c : cases) {
        BattleTimer timer;
        RunTo(timer, 3);
        EXPECT_EQ(timer.TimeOut(Fix64::FromRaw(c.raw), [] {})->ExpireTick, 3 + c.ticks) << c.raw;
        EXPECT_EQ(timer.TimeOut(Fix64::FromRaw(c.raw), [](const TimerUserData&) {}, {})->ExpireTick, 3 + c.ticks);
    }
}

// The wheel does not catch: the rest of the failing slot is lost, later slots still fire.
TEST(BattleTimer, ExceptionEndsTheSlotAndLeavesUpdate) {
    BattleTimer timer;
    std::vector<int> order;
    timer.AddTimer(2, [&] { order.push_back(1); });
    timer.AddTimer(2, [] { throw std::runtime_error("boom"); });
    timer.AddTimer(2, [&] { order.push_back(3); });
    timer.AddTimer(3, [&] { order.push_back(4); });
    timer.Update();
    EXPECT_THROW(timer.Update(), std::runtime_error);
    EXPECT_EQ(timer.Index(), 2u);
    timer.Update();
    EXPECT_EQ(order, (std::vector<int>{1, 4}));
}

// A slot is a chain through its nodes: a slot refilled after it fired, or after a cascade
// emptied it, keeps its order (a stale end would hang the new nodes off a node already gone).
TEST(BattleTimer, SlotsRefilledAfterFiringOrCascadingKeepTheirOrder) {
    BattleTimer timer;
    std::vector<int> order;
    auto note = [&](int n) { return [&order, n] { order.push_back(n); }; };
    timer.AddTimer(5, note(1));
    auto cancelled = timer.AddTimer(5, note(0));
    BattleTimer::RemoveTimer(cancelled);
    timer.AddTimer(300, note(3));  // level 0, cascades at 256
    RunTo(timer, 6);
    timer.AddTimer(261 - timer.Index(), note(2));  // cascades at 256 into the near slot tick 5 used
    timer.AddTimer(517 - timer.Index(), note(5));  // and at 512 into it again
    RunTo(timer, 257);
    timer.AddTimer(300 - timer.Index(), note(4));  // directly, after the cascaded node
    RunTo(timer, 600);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

// A callback may step its own wheel: the nested Update fires the next tick's nodes, and the outer
// slot's other nodes still fire, once, in order.
TEST(BattleTimer, ACallbackSteppingItsOwnWheel) {
    BattleTimer timer;
    std::vector<int> order;
    timer.AddTimer(2, [&] {
        order.push_back(1);
        timer.Update();
    });
    timer.AddTimer(2, [&] { order.push_back(2); });
    timer.AddTimer(3, [&] { order.push_back(3); });
    timer.AddTimer(4, [&] { order.push_back(4); });
    RunTo(timer, 6);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2, 4}));
}

// The wheel's share of a node goes when the node fires or is dropped, whoever else keeps it: a
// kept node must not keep the nodes after it in its slot (nor their captures) alive.
TEST(BattleTimer, KeptNodesHoldNothingOfTheirSlotOnceFiredOrDropped) {
    BattleTimer timer;
    auto capture = std::make_shared<int>(0);
    std::weak_ptr<int> captured = capture;
    TimerNodePtr firedFirst = timer.AddTimer(3, [] {});
    timer.AddTimer(3, [capture] {});
    TimerNodePtr droppedFirst = timer.AddTimer(300, [] {});
    timer.AddTimer(300, [capture] {});
    timer.AddTimer(300, [capture] {});
    BattleTimer::RemoveTimer(droppedFirst);
    capture.reset();
    RunTo(timer, 4);
    EXPECT_FALSE(captured.expired()) << "the level slot's nodes are still due";
    RunTo(timer, 301);
    EXPECT_TRUE(captured.expired());
    EXPECT_TRUE(firedFirst->Callback);
}

// Long slots, lost to an exception or left pending, are freed node by node: freed as one chain
// from its head, each node would free the next within its own destructor (400k nodes are well
// past what an 8 MB stack takes that way).
TEST(BattleTimer, LongSlotsAreFreedWithoutDeepRecursion) {
    constexpr int kNodes = 400000;
    int runs = 0;
    {
        BattleTimer timer;
        timer.AddTimer(2, [] { throw std::runtime_error("first of a long slot"); });
        for (int i = 1; i < kNodes; ++i) timer.AddTimer(2, [&runs] { ++runs; });
        timer.Update();
        EXPECT_THROW(timer.Update(), std::runtime_error);
        for (int i = 0; i < kNodes; ++i) timer.AddTimer(700, [&runs] { ++runs; });
        timer.Update();
    }
    EXPECT_EQ(runs, 0);
}

// The pool under the timer's nodes, the bullets and the states: live blocks of sizes on both sides
// of every size class's edge (16-byte steps to 256, 64-byte steps to 1024, the heap beyond) hold
// every byte asked for without touching another's, also when handed out again.
TEST(BlockPool, BlocksHoldTheirBytesAcrossEverySizeClass) {
    std::vector<size_t> sizes;
    for (size_t s = 1; s <= 1100; s += s < 300 ? 1 : 7) sizes.push_back(s);
    for (int round = 0; round < 2; ++round) {
        std::vector<unsigned char*> live;
        for (size_t s : sizes) {
            live.push_back(static_cast<unsigned char*>(BlockPool::Allocate(s)));
            std::memset(live.back(), static_cast<int>(s & 0xff), s);
        }
        for (size_t i = 0; i < sizes.size(); ++i)
            for (size_t b = 0; b < sizes[i]; ++b)
                ASSERT_EQ(size_t{live[i][b]}, sizes[i] & 0xff) << sizes[i] << " round " << round;
        for (size_t i = 0; i < sizes.size(); ++i) BlockPool::Deallocate(live[i], sizes[i]);
    }
}
