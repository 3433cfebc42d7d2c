/*
 * Exercises the battle event hub through its two halves: handlers are added to an event member
 * with Add, which hands back a token for Remove, and a Dispatch call raises the event. Handlers
 * run inside the Dispatch call, so each test can check its local variables right after it. Some
 * events pass a value or a flag by reference, and that is how handlers answer the producer. The
 * tests pin down order, changes of subscription during a raise, duplicates and exceptions.
 */
#include "battle/sim/core/BattleEvent.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

// Null pointers and empty lists are enough as arguments here, since no handler is there to read
// them. The three locals passed by reference are the only results to check.
TEST(BattleEvent, RaisingWithoutSubscribersDoesNothing) {
    BattleEvent hub;
    bool interrupt = false;
    int32_t life = 10;
    Fix64 damage = Fix64(5);
    hub.DispatchMapInit();
    hub.DispatchGameStart();
    hub.DispatchGameOver(true);
    hub.DispatchGameResult(1);
    hub.DispatchGoldChanged(Fix64(3));
    hub.DispatchMovePointChanged(1, 2);
    hub.DispatchWaveStart(0);
    hub.DispatchWaveEnd(0);
    hub.DispatchWavePreStart(0);
    hub.DispatchWaveSpawnMonster(1, 2, 3);
    hub.DispatchGroupSpawn(1, 2);
    hub.DispatchTowerSpawn(nullptr);
    hub.DispatchGodTowerSpawn(nullptr);
    hub.DispatchTowerBuild(nullptr);
    hub.DispatchTowerDespawn(nullptr);
    hub.DispatchTowerPrebuild(nullptr);
    hub.DispatchActiveSkillInit(nullptr);
    hub.DispatchPassiveSkillInit(nullptr);
    hub.DispatchHeroSpawn(nullptr);
    hub.DispatchHeroSkillUnlocked();
    hub.DispatchSkillActonInited(nullptr);
    hub.DispatchMonsterSpawn(nullptr);
    hub.DispatchUseItem(nullptr);
    hub.DispatchBattleInited();
    hub.DispatchShapeChanged(nullptr, true);
    hub.DispatchMonsterDead(nullptr);
    hub.DispatchDrawCard({});
    hub.DispatchDrawTechCard({});
    hub.DispatchCardChanged();
    hub.DispatchChooseTechCard();
    hub.DispatchAddPropTime();
    hub.DispatchAddPropSlot();
    hub.DispatchHeroMove(BattleGrid(1, 2), interrupt);
    hub.DispatchHeroUseSkill(nullptr, interrupt);
    hub.DispatchLifeChanged(life, 20);
    hub.DispatchDamage(nullptr, nullptr, damage, table::DamageType::Magic);
    // With nobody listening a skill use goes ahead and the values stay as they were.
    EXPECT_FALSE(interrupt);
    EXPECT_EQ(life, 10);
    EXPECT_EQ(damage, Fix64(5));
}

// Each handler sees the value the previous ones left; the producer applies the last one.
TEST(BattleEvent, ByReferenceValuesPassFromHandlerToHandler) {
    BattleEvent hub;
    std::vector<table::DamageType> types;
    // The two handlers do not commute, so the result also proves their order: 1.5 * 2 = 3, then 3
    // + 1 = 4. The other way round would give (1.5 + 1) * 2 = 5.
    hub.DamageEvent.Add([](Unit*, Unit*, Fix64& v, table::DamageType) { v = v * 2; });
    hub.DamageEvent.Add([&](Unit*, Unit*, Fix64& v, table::DamageType t) {
        v = v + Fix64::One;
        types.push_back(t);
    });
    Fix64 damage = Fix64::FromRaw(6144);  // 1.5
    hub.DispatchDamage(nullptr, nullptr, damage, table::DamageType::Real);
    EXPECT_EQ(damage, Fix64(4));
    EXPECT_EQ(types, std::vector<table::DamageType>{table::DamageType::Real});

    // Clamps in place: 130 with a maximum of 100 comes back as 100.
    hub.LifeChangedEvent.Add([](int32_t& life, int32_t maxLife) { life = life > maxLife ? maxLife : life; });
    int32_t life = 130;
    hub.DispatchLifeChanged(life, 100);
    EXPECT_EQ(life, 100);

    std::vector<BattleGrid> cells;
    hub.HeroMoveEvent.Add([&](BattleGrid pos, bool& interrupt) {
        cells.push_back(pos);
        // Or-ing with the incoming flag keeps a stop requested by an earlier handler; plain
        // assignment would overwrite it with false.
        interrupt = interrupt || pos == BattleGrid(3, 4);
    });
    bool stop = false;
    hub.DispatchHeroMove(BattleGrid(2, 4), stop);
    EXPECT_FALSE(stop);
    hub.DispatchHeroMove(BattleGrid(3, 4), stop);
    EXPECT_TRUE(stop);
    // The handler ran for both moves. Setting the flag does not undo the call, it only tells the
    // producer.
    EXPECT_EQ(cells.size(), 2u);

    hub.HeroUseSkillEvent.Add([](ActiveSkillBase*, bool& cancel) { cancel = true; });
    bool cancel = false;
    hub.DispatchHeroUseSkill(nullptr, cancel);
    EXPECT_TRUE(cancel);
}

// Changes made during a raise count from the next raise.
TEST(BattleEvent, ChangesDuringARaiseTakeEffectNextRaise) {
    BattleEvent hub;
    std::vector<int> calls;
    // Declared ahead of the handlers because the first one captures both tokens by reference. They
    // get their real values when Add returns, which is before the raise that reads them.
    base::EventToken self = 0, later = 0;
    self = hub.WaveStart.Add([&](int32_t) {
        calls.push_back(1);
        hub.WaveStart.Remove(self);                               // still called for this raise only
        hub.WaveStart.Remove(later);                              // removed further down: still called this raise
        hub.WaveStart.Add([&](int32_t) { calls.push_back(3); });  // from the next raise
    });
    later = hub.WaveStart.Add([&](int32_t) { calls.push_back(2); });
    hub.DispatchWaveStart(0);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    hub.DispatchWaveStart(1);
    // Handlers 1 and 2 are gone, and 3 was added once because handler 1 ran once.
    EXPECT_EQ(calls, std::vector<int>{3});
}

TEST(BattleEvent, SameHandlerTwiceRunsTwice) {
    BattleEvent hub;
    int runs = 0;
    const auto handler = [&](Monster*) { ++runs; };
    // Each Add makes its own subscription with its own token, even for an equal handler. Removing
    // the first leaves the second, so the count goes from 2 to 3 and not to 4.
    const auto first = hub.MonsterDead.Add(handler);
    hub.MonsterDead.Add(handler);
    hub.DispatchMonsterDead(nullptr);
    EXPECT_EQ(runs, 2);
    hub.MonsterDead.Remove(first);
    hub.MonsterDead.Remove(first);  // no longer there: nothing
    hub.MonsterDead.Remove(12345);  // never there: nothing
    hub.DispatchMonsterDead(nullptr);
    EXPECT_EQ(runs, 3);
}

TEST(BattleEvent, DeliveryFollowsSubscriptionOrder) {
    BattleEvent hub;
    std::vector<int> order;
    // The index is captured by value so that each handler keeps its own number; the vector is
    // shared by reference.
    for (int i = 0; i < 5; ++i) hub.GameOver.Add([&order, i](bool) { order.push_back(i); });
    hub.DispatchGameOver(false);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

// A failing handler stops the raise and the failure reaches the producer.
TEST(BattleEvent, FailingHandlerStopsTheRaise) {
    BattleEvent hub;
    int later = 0;
    // The throwing handler must be subscribed first: the zero count below then shows that the
    // raise never reached the second one.
    hub.GameStart.Add([] { throw std::runtime_error("handler failed"); });
    hub.GameStart.Add([&] { ++later; });
    EXPECT_THROW(hub.DispatchGameStart(), std::runtime_error);
    EXPECT_EQ(later, 0);
}
