// The automatic player's battle items in player-versus-player battles.
#include <gtest/gtest.h>

#include "battle/skills/PropController.h"
#include "tests/battle/ai/AIFixture.h"

using aitest::AIWorld;

namespace {

constexpr int32_t kEnemyItem = 3101;  // enemy side, aimed at the opponent's densest monsters
constexpr int32_t kTowerItem = 3102;  // self side, aimed at one of this side's towers

// Builds a two-sided battle around one set of tables. The constructor only fills in rows and
// battle infos; Make turns them into a running battle, so table changes belong before Make, while
// Slot, bar and ai need the battle it creates. Make's send callback keeps a pointer to this
// object, so an ItemWorld must stay where it was made.
struct ItemWorld {
    ItemWorld() {
        table::ArenaDefine arena;
        arena.id = 1;
        arena.CD = 20;
        arena.CostSlot = {"100"};
        arena.CostCD = {"150"};
        w.config->Arena.push_back(arena);
        for (int32_t id : {31, 32}) {
            table::PropActionDefine a;
            a.Id = id;
            a.Action = table::PropActionType::StealGold;
            a.ActionPara1 = {Fix64(1)};
            w.config->PropAction.push_back(a);
        }
        Item(kEnemyItem, table::PropSide::Enemy, table::AITarget::EnemyMonster, {31}, 3);
        // 999 has no PropAction row, so two of the three listed actions are valid. The draw count
        // in the self-tower test rests on this.
        Item(kTowerItem, table::PropSide::Self, table::AITarget::SelfTower, {31, 999, 32}, 0);
        w.map.Waves.push_back(AIWorld::Wave({flowtest::kWalker}, {0}, {1}, {100}));
        for (auto* info : {w.info.get(), opponent.get()}) info->BattleType = table::BattleType::Pvp;
        opponent->RandomSeed = 777;
        opponent->hero.ID = flowtest::kHero;
        opponent->MapID = w.info->MapID;
        opponent->Playerinfo.uid = 2;
    }
    void Item(int32_t id, table::PropSide side, table::AITarget target, std::vector<int32_t> actions, int32_t min) {
        table::PropDefine p;
        p.Id = id;
        p.PropEnum = id;
        p.PropSide = side;
        p.AITarget = target;
        p.AIMinTargetNum = min;
        p.AINeedEnemyK = Fix64(40);
        p.ActionList = std::move(actions);
        w.config->Prop.push_back(p);
    }
    void Make() {
        w.config->BuildIndexes();
        w.config->PreSet();
        w.parsed = MapInfoLoad(*w.config).StringToData(w.map.ToText(), 0);
        auto made = BattleRun::MakePair(*w.config, {w.info, w.parsed, {}}, {opponent, w.parsed, {}});
        // Throwing ends the test here, before anything can use a run that was not made.
        if (!made) throw std::runtime_error(made.Error());
        w.run = std::move(*made);
        // Inputs the player sends land in `sent`, where a test can read which item was used and
        // where.
        w.info->BattleRecord->Send.PvpBattleUpdate = [this](const BattleRecord::PvpInput& i) {
            sent.push_back(i.input);
        };
    }
    // The item in a ready slot of side 0's bar.
    PropItemData& Slot(int32_t propId) {
        PropController& b = bar();
        auto slot = std::make_unique<PropItemData>(w.battle());
        // IDs follow the list's length: the first slot after a clear gets 1, the next 2.
        const int32_t id = static_cast<int32_t>(b.PropItemList.size()) + 1;
        EXPECT_TRUE(slot->Init(propId, 1, id));
        // A zero cooldown makes the slot usable at once, whatever Init set.
        slot->CD = Fix64();
        b.PropItemList.push_back(std::move(slot));
        // The list holds pointers, so this reference survives later Slot calls, but not a clear of
        // the list.
        return *b.PropItemList.back();
    }
    PropController& bar() { return *dynamic_cast<PropController*>(w.battle().PropController.get()); }
    DefenseAI& ai() { return w.ai(); }

    AIWorld w;
    std::shared_ptr<BattleInfo> opponent = std::make_shared<BattleInfo>();
    std::vector<BattleRecord::Input> sent;
};

}  // namespace

TEST(DefenseAIItems, AnEnemyItemWithMinimumThreeIsUsedAgainstThreeMonstersNotTwo) {
    ItemWorld p;
    p.Make();
    p.bar().PropItemList.clear();
    PropItemData& item = p.Slot(kEnemyItem);
    // Switched on by hand, so that the target minimum alone decides; the last test covers how
    // spawns switch it on.
    p.ai().PropStartUseSymbol = true;
    for (int i = 0; i < 2; ++i) p.w.run->PlaceMonster(flowtest::kWalker, FixVector2(Fix64(4), Fix64(7)), 1);
    p.ai().PropAIUpdate();
    EXPECT_TRUE(p.sent.empty());
    // The third monster stands about 9.4 cells from the other two (8 across, 5 down), well within
    // 30, so the count reaches the minimum of 3.
    p.w.run->PlaceMonster(flowtest::kWalker, FixVector2(Fix64(12), Fix64(2)), 1);
    p.ai().PropAIUpdate();
    ASSERT_EQ(p.sent.size(), 1u);
    EXPECT_EQ(p.sent[0].type, InputType::UseItem);
    // The first monster with the most others within 30 cells: all count, the first wins.
    EXPECT_EQ(p.sent[0].args, (std::vector<int32_t>{item.ID, 4 * 4096, 7 * 4096}));
}

TEST(DefenseAIItems, TheSelfTowerRuleDrawsOncePerValidAction) {
    ItemWorld p;
    p.Make();
    p.bar().PropItemList.clear();
    PropItemData& item = p.Slot(kTowerItem);
    DefenseAI& ai = p.ai();
    // No tower of its own: each valid action still draws once (Range(0, 0)) and answers (0, 0).
    SRandom expect = ai.random;
    EXPECT_EQ(ai.SelectPropPos(item), BattleGrid(0, 0));
    // One step each for actions 31 and 32; 999 takes none. Comparing seeds catches a missing or
    // extra draw, which would shift the random choices after it.
    expect.Next();
    expect.Next();
    EXPECT_EQ(ai.random.randSeed, expect.randSeed);
    ASSERT_NE(p.w.run->PlaceTower(flowtest::kTower, BattleGrid(3, 3)), nullptr);
    EXPECT_EQ(ai.SelectPropPos(item), BattleGrid(3, 3));
    // `expect` carries on from the first call, so the seeds now match after four draws in total. A
    // single candidate tower still costs a draw per valid action.
    expect.Next();
    expect.Next();
    EXPECT_EQ(ai.random.randSeed, expect.randSeed);
}

TEST(DefenseAIItems, ReadinessAddsTheShareOfAGroupWhoseRowIdMatchesAType) {
    ItemWorld p;
    p.Make();
    p.bar().PropItemList.clear();
    p.Slot(kEnemyItem);  // needs 40 %
    DefenseAI& ai = p.ai();
    // Drops the shares already there, so the one set below is the only one a spawn can add.
    ai.EnemypercentInfo.EnemyPowerPercentDic.clear();
    ai.EnemypercentInfo.EnemyPowerPercentDic[10] = 0.3f;  // keyed by type; row id 10 meets it
    p.w.battle().BattleEvent->DispatchGroupSpawn(1, 10);
    EXPECT_FLOAT_EQ(ai.PropStartUsePercent, 0.3f);
    EXPECT_FALSE(ai.PropStartUseSymbol);
    p.w.battle().BattleEvent->DispatchGroupSpawn(1, 11);  // no such key: nothing added
    EXPECT_FLOAT_EQ(ai.PropStartUsePercent, 0.3f);
    // The second matching spawn brings the share from 0.3 to 0.6, past the 40 % the item needs.
    p.w.battle().BattleEvent->DispatchGroupSpawn(1, 10);
    EXPECT_TRUE(ai.PropStartUseSymbol);
    // A wave start resets the share, not the switch.
    p.w.battle().BattleEvent->DispatchWaveStart(1);
    EXPECT_FLOAT_EQ(ai.PropStartUsePercent, 0.0f);
    EXPECT_TRUE(ai.PropStartUseSymbol);
}
