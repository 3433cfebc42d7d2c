// The item bar of player-versus-player sides, on pairs made through the facade with the standard
// rules: recharge and draws, prices, the item inputs and what items do to either side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/skills/Buff.h"
#include "battle/skills/PropController.h"
#include "tests/battle/run/FlowFixture.h"

namespace {

using flowtest::FlowWorld;
using ActionType = table::PropActionType;

constexpr int32_t kSteal = 3001;  // steals 30 % of the opponent's gold
constexpr int32_t kBan = 3002;    // bans the opponent's items for 3 s
constexpr int32_t kOther = 3003;  // an item without actions

// A pair of flow sides with an arena row (CD 20 s; slots 100, 200, 300; cuts 150, 300) and three
// items in both sides' lists.
struct PropWorld {
    // Fills only the config and the two battle infos; the battles are built in Make. A test can
    // therefore still add rows, items and levels between the two.
    PropWorld() {
        table::ArenaDefine arena;
        arena.id = 1;
        arena.Level = 0;
        arena.LimitMedalNumber = 0;
        arena.CD = 20;
        // Prices are texts, one for each purchase in turn. The number of slot prices is also the
        // slot limit, here 3.
        arena.CostSlot = {"100", "200", "300"};
        arena.CostCD = {"150", "300"};
        w.config->Arena.push_back(arena);
        // Action adds its row and returns the id, so the item's list is built in the same
        // expression. Actions 31 and 32 are used again by later tests.
        Item(kSteal, table::PropSide::Enemy, {Action(31, ActionType::StealGold, {30})});
        Item(kBan, table::PropSide::Enemy, {Action(32, ActionType::ForbidenProp, {3})});
        Item(kOther, table::PropSide::Self, {});
        w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
        for (auto* info : {w.info.get(), opponent.get()}) {
            info->BattleType = table::BattleType::Pvp;
            info->IsReplay = true;
            // Pairs of item id and level; all three items start at level 1.
            info->PropList = {{kSteal, 1}, {kBan, 1}, {kOther, 1}};
        }
        // The opponent's info starts blank, so the seed, hero, map and player it needs are filled
        // in here. It takes the first side's map id because both sides play the same map.
        opponent->RandomSeed = 777;
        opponent->hero.ID = flowtest::kHero;
        opponent->MapID = w.info->MapID;
        opponent->Playerinfo.uid = 2;
        opponent->IsTest = true;
    }

    // Adds an action row with the values of its first parameter list. The other lists and the
    // target search stay at their defaults until a test sets them through LastAction.
    int32_t Action(int32_t id, ActionType kind, std::vector<int32_t> para1) {
        table::PropActionDefine a;
        a.Id = id;
        a.Action = kind;
        a.PropSide = table::PropSide::Enemy;
        for (int32_t v : para1) a.ActionPara1.push_back(Fix64(v));
        w.config->PropAction.push_back(a);
        return id;
    }
    // Monsters (and towers with `towers`) around the drop point, picked by `rule`.
    static table::TargetArgs Around(table::TargetRule rule, int32_t count, bool towers = false) {
        // The team text selects who is searched: 12 is monsters, and 11 adds towers.
        table::TargetArgs a;
        a.Target = table::TargetType::None;
        a.Center = table::TargetType::None;
        a.RangeType = table::TargetRangeType::Circle;
        a.Rule = rule;
        a.R1 = "2000";
        a.Team = towers ? "11,12" : "12";
        a.Count = count;
        return a;
    }
    // Refers to the newest row inside a vector, so use it before the next action is added: growth
    // can move the rows, and the last row is then another one. Adding an item does not disturb it.
    table::PropActionDefine& LastAction() { return w.config->PropAction.back(); }
    void Item(int32_t id, table::PropSide side, std::vector<int32_t> actions) {
        table::PropDefine p;
        p.Id = id;
        p.PropEnum = id;
        p.PropSide = side;
        p.TargetArgs = Around(table::TargetRule::All, 1000, true);
        p.ActionList = std::move(actions);
        w.config->Prop.push_back(p);
    }

    // Builds both battles from the finished config. The order matters: the indexes are built once
    // the test's rows are in, and the map text is parsed with the prepared config. Rows that a
    // battle should know from set-up must be added before this call.
    void Make(BattleRecord::InputLog own = {}, BattleRecord::InputLog theirs = {}) {
        w.config->BuildIndexes();
        w.config->PreSet();
        w.parsed = MapInfoLoad(*w.config).StringToData(w.map.ToText(), 0);
        auto made =
            BattleRun::MakePair(*w.config, {w.info, w.parsed, std::move(own)}, {opponent, w.parsed, std::move(theirs)});
        // Turns a failed build into a test failure that carries its message, before the missing
        // result could be used.
        if (!made) throw std::runtime_error(made.Error());
        w.run = std::move(*made);
        // The logs are attached after the build, so lines from set-up are not in them and Draws
        // counts from here. The callbacks hold this object's address, so it must stay in place
        // once Make has run.
        for (size_t s = 0; s < 2; ++s)
            side(s).BattleLog->OpenFile([this, s](std::string_view line) { logs[s].emplace_back(line); });
    }
    Battle& side(size_t s) { return w.run->Side(s); }
    PropController& bar(size_t s) { return *dynamic_cast<PropController*>(side(s).PropController.get()); }
    void Steps(int32_t n) {
        for (int32_t i = 0; i < n; ++i) w.run->Step();
    }
    bool Logged(size_t s, const std::string& text) const {
        for (const auto& l : logs[s])
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Counts the log lines that mention a draw, from Make up to now. It does not reset, so a test
    // that wants the draws of one step takes the difference of two calls.
    int32_t Draws(size_t s) const {
        int32_t n = 0;
        for (const auto& l : logs[s])
            if (l.find("battleRandom") != std::string::npos) ++n;
        return n;
    }

    FlowWorld w;
    std::shared_ptr<BattleInfo> opponent = std::make_shared<BattleInfo>();
    std::vector<std::string> logs[2];
};

}  // namespace

// The first update only chooses the slot, and the countdown starts with the second. After 301
// updates 300 * 273 = 81900 of raw 81920 are gone and 20 is left, so the slot is still empty; the
// next update takes it below zero and fills it.
TEST(PropController, TheFirstSlotFillsOnThe302ndUpdate) {
    PropWorld p;
    p.Make();
    PropController& bar = p.bar(0);
    EXPECT_EQ(bar.TotalBuySlotCount, 2);
    ASSERT_EQ(bar.TotalSolt(), 1);
    // 20 s is raw 81920; 301 frames of raw 273 leave raw -253.
    p.Steps(301);
    EXPECT_TRUE(bar.PropItemList[0]->IsEmpty());
    p.Steps(1);
    EXPECT_FALSE(bar.PropItemList[0]->IsEmpty());
    EXPECT_EQ(bar.PropItemList[0]->CD.RawValue(), -253);
    EXPECT_EQ(bar.PropItemList[0]->ID, 1);
    // The filled slot took number 1, so the counter already holds the one for the next item.
    EXPECT_EQ(bar.Number, 2);
    EXPECT_EQ(bar.CurCDItem, nullptr);
}

TEST(PropController, PricesFollowTheArenaRowAndThePriceCut) {
    PropWorld p;
    p.Make();
    PropController& bar = p.bar(0);
    EXPECT_EQ(bar.MaxSlot, 3);
    EXPECT_EQ(bar.BuySlotCost(), 100);
    EXPECT_EQ(bar.BuyCdCost(), Fix64(150));
    p.side(0).Gold(Fix64(1000));
    EXPECT_TRUE(bar.BuySlot());
    EXPECT_EQ(bar.BuySlotCost(), 200);
    // The first slot price, 100, was taken from the 1000.
    EXPECT_EQ(p.side(0).Gold(), Fix64(900));
    // 20 % off: the slot factor is raw 3277, the cut factor 0.8f.
    p.side(0).BattleProperty->PropPriceDown = Fix64(20);
    // One slot is already bought, so the second price applies: 200 * 3277 / 4096 is a little over
    // 160 and is cut to 160.
    EXPECT_EQ(bar.BuySlotCost(), 160);
    EXPECT_EQ(bar.BuyCdCost(), Fix64(120));
    EXPECT_TRUE(bar.BuySlot());
    // The third price with the same cut: 300 becomes 240.
    EXPECT_EQ(bar.BuySlotCost(), 240);
    // No slot limit in BuySlot itself: the HUD bar keeps within MaxSlot.
    EXPECT_TRUE(bar.BuySlot());
    // One slot at the start and three bought make 4, one more than MaxSlot.
    EXPECT_EQ(bar.TotalSolt(), 4);
    // Less than either price, so both purchases are refused. BuySlot also tells its caller, while
    // a refused BuyTimeCount shows only in the log.
    p.side(0).Gold(Fix64(10));
    EXPECT_FALSE(bar.BuySlot());
    EXPECT_TRUE(p.Logged(0, "more gold to by slot"));
    bar.BuyTimeCount();
    EXPECT_TRUE(p.Logged(0, "more gold to by timecount"));
}

// One purchase costs the price shown before it, 150, and moves the bar on to the next price, 300.
// It takes 5 s off both the time still to run and the full recharge time.
TEST(PropController, BuyTimeCountCutsEverySlotAndThePriceShownBefore) {
    PropWorld p;
    p.Make();
    PropController& bar = p.bar(0);
    // Lets the countdown run a little, so that the cut is measured on a started recharge and not
    // on a full one.
    p.Steps(10);
    p.side(0).Gold(Fix64(1000));
    const Fix64 before = bar.PropItemList[0]->CD;
    bar.BuyTimeCount();
    EXPECT_EQ(p.side(0).Gold(), Fix64(850));
    EXPECT_EQ(bar.PropItemList[0]->CD, before - Fix64(5));
    EXPECT_EQ(bar.PropItemList[0]->TotalCd, Fix64(15));
    EXPECT_EQ(bar.TotalCD, Fix64(15));
    EXPECT_EQ(bar.BuyCdCost(), Fix64(300));
}

// A gain of 20 % becomes the factor raw 4096 + 819 = 4915, since 819.2 is cut. So 100 gives raw
// 491500 and not the 491520 of an exact 120. A change of -50 % is exact because one half is raw
// 2048.
TEST(PropItemData, ChangeVListCutsThePercentOnTheRawValue) {
    EXPECT_EQ(PropItemData::ChangeVList(Fix64(20), {Fix64(100), Fix64(50)}),
              (std::vector<Fix64>{Fix64::FromRaw(491500), Fix64::FromRaw(245750)}));
    EXPECT_EQ(PropItemData::ChangeVList(Fix64(-50), {Fix64(100)}), (std::vector<Fix64>{Fix64(50)}));
    EXPECT_TRUE(PropItemData::ChangeVList(Fix64(20), {}).empty());
}

TEST(PropController, StealGoldTakesFromTheOpponentFirst) {
    PropWorld p;
    p.Make();
    // A forced item is only noted here; the bar puts it in the slot on its next update, hence the
    // step before it is looked at.
    p.bar(0).CreatPropImmediately(kSteal);
    p.Steps(1);
    ASSERT_EQ(p.bar(0).PropItemList[0]->PropID, kSteal);
    p.side(0).Gold(Fix64(50));
    p.side(1).Gold(Fix64(1000));
    // Both sides write into one list, so the order of the two changes shows as well as the new
    // balances they report.
    std::vector<std::pair<int, Fix64>> changes;
    p.side(0).BattleEvent->GoldChanged.Add([&](Fix64 g) { changes.push_back({0, g}); });
    p.side(1).BattleEvent->GoldChanged.Add([&](Fix64 g) { changes.push_back({1, g}); });
    const int32_t id = p.bar(0).PropItemList[0]->ID;
    // The argument is the number of the item in the slot, not the id of its row. The use count
    // below is kept by row id.
    p.bar(0).UseItem({id});
    // 30 % of 1000 is 300: the opponent drops to 700 first, then the user rises from 50 to 350.
    EXPECT_EQ(changes, (std::vector<std::pair<int, Fix64>>{{1, Fix64(700)}, {0, Fix64(350)}}));
    EXPECT_TRUE(p.bar(0).PropItemList[0]->IsEmpty());
    EXPECT_EQ(p.bar(0).PropUseCount[kSteal], 1);
}

// Runs two equal pairs side by side, one with a forced item. Whatever else draws in the step is
// the same in both, so the one extra draw belongs to the forced fill.
TEST(PropController, AForcedItemStillDraws) {
    PropWorld forced;
    PropWorld plain;
    forced.Make();
    plain.Make();
    forced.Steps(5);
    plain.Steps(5);
    forced.bar(0).CreatPropImmediately(kOther);
    // Taken after the item is forced, so a draw counted below was made by the step and not by the
    // request.
    const int32_t f0 = forced.Draws(0);
    const int32_t p0 = plain.Draws(0);
    forced.Steps(1);
    plain.Steps(1);
    EXPECT_EQ(forced.Draws(0) - f0, plain.Draws(0) - p0 + 1);
    EXPECT_EQ(forced.bar(0).PropItemList[0]->PropID, kOther);
}

TEST(PropController, ABanOverwritesABan) {
    PropWorld p;
    p.Make();
    // An earlier ban of 9 s with 1 s left. The new ban of 3 s must replace both values, neither
    // adding up to 4 nor keeping the longer 9.
    p.bar(1).ForBiddenTime = Fix64(9);
    p.bar(1).ForBiddenTimeCountDown = Fix64(1);
    p.bar(0).CreatPropImmediately(kBan);
    p.Steps(1);
    p.bar(0).UseItem({p.bar(0).PropItemList[0]->ID});
    EXPECT_EQ(p.bar(1).ForBiddenTime, Fix64(3));
    EXPECT_EQ(p.bar(1).ForBiddenTimeCountDown, Fix64(3));
    EXPECT_EQ(p.bar(0).ForBiddenTime, Fix64());
}

TEST(PropController, AUseWithMoreThanItsThreeValuesApplies) {
    // Recorded as inputs on a key frame: the fourth value is not read.
    PropWorld p;
    BattleRecord::InputLog own;
    // The forced item is in its slot with number 1 after the first step, which is the number this
    // record names. Frame 3 is a key frame, the only kind on which these sides take inputs, and
    // the three steps below reach it.
    own[3] = {{InputType::UseItem, {1, 4 * 4096, 4 * 4096, 77}}};
    p.Make(std::move(own));
    p.bar(0).CreatPropImmediately(kSteal);
    p.side(1).Gold(Fix64(1000));
    p.Steps(3);
    EXPECT_EQ(p.bar(0).PropUseCount[kSteal], 1);
    EXPECT_EQ(p.side(1).Gold(), Fix64(700));
    EXPECT_TRUE(p.bar(0).PropItemList[0]->IsEmpty());
}

TEST(PropController, MalformedAndUnknownUsesChangeNothing) {
    PropWorld p;
    p.Make();
    p.bar(0).CreatPropImmediately(kSteal);
    p.Steps(1);
    p.side(1).Gold(Fix64(1000));
    const int32_t id = p.bar(0).PropItemList[0]->ID;
    // Keeps the expected messages out of the test output; the capture still receives them.
    base::SetLogEcho(false);
    base::LogCapture capture;
    p.bar(0).UseItem({});
    // A number with an x but no y is neither a plain use nor one with a drop point, so it is
    // refused like the empty list.
    p.bar(0).UseItem({id, 4096});
    base::SetLogEcho(true);
    EXPECT_TRUE(capture.Contains("UseItem refused"));
    EXPECT_EQ(p.side(1).Gold(), Fix64(1000));
    EXPECT_FALSE(p.bar(0).PropItemList[0]->IsEmpty());
    // Well formed, but no slot holds this number. This is reported in the side's battle log and
    // not in the general one that the capture reads.
    p.bar(0).UseItem({id + 5});
    EXPECT_TRUE(p.Logged(0, "cant use prop, data is null"));
    EXPECT_EQ(p.side(1).Gold(), Fix64(1000));
}

TEST(PropController, APvpPairWithItemsRunsTheSameTwice) {
    // Side 0 steals and bans; side 1 uses its items with a drop point. Both run twice from the
    // same records: every frame's hashes of both sides agree.
    const auto run = [] {
        PropWorld p;
        // PvP sides take inputs on key frames (multiples of 3) only.
        BattleRecord::InputLog own;
        // Item numbers count up as slots fill, so the first use names 1 and the second 2. Both
        // frames lie behind the recharges: without the cut the first fill comes on update 302, and
        // the cut at frame 42 brings it forward.
        own[321] = {{InputType::UseItem, {1}}};
        own[702] = {{InputType::UseItem, {2}}};
        own[42] = {{InputType::BuyTimeCount, {}}};
        BattleRecord::InputLog theirs;
        theirs[330] = {{InputType::UseItem, {1, 4 * 4096, 4 * 4096}}};
        theirs[51] = {{InputType::BuySlot, {}}};
        p.Make(std::move(own), std::move(theirs));
        p.side(0).Gold(Fix64(500));
        p.side(1).Gold(Fix64(500));
        std::vector<std::pair<uint64_t, uint64_t>> hashes;
        for (int32_t i = 0; i < 900; ++i) {
            // Hashes after each single step, so that a difference is found on the frame where it
            // arises and not only at the end.
            p.Steps(1);
            hashes.emplace_back(p.side(0).StateHash(), p.side(1).StateHash());
        }
        // Every recorded use found its item.
        const auto uses = [&p](size_t s) {
            int32_t n = 0;
            for (const auto& [id, count] : p.bar(s).PropUseCount) n += count;
            return n;
        };
        // Without these counts two runs whose inputs had no effect would agree as well.
        EXPECT_EQ(uses(0), 2);
        EXPECT_EQ(uses(1), 1);
        EXPECT_EQ(p.bar(0).TotalBuyCount, 1);
        EXPECT_EQ(p.bar(1).TotalSolt(), 2);
        return std::make_pair(hashes, std::make_pair(p.side(0).Gold(), p.side(1).Gold()));
    };
    const auto a = run();
    const auto b = run();
    ASSERT_EQ(a.first.size(), b.first.size());
    // Stops at the first frame that differs, since the frames after it would mostly differ too and
    // hide where it began.
    for (size_t i = 0; i < a.first.size(); ++i) ASSERT_EQ(a.first[i], b.first[i]) << "frame " << i + 1;
    EXPECT_EQ(a.second, b.second);
}

TEST(PropController, TwoSlotsEmptiedInOneFrameRechargeOneAfterTheOther) {
    PropWorld p;
    p.Make();
    PropController& bar = p.bar(0);
    p.side(0).Gold(Fix64(1000));
    ASSERT_TRUE(bar.BuySlot());
    // Slot 1 starts counting on update 303 and needs 301 frames, which ends on 603. By then both
    // slots are full.
    p.Steps(603);  // slot 0 fills on update 302, slot 1 (chosen then) on update 603
    PropItemData& first = *bar.PropItemList[0];
    PropItemData& second = *bar.PropItemList[1];
    ASSERT_FALSE(first.IsEmpty());
    ASSERT_FALSE(second.IsEmpty());
    bar.UseItem({first.ID});
    bar.UseItem({second.ID});
    EXPECT_EQ(bar.CurCDItem, nullptr);  // neither has a CD of exactly 0
    // One update picks the first slot to recharge and leaves the second waiting with its full 20
    // s.
    p.Steps(1);
    EXPECT_EQ(bar.CurCDItem, &first);
    EXPECT_EQ(second.CD, Fix64(20));
    // 301 countdown frames fill the first slot. The same update picks the second one but does not
    // count it down yet.
    p.Steps(301);
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_EQ(bar.CurCDItem, &second);
    EXPECT_EQ(second.CD, Fix64(20));  // starts on the next frame
    p.Steps(1);
    EXPECT_EQ(second.CD, Fix64(20) - Fix64::FromRaw(273));
}

// An item used earlier also reaches monsters that enter the opposing side afterwards, with as many
// layers as it was used.
TEST(PropController, StackingItemsReachMonstersLaterSpawnedOnTheOpposingSide) {
    PropWorld p;
    table::BuffDefine buff;
    buff.id = 9001;
    buff.MaxOverlayCount = 5;
    p.w.config->Buff.push_back(buff);
    p.Action(40, ActionType::AddBuffOverlay, {9001});
    p.w.config->PropAction.back().ActionPara2 = {Fix64(10)};
    p.Item(2000100, table::PropSide::Enemy, {40});
    p.w.info->PropList.push_back({2000100, 1});
    p.Make();
    // Stands in for three earlier uses. It stays below the buff's limit of 5 layers, so the count
    // is not capped.
    p.bar(0).PropUseCount[2000100] = 3;
    Monster* later = p.w.run->PlaceMonster(flowtest::kWalker, FixVector2(Fix64(3), Fix64(8)), 1);
    ASSERT_NE(later, nullptr);
    auto* got = dynamic_cast<Buff*>(later->BuffManager->GetBuff(9001));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->OverlayCount(), 3);
    // A monster on the own side gets nothing from the own bar.
    Monster* own = p.w.run->PlaceMonster(flowtest::kWalker, FixVector2(Fix64(3), Fix64(8)), 0);
    EXPECT_EQ(own->BuffManager->GetBuff(9001), nullptr);
}

TEST(PropController, EffectItemsShowTheSkinsNamesAtTheRoadStartAndTheDropPoint) {
    PropWorld p;
    table::EffectDefine born;
    born.id = 801;
    // Only the first name is shown; the second must not turn up in the recorded lines.
    born.EffectName = {"fx_born", "fx_unused"};
    table::EffectDefine fire;
    fire.id = 802;
    fire.EffectName = {"fx_fire"};
    p.w.config->Effect.push_back(born);
    p.w.config->Effect.push_back(fire);
    p.Item(3004, table::PropSide::Enemy,
           {p.Action(41, ActionType::BornEffect, {801}), p.Action(42, ActionType::FireEffect, {802}),
            p.Action(43, ActionType::FireEffect, {999})});
    // The user's skin swaps the born effect; the opponent's skin would swap the fire effect.
    table::HeroSkinActionDefine swap;
    swap.id = 701;
    swap.HeroFeatureType = table::HeroFeatureType::ReplaceEffect;
    // A pair of the name to replace and its replacement. It applies to the items this hero's side
    // uses, wherever the effect is shown.
    swap.ReplaceEffect = {"fx_born,fx_born_skin"};
    table::HeroSkinActionDefine other = swap;
    other.id = 702;
    other.ReplaceEffect = {"fx_fire,fx_fire_theirs"};
    p.w.config->HeroSkinAction.push_back(swap);
    p.w.config->HeroSkinAction.push_back(other);
    table::HeroSkinDefine mine;
    mine.id = 70;
    mine.ItemId = 7000;
    mine.ActionList = {701};
    table::HeroSkinDefine theirs = mine;
    theirs.id = 71;
    theirs.ItemId = 7001;
    theirs.ItemPieceId = 7101;
    theirs.ActionList = {702};
    p.w.config->HeroSkin.push_back(mine);
    p.w.config->HeroSkin.push_back(theirs);
    // The hero names its skin by the skin's item id, 7000, and not by the row id 70.
    p.w.info->hero.Skin = 7000;
    p.opponent->hero.Skin = 7001;
    p.Make();
    auto own = std::make_shared<BattleFxRecorder>();
    auto opposing = std::make_shared<BattleFxRecorder>();
    // The recorders are put in after set-up, so they hold only effects shown from here on.
    p.side(0).Fx = own;
    p.side(1).Fx = opposing;
    const BattleGrid start = p.side(1).Map->Path().front();
    // A recorded position is three raw values: the start cell's x, the height 819, just under 0.2,
    // and the cell's y.
    const std::string road =
        std::to_string(Fix64(start.x).RawValue()) + " 819 " + std::to_string(Fix64(start.y).RawValue());

    // Without a drop point only the born effect shows, on the searched side's road.
    p.bar(0).CreatPropImmediately(3004);
    p.Steps(1);
    base::SetLogEcho(false);
    base::LogCapture capture;
    p.bar(0).UseItem({p.bar(0).PropItemList[0]->ID});
    EXPECT_TRUE(own->Lines.empty());
    EXPECT_EQ(opposing->Lines, (std::vector<std::string>{"effect MinorEffect fx_born_skin " + road}));

    opposing->Lines.clear();
    p.bar(0).CreatPropImmediately(3004);
    p.Steps(1);
    // The point is off the cell grid and has a negative coordinate. It must arrive unchanged: 6 *
    // 4096 + 100 = 24676 and -3 * 4096 = -12288.
    p.bar(0).UseItem({p.bar(0).PropItemList[0]->ID, 6 * 4096 + 100, -3 * 4096});
    base::SetLogEcho(true);
    EXPECT_EQ(opposing->Lines, (std::vector<std::string>{"effect MinorEffect fx_born_skin " + road}));
    // The drop point as given; the name through the user's features; a missing row shows nothing.
    EXPECT_EQ(own->Lines, (std::vector<std::string>{"effect MinorEffect fx_fire 24676 819 -12288"}));
    EXPECT_TRUE(capture.Contains("item effect 999 has no row with a name"));
}

// Uses the same item twice. Each use stacks on the targets the slot kept from the search before
// it, and only then does its own search replace them.
TEST(PropController, StackingBuffsOfAUseGoToTheTargetsOfTheSlotsPreviousSearch) {
    PropWorld p;
    table::BuffDefine buff;
    buff.id = 9001;
    buff.MaxOverlayCount = 5;
    p.w.config->Buff.push_back(buff);
    p.Action(44, ActionType::AddBuffOverlay, {9001});
    p.LastAction().ActionPara2 = {Fix64(10)};
    p.LastAction().TargetArgs = PropWorld::Around(table::TargetRule::All, 1000);
    p.Item(3005, table::PropSide::Enemy, {44});
    p.Make();
    Monster* first = p.w.run->PlaceMonster(flowtest::kWalker, FixVector2(Fix64(3), Fix64(8)), 1);
    ASSERT_NE(first, nullptr);
    // A monster without the buff counts as 0 layers.
    const auto layers = [](Monster* m) {
        auto* b = dynamic_cast<Buff*>(m->BuffManager->GetBuff(9001));
        return b ? b->OverlayCount() : 0;
    };
    // The first use has no earlier search: nothing is stacked, but its search keeps `first`.
    p.bar(0).CreatPropImmediately(3005);
    p.Steps(1);
    p.bar(0).UseItem({p.bar(0).PropItemList[0]->ID, 3 * 4096, 8 * 4096});
    EXPECT_EQ(layers(first), 0);
    ASSERT_NE(p.bar(0).PropItemList[0]->Targets(), nullptr);
    // Placed on the same spot as the first monster but after the search. The item is also not one
    // of those that stack at spawning, so this monster must stay without the buff.
    Monster* second = p.w.run->PlaceMonster(flowtest::kWalker, FixVector2(Fix64(3), Fix64(8)), 1);
    p.bar(0).CreatPropImmediately(3005);
    p.Steps(1);
    // No drop point is given, yet the targets kept by the slot remain usable even though a new
    // item now fills it.
    p.bar(0).UseItem({p.bar(0).PropItemList[0]->ID});
    EXPECT_EQ(layers(first), 2);   // the second use of the item
    EXPECT_EQ(layers(second), 0);  // not in the earlier search
}

TEST(PropController, RandomTargetSearchesDrawFromTheSearchedSide) {
    // The same pair with and without one use of a random-pick item aimed at the opposing side:
    // only the opposing side's generator moves.
    const auto run = [](bool use) {
        PropWorld p;
        p.Action(45, ActionType::RemoveBuff, {1});
        p.LastAction().TargetArgs = PropWorld::Around(table::TargetRule::RealRandom, 1);
        p.Item(3006, table::PropSide::Enemy, {45});
        p.Make();
        // Three candidates for one pick, so the choice needs a draw.
        for (int32_t y : {7, 8, 9}) p.w.run->PlaceMonster(flowtest::kWalker, FixVector2(Fix64(3), Fix64(y)), 1);
        p.bar(0).CreatPropImmediately(3006);
        p.Steps(1);
        if (use) {
            p.bar(0).UseItem({p.bar(0).PropItemList[0]->ID, 3 * 4096, 8 * 4096});
            EXPECT_EQ(p.bar(0).PropItemList[0]->Targets()->size(), 1u);
        }
        // The next number serves as a probe of each generator: the same state gives the same
        // number. The wide range makes a chance match after an extra draw very unlikely.
        return std::make_pair(p.side(0).Random->Next(1 << 30), p.side(1).Random->Next(1 << 30));
    };
    const auto plain = run(false);
    const auto used = run(true);
    EXPECT_EQ(used.first, plain.first);
    EXPECT_NE(used.second, plain.second);
}

TEST(PropController, PerLevelListsReadTheFirstEntryOutsideTheListAndZeroWhenEmpty) {
    struct Case {
        std::vector<int32_t> para1;
        int32_t level;
        Fix64 ban;
    };
    // Levels count from 1, so level 2 of {5, 7} reads 7. Levels 3 and 0 lie outside the list and
    // read the first entry, 5; an empty list gives 0.
    const Case cases[] = {{{5, 7}, 2, Fix64(7)}, {{5, 7}, 3, Fix64(5)}, {{5, 7}, 0, Fix64(5)}, {{}, 1, Fix64()}};
    for (const Case& c : cases) {
        PropWorld p;
        for (auto& a : p.w.config->PropAction) {
            if (a.Id != 32) continue;
            a.ActionPara1.clear();
            for (int32_t v : c.para1) a.ActionPara1.push_back(Fix64(v));
        }
        for (auto* info : {p.w.info.get(), p.opponent.get()})
            info->PropList = {{kSteal, 1}, {kBan, c.level}, {kOther, 1}};
        p.Make();
        // An old ban of 9 s, so that the 0 expected from the empty list is seen to be written and
        // is not just the starting value.
        p.bar(1).ForBiddenTime = Fix64(9);
        p.bar(0).CreatPropImmediately(kBan);
        p.Steps(1);
        p.bar(0).UseItem({p.bar(0).PropItemList[0]->ID});
        EXPECT_EQ(p.bar(1).ForBiddenTime, c.ban) << c.para1.size() << " entries, level " << c.level;
    }
}

// The draw is made before the item's row is looked up, so it counts even when the fill fails. The
// bar then tries again on each update, with one more draw and a countdown that goes further below
// zero.
TEST(PropController, AnItemWithoutItsRowTakesTheDrawAndTheSlotKeepsRecharging) {
    PropWorld p;
    p.w.info->PropList = {{3999, 1}};
    base::SetLogEcho(false);
    base::LogCapture capture;
    p.Make();
    PropController& bar = p.bar(0);
    p.Steps(301);
    const int32_t before = p.Draws(0);
    p.Steps(1);
    EXPECT_EQ(p.Draws(0), before + 1);
    EXPECT_TRUE(capture.Contains("battle item 3999 has no row; the slot stays empty"));
    EXPECT_TRUE(bar.PropItemList[0]->IsEmpty());
    // The slot is still the one being recharged, so the next update tries it again instead of
    // moving on.
    EXPECT_EQ(bar.CurCDItem, bar.PropItemList[0].get());
    p.Steps(1);
    base::SetLogEcho(true);
    EXPECT_EQ(p.Draws(0), before + 2);
    // One more frame of 273 on top of -253 gives -526.
    EXPECT_EQ(bar.PropItemList[0]->CD.RawValue(), -253 - 273);
    // No item was made, so no number was used up.
    EXPECT_EQ(bar.Number, 1);
}

TEST(PropController, AnActionWithoutItsRowIsLeftOut) {
    PropWorld p;
    p.Item(3007, table::PropSide::Enemy, {4999, 31});
    p.Make();
    p.side(1).Gold(Fix64(100));
    base::SetLogEcho(false);
    base::LogCapture capture;
    // The list is resolved when the slot fills: the unknown action is dropped and reported then,
    // before the item is used.
    p.bar(0).CreatPropImmediately(3007);
    p.Steps(1);
    base::SetLogEcho(true);
    EXPECT_TRUE(capture.Contains("battle item 3007: action 4999 has no row and is left out"));
    ASSERT_EQ(p.bar(0).PropItemList[0]->ActionList.size(), 1u);
    p.bar(0).UseItem({p.bar(0).PropItemList[0]->ID});
    // The action listed after the unknown one still works: 30 % of 100 is taken.
    EXPECT_EQ(p.side(1).Gold(), Fix64(70));
}

TEST(PropController, ResumeHPHealsMonstersAndSkipsOtherTargets) {
    PropWorld p;
    p.Action(46, ActionType::ResumeHP, {30});
    p.LastAction().ActionPara2 = {Fix64()};
    p.LastAction().PropSide = table::PropSide::Self;
    p.LastAction().TargetArgs = PropWorld::Around(table::TargetRule::All, 1000, true);
    p.Item(3008, table::PropSide::Self, {46});
    p.Make();
    Tower* tower = p.w.run->PlaceTower(flowtest::kTower, BattleGrid(3, 5));
    Monster* monster = p.w.run->PlaceMonster(flowtest::kWalker, FixVector2(Fix64(3), Fix64(8)), 0);
    ASSERT_NE(tower, nullptr);
    ASSERT_NE(monster, nullptr);
    p.bar(0).CreatPropImmediately(3008);
    p.Steps(1);
    // Health is set after the step, so nothing that happens in the step can change the starting
    // values.
    tower->Prop->Hp = Fix64(50);
    // Includes monsters the wave may have brought, since the search can find those too.
    for (Unit* u : p.side(0).Monsters) static_cast<Monster*>(u)->Prop->HP = Fix64(40);
    p.bar(0).UseItem({p.bar(0).PropItemList[0]->ID, 3 * 4096, 6 * 4096});
    const std::vector<Unit*>& targets = *p.bar(0).PropItemList[0]->Targets();
    // Shows that the tower was among the targets. Its unchanged health below then means it was
    // skipped and not just missed by the search.
    ASSERT_EQ(std::count(targets.begin(), targets.end(), tower), 1);
    ASSERT_EQ(std::count(targets.begin(), targets.end(), monster), 1);
    for (Unit* u : targets)
        if (u->Kind() == UnitKind::Monster) {
            EXPECT_EQ(static_cast<Monster*>(u)->Prop->HP, Fix64(70));
        }
    EXPECT_EQ(tower->Prop->Hp, Fix64(50));
}

TEST(PropController, WithoutAnArenaRowPricesAreZeroAndTheBarNeverFills) {
    PropWorld p;
    p.w.config->Arena.clear();
    base::SetLogEcho(false);
    // Set before Make because the missing row is reported while the bar is being built.
    base::LogCapture capture;
    p.Make();
    base::SetLogEcho(true);
    EXPECT_TRUE(capture.Contains("no arena row for the medal count: the item bar never recharges"));
    PropController& bar = p.bar(0);
    EXPECT_EQ(bar.BuySlotCost(), 0);
    EXPECT_EQ(bar.BuyCdCost(), Fix64());
    EXPECT_EQ(bar.MaxSlot, 0);
    // 2000 frames are about 133 s, far beyond a normal recharge of 20 s but nothing against the
    // time this slot has left.
    p.Steps(2000);
    EXPECT_TRUE(bar.PropItemList[0]->IsEmpty());
    EXPECT_GT(bar.PropItemList[0]->CD, Fix64(1000000));
}

TEST(PropController, EachSideKeepsTheSlotLimitOfItsOwnArenaRow) {
    // A second grade of two slot prices for 100 medals: the opponent's bar is made second and
    // must not change the first side's limit.
    PropWorld p;
    // A copy and not a reference, since adding it below can move the rows of the same vector.
    table::ArenaDefine grade = p.w.config->Arena.front();
    grade.id = 2;
    grade.Level = 1;
    grade.LimitMedalNumber = 100;
    grade.CostSlot = {"100", "200"};
    p.w.config->Arena.push_back(grade);
    // Only the opponent has the 100 medals of the second grade; the first side stays in the grade
    // that starts at 0.
    p.opponent->Playerinfo.medal = 100;
    p.Make();
    EXPECT_EQ(p.bar(0).MaxSlot, 3);
    EXPECT_EQ(p.bar(1).MaxSlot, 2);
}

TEST(PropController, TheCutPriceReadsItsTextStraightToSinglePrecision) {
    // 94.03 x 0.67f is 63.0001 from the text; from Fix64 (94.0297852) it would be 62.9999.
    struct Case {
        std::string cost;
        int32_t priceDown;
        // The price is cut to a whole number, so a product just below 63 would give 62. A text
        // beyond the range of int32_t gives the largest value and a text that is no number gives
        // 0.
        int32_t price;
    } cases[] = {{"94.03", 33, 63}, {"150", 0, 150}, {"3000000000", 0, 2147483647}, {"many", 0, 0}};
    for (const Case& c : cases) {
        PropWorld p;
        p.w.config->Arena.front().CostCD = {c.cost};
        p.Make();
        p.side(0).BattleProperty->PropPriceDown = Fix64(c.priceDown);
        EXPECT_EQ(p.bar(0).BuyCdCost(), Fix64(c.price)) << c.cost;
    }
}

TEST(PropController, SlotAndCutPricesByPurchasesAndThePriceCut) {
    struct Case {
        int32_t slotsBought;
        int32_t cutsBought;
        int32_t priceDown;
        int32_t slotPrice;
        int32_t cutPrice;
    };
    // Slots 100, 200, 300 and cuts 150, 300; a cut of 20 % is the factor raw 3277 on slots
    // (200 -> 160, 100 -> 80) and 0.8f on cuts (150 -> 120). The last entry repeats.
    const Case cases[] = {
        {0, 0, 0, 100, 150}, {1, 1, 0, 200, 300},  {2, 2, 0, 300, 300},  {3, 3, 0, 300, 300},
        {0, 0, 20, 80, 120}, {1, 0, 20, 160, 120}, {1, 1, 20, 160, 240},
    };
    for (const Case& c : cases) {
        PropWorld p;
        p.Make();
        PropController& bar = p.bar(0);
        // Enough for each purchase, so the prices below depend on the number of purchases alone.
        p.side(0).Gold(Fix64(100000));
        for (int32_t i = 0; i < c.slotsBought; ++i) ASSERT_TRUE(bar.BuySlot());
        for (int32_t i = 0; i < c.cutsBought; ++i) bar.BuyTimeCount();
        // Set after the purchases, so that only the prices read next are reduced and not those
        // already paid.
        p.side(0).BattleProperty->PropPriceDown = Fix64(c.priceDown);
        EXPECT_EQ(bar.BuySlotCost(), c.slotPrice) << c.slotsBought << " slots, " << c.priceDown << " %";
        EXPECT_EQ(bar.BuyCdCost(), Fix64(c.cutPrice)) << c.cutsBought << " cuts, " << c.priceDown << " %";
        EXPECT_EQ(bar.MaxSlot, 3);
        // True when the slots equal the limit: one at the start and two bought make 3. With three
        // bought there are 4 and it is false.
        EXPECT_EQ(bar.SlotFull(), c.slotsBought == 2);
        EXPECT_EQ(bar.TotalBuySlotCount, 2 + c.slotsBought);
    }
}

// Buys the time cut while one slot is already filled and the other has only been chosen. Both lose
// 5 s: the filled one goes from raw -253 to -20733, the chosen one from 20 s to 15 s.
TEST(PropController, BuyTimeCountCutsFilledSlotsBelowZeroToo) {
    PropWorld p;
    p.Make();
    PropController& bar = p.bar(0);
    p.side(0).Gold(Fix64(1000));
    ASSERT_TRUE(bar.BuySlot());
    p.Steps(302);  // slot 0 filled at raw -253, slot 1 chosen to recharge next
    ASSERT_FALSE(bar.PropItemList[0]->IsEmpty());
    ASSERT_EQ(bar.CurCDItem, bar.PropItemList[1].get());
    EXPECT_TRUE(p.Logged(0, "InitSlot "));
    bar.BuyTimeCount();
    EXPECT_EQ(bar.PropItemList[0]->CD.RawValue(), -253 - 5 * 4096);
    EXPECT_EQ(bar.PropItemList[0]->TotalCd, Fix64(15));
    EXPECT_EQ(bar.PropItemList[1]->CD, Fix64(15));
    // One slot for 100 and one cut for 150 leave 750.
    EXPECT_EQ(p.side(0).Gold(), Fix64(1000 - 100 - 150));
}

TEST(PropController, TheFirstFillMakesOneDrawAndTheSlotLogsEveryRechargeFrame) {
    PropWorld p;
    p.Make();
    p.Steps(302);
    // The wave spawner draws too; the bar's one draw is the only one of frame 302.
    int32_t draws = 0;
    int32_t frames = 0;
    for (const auto& l : p.logs[0]) {
        // Log lines begin with their frame number, so this counts the draws of frame 302 alone.
        draws += l.rfind("302 :", 0) == 0 && l.find("battleRandom") != std::string::npos ? 1 : 0;
        frames += l.find("PropItemData Update ") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(frames, 301);  // the first update only chooses the slot
    EXPECT_FALSE(p.bar(0).PropItemList[0]->IsEmpty());
}

// The item has a row but is not in the side's list, so there is no level to read and it counts as
// 0.
TEST(PropController, AForcedItemOutsideTheSetUpListIsFilledAtLevelZero) {
    PropWorld p;
    p.Item(3009, table::PropSide::Self, {});
    p.Make();
    p.bar(0).CreatPropImmediately(3009);
    p.Steps(1);
    EXPECT_EQ(p.bar(0).PropItemList[0]->PropID, 3009);
    EXPECT_EQ(p.bar(0).PropItemList[0]->Level, 0);
}

TEST(PropController, OnlyTheThreeListedItemsStackOnMonstersSpawnedLater) {
    // The last id is the counterexample: its set-up is the same as for the other three, but
    // monsters spawned later get nothing from it.
    for (const int32_t id : {2000100, 2000500, 2000700, 2000200}) {
        PropWorld p;
        table::BuffDefine buff;
        buff.id = 9001;
        buff.MaxOverlayCount = 5;
        p.w.config->Buff.push_back(buff);
        p.Action(40, ActionType::AddBuffOverlay, {9001});
        p.LastAction().ActionPara2 = {Fix64(10)};
        p.Item(id, table::PropSide::Enemy, {40});
        p.w.info->PropList.push_back({id, 1});
        p.Make();
        // Entered by hand instead of using the item twice; it gives the number of layers expected
        // below.
        p.bar(0).PropUseCount[id] = 2;
        Monster* later = p.w.run->PlaceMonster(flowtest::kWalker, FixVector2(Fix64(3), Fix64(8)), 1);
        ASSERT_NE(later, nullptr);
        auto* got = dynamic_cast<Buff*>(later->BuffManager->GetBuff(9001));
        if (id == 2000200) {
            EXPECT_EQ(got, nullptr);
        } else {
            ASSERT_NE(got, nullptr) << id;
            EXPECT_EQ(got->OverlayCount(), 2) << id;
        }
    }
}

namespace {

// An item whose one action (51, AddBuff) has ActionPara2 [100, 50], changed by the hero's item
// features: a talent of the hero (at the hero's level) and optionally a rune (at its own level),
// each adding one ActionParaChange on ActionPara2 with the given ActionPara3.
struct ChangedItem {
    // Builds the item and the levels only. Talent and Rune add the features afterwards, and Fill
    // must come last because it makes the battles.
    ChangedItem(int32_t itemLevel, int32_t heroLevel) {
        p.Action(51, ActionType::AddBuff, {9001});
        p.LastAction().ActionPara2 = {Fix64(100), Fix64(50)};
        p.Item(3010, table::PropSide::Self, {51});
        p.w.info->PropList.push_back({3010, itemLevel});
        p.w.info->hero.Level = heroLevel;
    }
    int32_t Change(int32_t id, std::vector<int32_t> para3) {
        // The first list names the action to change, 51, and the second which of its lists. The
        // third holds the percentages, picked by level. The returned id goes to Talent, to Rune or
        // straight into an item's list.
        p.Action(id, ActionType::ActionParaChange, {51});
        p.LastAction().ActionPara2 = {Fix64(2)};
        for (int32_t v : para3) p.LastAction().ActionPara3.push_back(Fix64(v));
        return id;
    }
    void Talent(int32_t change) {
        table::HeroFeatureActionDefine action;
        action.id = 5001;
        action.HeroFeatureType = table::HeroFeatureType::ModifyProp;
        // A feature action links the item it applies to with the change action to carry out. The
        // talent row leads to this action, and the hero's own feature list below switches the
        // talent on.
        action.ActionArgs1 = {Fix64(3010)};
        action.ActionArgs2 = {Fix64(change)};
        p.w.config->HeroFeatureAction.push_back(action);
        table::HeroFeatureDefine talent;
        talent.id = 30;
        talent.HeroId = flowtest::kHero;
        talent.God = true;
        talent.Stage = 30;
        talent.ActionList = {5001};
        p.w.config->HeroFeature.push_back(talent);
        p.w.info->hero.heroFeatures.insert({30, 1});
    }
    void Rune(int32_t change, int32_t level) {
        table::RuneActionDefine action;
        // The same link as for the talent, but reached through the rune rows. The level comes from
        // the side's rune list and not from the hero.
        action.Id = 801;
        action.HeroFeatureType = table::HeroFeatureType::ModifyProp;
        action.ActionArgs1 = {Fix64(3010)};
        action.ActionArgs2 = {Fix64(change)};
        p.w.config->RuneAction.push_back(action);
        table::RuneDefine rune;
        rune.Id = 80;
        rune.ActionList = {801};
        p.w.config->Rune.push_back(rune);
        p.w.info->RuneList.push_back({80, level});
    }
    // Makes the battles and forces the item into slot 0; the step does the filling, and with it
    // the changes to the actions. The returned slot belongs to the bar, so it lives as long as
    // this object does.
    PropItemData& Fill() {
        p.Make();
        p.bar(0).CreatPropImmediately(3010);
        p.Steps(1);
        return *p.bar(0).PropItemList[0];
    }
    PropWorld p;
};

}  // namespace

TEST(PropItemData, HeroItemFeaturesChangeTheActionsAtTheChosenLevel) {
    struct Case {
        const char* name;
        std::vector<int32_t> para3;
        int32_t itemLevel;
        int32_t heroLevel;
        std::vector<int64_t> para2Raw;
    };
    // The rounded factor 4915 gives these raw values for 20 %: 100 * 4915 and 50 * 4915. For 50 %
    // the factor 6144 is exact, so the next list holds exactly 150 and 75.
    const std::vector<int64_t> by20 = {491500, 245750};
    const std::vector<int64_t> by50 = {150 * 4096, 75 * 4096};
    // Two lookups work together. The length of the percentage list is compared with the item's
    // level, and only a longer list is read at the feature's level: {20, 50} at item level 1 and
    // hero level 2 gives 50, at item level 2 it gives 20.
    const Case cases[] = {
        {"one value", {20}, 1, 1, by20},
        {"more values than the item's level: the feature's level picks", {20, 50}, 1, 2, by50},
        {"no more values than the item's level: the first", {20, 50}, 2, 2, by20},
        // Past the list's end: its first entry; an empty list is 0 (no change).
        {"the feature's level past the list", {20, 50}, 1, 5, by20},
        {"an empty list", {}, 0, 1, {100 * 4096, 50 * 4096}},
    };
    for (const Case& c : cases) {
        ChangedItem item(c.itemLevel, c.heroLevel);
        item.Talent(item.Change(52, c.para3));
        PropItemData& slot = item.Fill();
        ASSERT_EQ(slot.ActionList.size(), 1u) << c.name;  // the change itself is taken out
        std::vector<int64_t> raw;
        for (Fix64 v : slot.ActionList[0].ActionPara2) raw.push_back(v.RawValue());
        EXPECT_EQ(raw, c.para2Raw) << c.name;
        // The slot takes on the feature's level in place of the item's own.
        EXPECT_EQ(slot.Level, c.heroLevel) << c.name;
    }
}

TEST(PropItemData, WithoutFeaturesTheChangeStaysAndDoesNothing) {
    ChangedItem item(1, 1);
    // Here the change stands in the item's own list with no feature pointing to it, so it is
    // neither applied nor removed.
    item.p.w.config->Prop.back().ActionList.push_back(item.Change(52, {50}));
    PropItemData& slot = item.Fill();
    ASSERT_EQ(slot.ActionList.size(), 2u);
    EXPECT_EQ(slot.ActionList[0].ActionPara2, (std::vector<Fix64>{Fix64(100), Fix64(50)}));
    EXPECT_EQ(slot.ActionList[1].Action, ActionType::ActionParaChange);
    item.p.bar(0).UseItem({slot.ID});
    EXPECT_TRUE(slot.IsEmpty());
}

TEST(PropItemData, TwoFeatureEntriesChangeInTurnAndTheLastLevelStays) {
    ChangedItem item(1, 1);
    item.Talent(item.Change(52, {50}));
    item.Rune(item.Change(53, {50}), 3);
    PropItemData& slot = item.Fill();
    // Both changes are taken out of the list, leaving the real action. 100 becomes 150 and then
    // 225, and 50 becomes 75 and then 112.5.
    ASSERT_EQ(slot.ActionList.size(), 1u);
    // x 1.5 once per entry: the rune's turn does not apply the talent's change again.
    EXPECT_EQ(slot.ActionList[0].ActionPara2, (std::vector<Fix64>{Fix64(225), Fix64(225) / Fix64(2)}));
    // The rune comes second, so its level 3 replaces the talent's level 1.
    EXPECT_EQ(slot.Level, 3);
}

TEST(PropController, SpawnMonsterItemsSpawnAtTheSearchedSidesRoadStartWithTheLastWavesGoldGrowth) {
    PropWorld p;
    // Given in hundredths. The two waves differ, 2.5 and 3, so the value on the spawned monster
    // tells which wave it was taken from.
    p.w.map.Waves.back().GoldGrowUp = 250;
    p.w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
    p.w.map.Waves.back().GoldGrowUp = 300;
    p.Action(47, ActionType::SpawnMonster, {flowtest::kWalker});
    p.LastAction().ActionPara2 = {Fix64(10)};
    p.Action(48, ActionType::SpawnMonster, {4242});  // no such monster
    p.Item(3011, table::PropSide::Enemy, {47, 48});
    p.Make();
    std::vector<Monster*> spawned[2];
    for (size_t s = 0; s < 2; ++s)
        p.side(s).BattleEvent->MonsterSpawn.Add([&spawned, s](Monster* m) { spawned[s].push_back(m); });
    p.bar(0).CreatPropImmediately(3011);
    p.Steps(1);
    // Removes monsters that arrived during the step, so that the lists hold only what the item
    // spawns.
    spawned[0].clear();
    spawned[1].clear();
    base::SetLogEcho(false);
    base::LogCapture capture;
    p.bar(0).UseItem({p.bar(0).PropItemList[0]->ID});
    base::SetLogEcho(true);
    EXPECT_TRUE(spawned[0].empty());
    // One monster and not two: the action with the unknown id is reported and skipped without
    // stopping the other.
    ASSERT_EQ(spawned[1].size(), 1u);
    const BattleGrid start = p.side(1).Map->Path().front();
    const FixVector3 at = spawned[1][0]->Prop->Pos();
    EXPECT_EQ(FixVector2(at.x, at.z), FixVector2(Fix64(start.x), Fix64(start.y)));
    EXPECT_EQ(spawned[1][0]->Prop->GoldGrowUp, Fix64(3));  // the last wave's
    EXPECT_TRUE(capture.Contains("item monster 4242 not spawned: no row"));
}

TEST(PropController, HeroSkillCDCutsTheOwnHerosSkillsButNotItsNormalAttack) {
    PropWorld p;
    table::ActiveSkillDefine skill;
    skill.id = 910;
    skill.cd = Fix64(10);
    p.w.config->ActiveSkill.push_back(skill);
    // A percentage of the time still to wait: 25 % off 8 s leaves 6 s. Taken from the skill's full
    // 10 s it would leave 5.5.
    p.Action(49, ActionType::HeroSkillCD, {25});
    p.Item(3012, table::PropSide::Self, {49});
    p.Make();
    ::Hero& hero = *p.side(0).Hero;
    hero.AddActiveSkill(910, 1, false);
    for (ActiveSkillBase* s : hero.ActiveSkills) s->CD = Fix64(8);
    p.bar(0).CreatPropImmediately(3012);
    p.Steps(1);
    // The step has run the times down a little, so they are set again to give exact results.
    for (ActiveSkillBase* s : hero.ActiveSkills) s->CD = Fix64(8);
    p.bar(0).UseItem({p.bar(0).PropItemList[0]->ID});
    bool cut = false;
    for (ActiveSkillBase* s : hero.ActiveSkills) {
        EXPECT_EQ(s->CD, s->IsNormalAttack() ? Fix64(8) : Fix64(6));
        // Notes that at least one real skill was checked, since a hero with nothing but the normal
        // attack would pass the loop without testing the cut.
        cut = cut || !s->IsNormalAttack();
    }
    EXPECT_TRUE(cut);
    for (ActiveSkillBase* s : p.side(1).Hero->ActiveSkills) EXPECT_NE(s->CD, Fix64(6));
}

TEST(PropController, BuffItemsTakeTheirDurationAndStrengthByTheSetUpLevel) {
    struct Case {
        ActionType kind;
        std::vector<int32_t> para2;
        int32_t level;
        Fix64 duration;
        Fix64 rate;
    };
    // StrongBuff reads the same list twice, the first entry as the strength and the entry at the
    // item's level as the duration. At level 1 both are therefore 7.
    const Case cases[] = {
        {ActionType::AddBuff, {7}, 2, Fix64(7), Fix64()},  // one entry: whatever the level
        {ActionType::AddBuff, {7, 9}, 2, Fix64(9), Fix64()},
        {ActionType::StrongBuff, {7, 9}, 2, Fix64(9), Fix64(7)},  // the first entry is the strength
        {ActionType::StrongBuff, {7, 9}, 1, Fix64(7), Fix64(7)},
    };
    for (const Case& c : cases) {
        PropWorld p;
        table::BuffDefine buff;
        buff.id = 9003;
        p.w.config->Buff.push_back(buff);
        p.Action(50, c.kind, {9003});
        p.LastAction().PropSide = table::PropSide::Self;
        p.LastAction().TargetArgs = PropWorld::Around(table::TargetRule::All, 1000);
        for (int32_t v : c.para2) p.LastAction().ActionPara2.push_back(Fix64(v));
        p.Item(3013, table::PropSide::Self, {50});
        // The level in the side's list is the one the durations are read at, and the buff carries
        // it too.
        p.w.info->PropList.push_back({3013, c.level});
        p.Make();
        Monster* monster = p.w.run->PlaceMonster(flowtest::kWalker, FixVector2(Fix64(3), Fix64(8)), 0);
        ASSERT_NE(monster, nullptr);
        p.bar(0).CreatPropImmediately(3013);
        p.Steps(1);
        p.bar(0).UseItem({p.bar(0).PropItemList[0]->ID, 3 * 4096, 8 * 4096});
        auto* got = dynamic_cast<Buff*>(monster->BuffManager->GetBuff(9003));
        ASSERT_NE(got, nullptr) << static_cast<int>(c.kind) << " level " << c.level;
        EXPECT_EQ(got->initDuration, c.duration) << static_cast<int>(c.kind) << " level " << c.level;
        EXPECT_EQ(got->rate, c.rate) << static_cast<int>(c.kind) << " level " << c.level;
        EXPECT_EQ(got->Level, c.level);
    }
}

TEST(PropController, BuildTowerPlacesATemporaryTowerOnTheOwnSideAtTheShiftedDropPoint) {
    PropWorld p;
    p.Action(51, ActionType::BuildTower, {flowtest::kTower});
    // The lists are the life of the tower in seconds, a value of 50, and the shift added to both
    // coordinates of the drop point.
    p.LastAction().ActionPara2 = {Fix64(4)};
    p.LastAction().ActionPara3 = {Fix64(50)};
    p.LastAction().ActionPara4 = {Fix64(1) / Fix64(2)};
    p.Item(3014, table::PropSide::Enemy, {51});
    p.Make();
    std::vector<Tower*> spawned[2];
    for (size_t s = 0; s < 2; ++s)
        p.side(s).BattleEvent->TowerSpawn.Add([&spawned, s](Tower* t) { spawned[s].push_back(t); });
    // Without a drop point nothing is built.
    p.bar(0).CreatPropImmediately(3014);
    p.Steps(1);
    p.bar(0).UseItem({p.bar(0).PropItemList[0]->ID});
    EXPECT_TRUE(spawned[0].empty());
    p.bar(0).CreatPropImmediately(3014);
    p.Steps(1);
    p.bar(0).UseItem({p.bar(0).PropItemList[0]->ID, 3 * 4096, 2 * 4096});
    p.Steps(1);
    EXPECT_TRUE(spawned[1].empty());
    // The item is marked for the enemy, yet the tower must appear on the user's side only. The
    // point (3, 2) shifted by one half becomes (3.5, 2.5).
    ASSERT_EQ(spawned[0].size(), 1u);
    const FixVector3 at = spawned[0][0]->Prop->Pos();
    EXPECT_EQ(FixVector2(at.x, at.z), FixVector2(Fix64(3) + Fix64(1) / Fix64(2), Fix64(2) + Fix64(1) / Fix64(2)));
    // 4 s are raw 16384, which is 60 whole frames and a rest; the 2 added frames cover the rest
    // and the removal.
    p.Steps(4 * 4096 / 273 + 2);  // its 4 s are over
    EXPECT_TRUE(spawned[0][0]->IsDead);
}

TEST(PropController, ASideWithoutAnOpponentSkipsTheItemsThatNeedOneAndSaysSo) {
    // A PvP side made alone: the items aimed at the opposing side have nothing to act on.
    PropWorld p;
    table::EffectDefine born;
    born.id = 801;
    born.EffectName = {"fx_born"};
    p.w.config->Effect.push_back(born);
    // Four actions that need the other side in one item, so a single use shows that each is
    // skipped by itself and none keeps the next from running.
    p.Item(3015, table::PropSide::Enemy,
           {31, 32, p.Action(52, ActionType::BornEffect, {801}),
            p.Action(53, ActionType::SpawnMonster, {flowtest::kWalker})});
    p.w.info->PropList.push_back({3015, 1});
    // Makes the first side alone, without the pair that PropWorld's own Make would build.
    p.w.Make();
    auto* bar = dynamic_cast<PropController*>(p.w.battle().PropController.get());
    ASSERT_NE(bar, nullptr);
    p.w.battle().Gold(Fix64(100));
    bar->CreatPropImmediately(3015);
    p.w.Steps(1);
    base::SetLogEcho(false);
    base::LogCapture capture;
    bar->UseItem({bar->PropItemList[0]->ID, 3 * 4096, 8 * 4096});
    base::SetLogEcho(true);
    for (const char* line :
         {"item StealGold skipped: no opposing side", "item ForbidenProp skipped: no item bar on the banned side",
          "item BornEffect skipped: no opposing side", "item SpawnMonster skipped: no opposing side"})
        EXPECT_TRUE(capture.Contains(line)) << line;
    // With nobody to steal from, the user gains nothing either.
    EXPECT_EQ(p.w.battle().Gold(), Fix64(100));
    EXPECT_TRUE(bar->PropItemList[0]->IsEmpty());  // the use itself went through
}
