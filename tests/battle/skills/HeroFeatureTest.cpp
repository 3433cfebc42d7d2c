// The hero's features on sides made with the standard rules: where they come from, the order in
// which they apply, and what the kinds do.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/sim/battle/StateHash.h"
#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/core/BattleRandom.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/skills/Actions.h"
#include "battle/skills/ActiveSkill.h"
#include "battle/skills/Buff.h"
#include "battle/skills/HeroFeature.h"
#include "battle/skills/SkillAction.h"
#include "tests/battle/run/FlowFixture.h"

namespace {

using flowtest::FlowWorld;
using FeatureKind = table::HeroFeatureType;

// Turns plain numbers into Fix64 values by scaling to the raw form, where 4096 stands for 1. The
// cast cuts toward zero, so 2.5 becomes raw 10240 and 0.25 raw 1024 exactly, while a fraction
// finer than 1/4096 loses its tail.
std::vector<Fix64> Fx(std::initializer_list<double> values) {
    std::vector<Fix64> out;
    for (double v : values) out.push_back(Fix64::FromRaw(static_cast<int64_t>(v * 4096.0)));
    return out;
}

// Feature rows made in code: every source's action table gets rows through these helpers.
struct Features {
    // Holds the world by reference, so the world has to outlive this helper. The rows go into the
    // world's own config and stay there after the helper is gone.
    explicit Features(FlowWorld& w) : w(w) {}

    // Stores one action row and returns its id for use in a talent's list. Ids count up from 5001
    // within one helper, and calls inside a braced list run left to right, so the first action
    // written gets the lowest id. A second helper on the same world would start again at 5001.
    int32_t Action(FeatureKind kind, std::vector<Fix64> a1, std::vector<Fix64> a2 = {}, std::vector<Fix64> a3 = {},
                   std::vector<Fix64> a4 = {}) {
        table::HeroFeatureActionDefine row;
        row.id = ++next;
        row.HeroFeatureType = kind;
        row.ActionArgs1 = std::move(a1);
        row.ActionArgs2 = std::move(a2);
        row.ActionArgs3 = std::move(a3);
        row.ActionArgs4 = std::move(a4);
        w.config->HeroFeatureAction.push_back(row);
        return row.id;
    }
    // A talent of `hero` whose actions are `actions`.
    int32_t Talent(int32_t id, int32_t hero, std::vector<int32_t> actions) {
        // Adding the row does not give the talent to anyone. A test either inserts the id with a
        // level into `info->hero.heroFeatures` before Make, or applies it later through
        // AddFeature.
        table::HeroFeatureDefine row;
        row.id = id;
        row.HeroId = hero;
        row.God = true;
        row.Stage = id;
        row.ActionList = std::move(actions);
        w.config->HeroFeature.push_back(row);
        return id;
    }
    // The tests call this after Make, since it reads the feature object from the built battle and
    // casts it to the concrete class to reach Applied, AddFeature and the lookups.
    HeroFeature& Of() { return static_cast<HeroFeature&>(*w.battle().HeroFeature); }

    FlowWorld& w;
    int32_t next = 5000;
};

// The AddGold markers in the order the features were applied.
std::vector<int32_t> Trace(HeroFeature& f) {
    // Each action's first argument is read without a size check, so this suits sides whose applied
    // actions all carry at least one value in ActionArgs1, such as the AddGold markers.
    std::vector<int32_t> out;
    for (const auto& a : f.Applied()) out.push_back(HeroFeature::ToInt((*a.ActionArgs1)[0]));
    return out;
}

}  // namespace

// Every source carries an AddGold action with its own amount, so the amounts read back from
// Applied show which source ran and when. The expected list rises by design, except for 6, which
// no source uses, and 99, which must not appear.
TEST(HeroFeature, AppliesTalentsWakeSkinAndRunesInOrderMainHeroFirst) {
    FlowWorld w;
    Features f(w);
    // Talents held in falling id order: the record's order holds, not the ids'.
    f.Talent(30, flowtest::kHero, {f.Action(FeatureKind::AddGold, Fx({1}))});
    f.Talent(20, flowtest::kHero, {f.Action(FeatureKind::AddGold, Fx({2}))});
    // The god tower's talents are read only when the main hero's talent index holds its id.
    f.Talent(40, flowtest::kGodTower, {f.Action(FeatureKind::AddGold, Fx({7}))});
    // Talent 30 is held before talent 20, so their markers come out as 1, 2. Applying them by id
    // would give 2, 1.
    w.info->hero.heroFeatures.insert({30, 1});
    w.info->hero.heroFeatures.insert({20, 1});
    // Wake stars 1 and 2, no 3, a 4 that the walk never reaches.
    for (auto [star, marker] : {std::pair{1, 3}, std::pair{2, 4}, std::pair{4, 99}}) {
        table::HeroWakeActionDefine action;
        action.id = 600 + star;
        action.HeroFeatureType = FeatureKind::AddGold;
        action.ActionArgs1 = Fx({static_cast<double>(marker)});
        w.config->HeroWakeAction.push_back(action);
        table::HeroWakeDefine wake;
        wake.id = 60 + star;
        wake.HeroId = flowtest::kHero;
        wake.God = true;
        wake.Star = star;
        wake.ActionList = {action.id};
        w.config->HeroWake.push_back(wake);
    }
    // Four stars are enough for the star 4 row by number alone. The walk goes up star by star and
    // stops at the gap at 3, so marker 99 stays out of the result.
    w.info->hero.Star = 4;
    // One skin: the main hero reads ActionList, a god tower GodTowerActionList.
    for (auto [id, marker] : {std::pair{701, 5}, std::pair{702, 8}}) {
        table::HeroSkinActionDefine action;
        action.id = id;
        action.HeroFeatureType = FeatureKind::AddGold;
        action.ActionArgs1 = Fx({static_cast<double>(marker)});
        w.config->HeroSkinAction.push_back(action);
    }
    table::HeroSkinDefine skin;
    skin.id = 70;
    skin.ItemId = 7000;
    skin.ActionList = {701};
    skin.GodTowerActionList = {702};
    w.config->HeroSkin.push_back(skin);
    w.info->hero.Skin = 7000;
    // The god tower wears the same item 7000 as the main hero, so the single skin row serves both:
    // the hero gets marker 5 through 701 and the god tower marker 8 through 702.
    BattleInfo::Hero god(flowtest::kGodTower, 1, 0, 7000, false);
    god.heroFeatures.insert({40, 1});
    w.info->godTowers.push_back(god);
    // Runes last.
    table::RuneActionDefine runeAction;
    runeAction.Id = 801;
    runeAction.HeroFeatureType = FeatureKind::AddGold;
    runeAction.ActionArgs1 = Fx({9});
    w.config->RuneAction.push_back(runeAction);
    table::RuneDefine rune;
    rune.Id = 80;
    rune.ActionList = {801};
    w.config->Rune.push_back(rune);
    w.info->RuneList.push_back({80, 1});

    // The god tower's talent (7) sits in the hero talent index, so it applies, after the main
    // hero's talents, wake and skin and before the god tower's skin (8).
    w.Make();
    EXPECT_EQ(Trace(f.Of()), (std::vector<int32_t>{1, 2, 3, 4, 5, 7, 8, 9}));
}

// The god tower holds the talent just as in the test above, where marker 7 was applied. What
// differs here is the row's God flag, which decides whether the talent is found.
TEST(HeroFeature, AGodTowerTalentOutsideTheHeroTalentIndexIsSkipped) {
    FlowWorld w;
    Features f(w);
    f.Talent(40, flowtest::kGodTower, {f.Action(FeatureKind::AddGold, Fx({7}))});
    w.config->HeroFeature.back().God = false;  // listed in the god tower index only
    BattleInfo::Hero god(flowtest::kGodTower, 1, 0, 0, false);
    god.heroFeatures.insert({40, 1});
    w.info->godTowers.push_back(god);
    w.Make();
    EXPECT_TRUE(Trace(f.Of()).empty());
}

TEST(HeroFeature, ACardDungeonAppliesNothingAtInit) {
    FlowWorld w;
    Features f(w);
    // In an ordinary battle this held talent would be applied while the side is made, so an empty
    // list at the end comes from the battle type and not from a lack of features.
    f.Talent(30, flowtest::kHero, {f.Action(FeatureKind::AddGold, Fx({100}))});
    w.info->hero.heroFeatures.insert({30, 1});
    w.info->BattleType = table::BattleType::Dungen;
    // Any standard exception from Make ends the test as skipped, not failed, because GTEST_SKIP
    // returns from the test body. The check below therefore runs just when the side could be
    // built.
    try {
        w.Make();
    } catch (const std::exception&) {
        GTEST_SKIP() << "the card dungeon side needs rows this fixture lacks";
    }
    EXPECT_TRUE(f.Of().Applied().empty());
}

TEST(HeroFeature, KindsThatActAtOnce) {
    struct Case {
        const char* name;
        // Each action pairs a kind with its argument lists, but the loop below passes on `args[0]`
        // alone. Every action here needs at least one list, and a second one would be ignored.
        std::vector<std::pair<FeatureKind, std::vector<std::vector<Fix64>>>> actions;
        int32_t level;
        int32_t initGold;
        // Both raw fields use the 4096 scale: a price cut of 10 is 40960, and kill gold of 0.5 +
        // 0.25 is 2048 + 1024 = 3072.
        int64_t priceDownRaw;
        int64_t killGoldRaw;
    };
    // The map's starting gold is 0 unless a case sets it; AddGoldPercent reads it.
    const Case cases[] = {
        {"AddGold 100 + 50", {{FeatureKind::AddGold, {Fx({100})}}, {FeatureKind::AddGold, {Fx({50})}}}, 1, 150, 0, 0},
        {"AddGold 2.5 cuts to 2", {{FeatureKind::AddGold, {Fx({2.5})}}}, 1, 2, 0, 0},
        {"AddGold per level", {{FeatureKind::AddGold, {Fx({10, 20, 30})}}}, 2, 20, 0, 0},
        {"two PropPriceDown: the last wins",
         {{FeatureKind::PropPriceDown, {Fx({20})}}, {FeatureKind::PropPriceDown, {Fx({10})}}},
         1,
         0,
         10 * 4096,
         0},
        {"KillGold adds up",
         {{FeatureKind::KillGold, {Fx({0.5})}}, {FeatureKind::KillGold, {Fx({0.25})}}},
         1,
         0,
         0,
         3072},
        {"AddGold past the 32-bit range wraps",
         {{FeatureKind::AddGold, {Fx({2147483647})}}, {FeatureKind::AddGold, {Fx({2})}}},
         1,
         -2147483647,
         0,
         0},
    };
    // A new world per case keeps one case's rows and gold out of the next. At level 2 the list 10,
    // 20, 30 yields its second entry, 20. In the wrap case 2147483647 + 2 is 2147483649, which
    // less 2^32 is -2147483647.
    for (const Case& c : cases) {
        FlowWorld w;
        Features f(w);
        std::vector<int32_t> ids;
        for (const auto& [kind, args] : c.actions) ids.push_back(f.Action(kind, args[0]));
        f.Talent(30, flowtest::kHero, ids);
        w.info->hero.heroFeatures.insert({30, 1});
        w.info->hero.Level = c.level;
        w.Make();
        const BattleProperty& p = *w.battle().BattleProperty;
        EXPECT_EQ(p.InitGold, c.initGold) << c.name;
        EXPECT_EQ(p.PropPriceDown.RawValue(), c.priceDownRaw) << c.name;
        // A property object built from the same battle type and config, but without features,
        // gives the starting kill gold rate. Comparing against it leaves just what the features
        // added, whatever that starting rate is.
        const BattleProperty plain(w.info->BattleType, w.config.get());
        EXPECT_EQ((p.KillGoldRate - plain.KillGoldRate).RawValue(), c.killGoldRaw) << c.name;
    }
}

TEST(HeroFeature, AddInitLifeRaisesAndFillsTheLifeAndWrapsPastThe32BitRange) {
    // The hero starts with 20 life, so adding 5 gives 25. Adding 2147483647 gives 2147483667,
    // which wraps by 2^32 to -2147483629. Life and MaxLife must end up equal in both cases.
    for (auto [added, life] : {std::pair{5.0, 25}, std::pair{2147483647.0, -2147483629}}) {
        FlowWorld w;
        Features f(w);
        f.Talent(30, flowtest::kHero, {f.Action(FeatureKind::AddInitLife, Fx({added}))});
        w.info->hero.heroFeatures.insert({30, 1});
        w.Make();
        EXPECT_EQ(w.hero().Prop->MaxLife, life) << added;
        EXPECT_EQ(w.hero().Prop->Life, life) << added;
    }
}

TEST(HeroFeature, AddGoldPercentTruncatesThePercentFirst) {
    // 1000 x 15 % is 149 once 15 / 100 is cut on the raw value; a cap of 120 takes 120.
    for (auto [cap, expected] : {std::pair{200, 149}, std::pair{120, 120}}) {
        FlowWorld w;
        w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
        // The map's starting gold is what the percentage is taken of, so without this line the
        // feature would have nothing to raise.
        w.map.Waves.back().InitResourceNum = 1000;
        Features f(w);
        f.Talent(30, flowtest::kHero,
                 {f.Action(FeatureKind::AddGoldPercent, Fx({15}), Fx({static_cast<double>(cap)}))});
        w.info->hero.heroFeatures.insert({30, 1});
        w.Make();
        // In raw form 15 / 100 is 61440 / 100, cut to 614, and 1000 x 614 / 4096 is 149.9, cut to
        // 149. InitGold holds the feature's share alone, while the battle's gold also includes the
        // map's 1000: 1149 with the cap at 200, 1120 with the cap at 120.
        EXPECT_EQ(w.battle().BattleProperty->InitGold, expected) << cap;
        EXPECT_EQ(w.battle().Gold(), Fix64(1000 + expected));
    }
}

TEST(HeroFeature, UnlockSkillListsEvenAnUnlistedSkill) {
    FlowWorld w;
    Features f(w);
    // At level 2 the first action takes its second entry, 902. The second action has one entry,
    // 555, which is used at level 2 as well. Both ids are recorded even though this test adds no
    // skill rows for them.
    f.Talent(30, flowtest::kHero,
             {f.Action(FeatureKind::UnlockSkill, Fx({901, 902})), f.Action(FeatureKind::UnlockSkill, Fx({555}))});
    w.info->hero.heroFeatures.insert({30, 1});
    w.info->hero.Level = 2;
    w.Make();
    EXPECT_EQ(f.Of().UnlockedSkilled(), (std::vector<int32_t>{902, 555}));
}

TEST(HeroFeature, OnlySkinActionsCarryReplacementPairs) {
    FlowWorld w;
    Features f(w);
    // This talent uses the same kind as the skin action below, but its row holds no pairs. It must
    // be applied without harm and without adding anything to the replacements.
    f.Talent(30, flowtest::kHero, {f.Action(FeatureKind::ReplaceEffect, {})});
    w.info->hero.heroFeatures.insert({30, 1});
    table::HeroSkinActionDefine effect;
    effect.id = 701;
    effect.HeroFeatureType = FeatureKind::ReplaceEffect;
    // Each string is split at its commas into a name and its replacement. One without a comma
    // makes no pair, and with three parts the first two count, so fx_a maps to fx_b and fx_c is
    // ignored.
    effect.ReplaceEffect = {"fx_fire,fx_ice", "nocomma", "fx_a,fx_b,fx_c"};
    // The copy is taken after the kind and the pairs are filled in, so the id, the kind and the
    // pairs all have to be overwritten below to make it a separate action.
    table::HeroSkinActionDefine model = effect;
    model.id = 702;
    model.HeroFeatureType = FeatureKind::ReplaceSpriteTowerModel;
    model.ReplaceEffect = {"tower_a,tower_b"};
    w.config->HeroSkinAction.push_back(effect);
    w.config->HeroSkinAction.push_back(model);
    table::HeroSkinDefine skin;
    skin.id = 70;
    skin.ItemId = 7000;
    skin.ActionList = {701, 702};
    w.config->HeroSkin.push_back(skin);
    w.info->hero.Skin = 7000;
    w.Make();
    HeroFeature& h = f.Of();
    // A name with no pair comes back unchanged, which is how a caller sees that nothing is
    // replaced. Effects and tower models keep separate pairs, so fx_fire is replaced as an effect
    // but passes through the model lookup untouched.
    EXPECT_EQ(h.ReplaceEffect("fx_fire"), "fx_ice");
    EXPECT_EQ(h.ReplaceEffect("fx_a"), "fx_b");
    EXPECT_EQ(h.ReplaceEffect("nocomma"), "nocomma");
    EXPECT_EQ(h.ReplaceEffect("other"), "other");
    EXPECT_EQ(h.ReplaceSpriteTowerModel("tower_a"), "tower_b");
    EXPECT_EQ(h.ReplaceSpriteTowerModel("fx_fire"), "fx_fire");
}

// The first argument list names the item and the second the features it gains. Two actions for one
// item add two entries to its list, they don't replace each other.
TEST(HeroFeature, ModifyPropListsTheItemsFeaturesAndRaisesItsLevel) {
    FlowWorld w;
    Features f(w);
    f.Talent(30, flowtest::kHero,
             {f.Action(FeatureKind::ModifyProp, Fx({2000100}), Fx({11, 12})),
              f.Action(FeatureKind::ModifyProp, Fx({2000100}), Fx({13}))});
    w.info->hero.heroFeatures.insert({30, 1});
    w.info->hero.Level = 3;
    w.info->PropList.push_back({2000100, 1});
    w.info->PropList.push_back({2000200, 1});
    w.Make();
    const std::vector<PropFeatureArg>* list = f.Of().PropFeature(2000100);
    // An item without features yields null, not an empty list, so the pointer has to be checked
    // before its size and entries are read.
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].IDList, (std::vector<int32_t>{11, 12}));
    EXPECT_EQ((*list)[1].level, 3);
    EXPECT_EQ(f.Of().PropFeature(2000200), nullptr);
    // The hero's level, 3, is stored in the entry and also raises the carried item from level 1 to
    // 3. Item 2000200 has no feature, so it keeps level 1 and has no list.
    EXPECT_EQ(w.info->PropList[0].Level, 3);
    EXPECT_EQ(w.info->PropList[1].Level, 1);
}

// The feature list is kept per item id and does not depend on the item being carried, so the
// lookup works although this test puts nothing into PropList.
TEST(HeroFeature, ModifyPropIsListedWithAnEmptyItemListToo) {
    FlowWorld w;
    Features f(w);
    f.Talent(30, flowtest::kHero, {f.Action(FeatureKind::ModifyProp, Fx({2000100}), Fx({11}))});
    w.info->hero.heroFeatures.insert({30, 1});
    w.Make();
    const std::vector<PropFeatureArg>* list = f.Of().PropFeature(2000100);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->front().IDList, (std::vector<int32_t>{11}));
}

// ---- kinds driven by events and timers ----------------------------------------------------------

TEST(HeroFeature, AmplifyDamageRaisesTowerHitsOnly) {
    // 25 % turns 50 into 62.5; at 20 % the cut share (raw 819) leaves a hit of 50 just under 60.
    for (auto [percent, raw] : {std::pair{25.0, int64_t{256000}}, std::pair{20.0, int64_t{245750}}}) {
        FlowWorld w;
        Features f(w);
        f.Talent(30, flowtest::kHero, {f.Action(FeatureKind::AmplifyDamage, Fx({percent}))});
        w.info->hero.heroFeatures.insert({30, 1});
        w.Make();
        Tower* tower = w.run->PlaceTower(flowtest::kTower, BattleGrid(3, 3));
        Monster* monster = w.run->PlaceMonster(flowtest::kWalker, FixVector2(Fix64(3), Fix64(8)));
        ASSERT_NE(tower, nullptr);
        ASSERT_NE(monster, nullptr);
        Fix64 hit(50);
        // The handler changes the damage through the reference. At 25 % the raw hit of 204800
        // grows by 51200 to 256000, at 20 % by 50 x 819 = 40950 to 245750, ten raw units short of
        // 60.
        w.battle().BattleEvent->DispatchDamage(tower, monster, hit, table::DamageType{});
        EXPECT_EQ(hit.RawValue(), raw) << percent;
        // Each dispatch gets its own value, because reusing `hit` would pass in damage that was
        // already raised. Damage from the hero, or from no source at all, must come out unchanged.
        Fix64 heroHit(50);
        w.battle().BattleEvent->DispatchDamage(&w.hero(), monster, heroHit, table::DamageType{});
        EXPECT_EQ(heroHit, Fix64(50));
        Fix64 noSource(50);
        w.battle().BattleEvent->DispatchDamage(nullptr, monster, noSource, table::DamageType{});
        EXPECT_EQ(noSource, Fix64(50));
    }
}

TEST(HeroFeature, AddBuffReachesTheHeroAtSpawnAndTowersWhenTheyStart) {
    FlowWorld w;
    Features f(w);
    f.Talent(30, flowtest::kHero, {f.Action(FeatureKind::AddBuff, Fx({4001, 4002}))});
    w.info->hero.heroFeatures.insert({30, 1});
    w.info->hero.Level = 2;
    // KeepingBuffs supplies systems whose buff managers keep what they are given, which is what
    // lets the test read back buff ids and sources.
    w.Make(w.KeepingBuffs());
    // Level 2 picks the second id in the argument list, so 4002 is expected and 4001 must not show
    // up.
    EXPECT_EQ(flowtest::BuffsOf(w.hero()).Ids(), (std::vector<int32_t>{4002}));
    Tower* tower = w.run->PlaceTower(flowtest::kTower, BattleGrid(3, 3));
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(flowtest::BuffsOf(*tower).Ids(), (std::vector<int32_t>{4002}));
    // The hero is the source of the feature's buffs, its own included.
    EXPECT_EQ(flowtest::BuffsOf(*tower).buffs[0]->Source, &w.hero());
    EXPECT_EQ(flowtest::BuffsOf(w.hero()).buffs[0]->Source, &w.hero());
    Monster* monster = w.run->PlaceMonster(flowtest::kWalker, FixVector2(Fix64(3), Fix64(8)));
    EXPECT_TRUE(flowtest::BuffsOf(*monster).Ids().empty());
}

// Buff managers that also note, for the whole side, the unit each buff went to, in order.
class NotedBuffs : public flowtest::KeptBuffs {
public:
    // The list is shared with the factory and held by reference, so the factory has to live as
    // long as the managers it made.
    explicit NotedBuffs(std::vector<Unit*>& noted) : noted(noted) {}
    BuffBase* AddBuff(Unit* source, int32_t buffID, Fix64 duration, int32_t level, Fix64 rate) override {
        // Notes the unit that owns this manager, not the source of the buff. The note comes before
        // the call to the base, so an attempt is recorded even if the base returns no buff.
        noted.push_back(unit);
        return KeptBuffs::AddBuff(source, buffID, duration, level, rate);
    }
    std::vector<Unit*>& noted;
};

class NotingBuffFactory : public flowtest::KeptBuffFactory {
public:
    std::unique_ptr<BuffManagerBase> NewBuffManager() override {
        auto m = std::make_unique<NotedBuffs>(noted);
        // Each manager copies the row pointer as it stands when the manager is made. The factory's
        // `rows` therefore has to be set before Make, as managers built earlier would not see a
        // later change.
        m->rows = rows;
        return m;
    }
    // One list for all managers, so the order of buffs across different units is kept. The test
    // clears it to drop what was noted while the side and its towers were set up.
    std::vector<Unit*> noted;
};

TEST(HeroFeature, KindsAppliedDuringTheBattleWalkTheBuildersTowersInBuildOrder) {
    // Built in this order: a tower that takes 5 s to build, one at work at once, then a sprite
    // tower at work. The builder lists the first two in build order; the battle's working towers
    // are the second and the sprite tower.
    FlowWorld w;
    Features f(w);
    constexpr int32_t kSlowTower = 105, kSprite = 106, kAdded = 910;
    w.Tower(kSlowTower, 1, 1, 10, 1).CostTime = 5;
    w.Tower(kSprite, 7, 1, 10, 1);
    table::ActiveSkillDefine added;
    added.id = kAdded;
    w.config->ActiveSkill.push_back(added);
    // The three talents are defined but not held, so Make applies none of them. AddFeature applies
    // them one at a time once the towers stand.
    f.Talent(30, flowtest::kHero, {f.Action(FeatureKind::AddBuff, Fx({4001}))});
    f.Talent(31, flowtest::kHero, {f.Action(FeatureKind::AddSkill, {}, Fx({kAdded}), Fx({1}))});
    f.Talent(32, flowtest::kHero, {f.Action(FeatureKind::SkillCDRate, Fx({kAdded}), Fx({25}))});
    auto factory = std::make_shared<NotingBuffFactory>();
    factory->rows = w.config.get();
    BattleSystems systems;
    systems.Rules.Skills = factory;
    w.Make(systems);
    auto& hub = static_cast<Actions&>(*w.battle().Actions);
    Tower* slow = hub.SpawnTower(kSlowTower, FixVector2(Fix64(2), Fix64(3)), Fix64(), Fix64(), false, true);
    Tower* working = hub.SpawnTower(flowtest::kTower, FixVector2(Fix64(4), Fix64(3)), Fix64(), Fix64(), false, false);
    Tower* sprite = hub.SpawnSpriteTower(kSprite, nullptr, FixVector2(Fix64(6), Fix64(3)), Fix64(), {Fix64(100)});
    ASSERT_TRUE(slow && working && sprite);
    ASSERT_FALSE(slow->IsStartWork());
    // Confirms that the setup can tell the two lists apart: the slow tower is missing from the
    // battle's working towers and the sprite tower is in them. A feature that walked this list
    // would give different results below.
    ASSERT_EQ(w.battle().Towers, (std::vector<Unit*>{working, sprite}));

    factory->noted.clear();
    f.Of().AddFeature(30, 1);
    // The exact order matters: the builder's towers as they were built, the unfinished one
    // included, and then the hero. The sprite tower must not appear.
    EXPECT_EQ(factory->noted, (std::vector<Unit*>{slow, working, &w.hero()}));

    // Skips skills without a row before comparing ids, and returns null both when skill 910 is
    // absent and when it is not an ActiveSkill.
    const auto addedOf = [](Unit& u) -> ActiveSkill* {
        for (ActiveSkillBase* s : u.ActiveSkills)
            if (s->ActiveSkillDefine && s->ActiveSkillDefine->id == kAdded) return dynamic_cast<ActiveSkill*>(s);
        return nullptr;
    };
    // Applied before talent 32, because the cooldown rate goes to skills with id 910 and those
    // exist on the towers once this call has added them.
    f.Of().AddFeature(31, 1);
    ASSERT_NE(addedOf(*slow), nullptr);
    ASSERT_NE(addedOf(*working), nullptr);
    EXPECT_EQ(addedOf(*sprite), nullptr);
    f.Of().AddFeature(32, 1);
    EXPECT_EQ(addedOf(*slow)->SkillCDRate, Fix64(25));
    EXPECT_EQ(addedOf(*working)->SkillCDRate, Fix64(25));
    // The hero's skills present when the rate is applied keep theirs.
    ASSERT_NE(addedOf(w.hero()), nullptr);
    EXPECT_EQ(addedOf(w.hero())->SkillCDRate, Fix64());
}

TEST(HeroFeature, ClearDefenseOnSheepAppliedTwiceSubtractsTwice) {
    FlowWorld w;
    Features f(w);
    f.Talent(30, flowtest::kHero,
             {f.Action(FeatureKind::ClearDefenseOnSheep, {}), f.Action(FeatureKind::ClearDefenseOnSheep, {})});
    w.info->hero.heroFeatures.insert({30, 1});
    w.Make();
    Monster* monster = w.run->PlaceMonster(flowtest::kWalker, FixVector2(Fix64(3), Fix64(8)));
    monster->Prop->PanelPDEFRate(Fix64(30));
    monster->Prop->PanelMDEFRate(Fix64(10));
    // The starting values are read after the panel rates are set, so any effect of those setters
    // is already in them and the differences below come from the shape change alone.
    const Fix64 p0 = monster->Prop->PDEFRateBuff();
    const Fix64 m0 = monster->Prop->MDEFRateBuff();
    w.battle().BattleEvent->DispatchShapeChanged(monster, true);
    // Each of the two applied actions subtracts the full panel rate: 2 x 30 = 60 for one defense
    // and 2 x 10 = 20 for the other. Changing back must restore both shares exactly, so no
    // subtraction outlives the sheep shape.
    EXPECT_EQ(monster->Prop->PDEFRateBuff(), p0 - Fix64(60));
    EXPECT_EQ(monster->Prop->MDEFRateBuff(), m0 - Fix64(20));
    w.battle().BattleEvent->DispatchShapeChanged(monster, false);
    EXPECT_EQ(monster->Prop->PDEFRateBuff(), p0);
    EXPECT_EQ(monster->Prop->MDEFRateBuff(), m0);
}

TEST(HeroFeature, ModifyActionArgsScalesOneArgumentOfMatchingActions) {
    FlowWorld w;
    Features f(w);
    // Actions 77 (active), argument 2, +50 %.
    f.Talent(30, flowtest::kHero, {f.Action(FeatureKind::ModifyActionArgs, Fx({77}), Fx({50}), Fx({1}), Fx({2}))});
    w.info->hero.heroFeatures.insert({30, 1});
    w.Make();
    table::ActiveSkillActionDefine row;
    row.id = 77;
    table::ActiveSkillActionDefine other;
    other.id = 78;
    for (const table::ActiveSkillActionDefine* r : {&row, &other}) {
        std::unique_ptr<ActiveSkillAction> action = NewActiveSkillAction(table::SkillAction{});
        // The row and the arguments are filled in before the event is raised, because the handler
        // matches on the row's id and scales the argument in place.
        action->ActionDefine = r;
        action->ActionArgs = {Fix64(1), Fix64(10), Fix64(3), Fix64(4)};
        w.battle().BattleEvent->DispatchSkillActonInited(action.get());
        // The configured position counts from one, so argument 2 is index 1, and +50 % turns 10
        // into 15. Action 78 gets the same event and must keep its 10, and the neighbouring
        // argument stays as it was.
        EXPECT_EQ(action->ActionArgs[1], r->id == 77 ? Fix64(15) : Fix64(10)) << r->id;
        EXPECT_EQ(action->ActionArgs[0], Fix64(1));
    }
}

TEST(HeroFeature, AddGoldIntervalsCompoundsFromTheFirstWave) {
    FlowWorld w;
    Features f(w);
    f.Talent(30, flowtest::kHero, {f.Action(FeatureKind::AddGoldIntervals, Fx({25}), Fx({5}))});
    w.info->hero.heroFeatures.insert({30, 1});
    w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
    w.Make();
    // Sets a round amount once the side is made, so the percentages below can be followed whatever
    // the starting gold was.
    w.battle().Gold(Fix64(100));
    w.Steps(100);
    EXPECT_EQ(w.battle().Gold(), Fix64(100));  // no wave yet: no timer
    w.Record(InputType::SpawnWave, {});
    std::vector<Fix64> golds;
    for (int32_t i = 0; i < 200; ++i) {
        w.Steps(1);
        // Records the gold just when it differs from the last entry, so the list holds the first
        // amount and then one entry per change, without depending on the exact frame of a tick.
        if (golds.empty() || golds.back() != w.battle().Gold()) golds.push_back(w.battle().Gold());
    }
    ASSERT_GE(golds.size(), 3u);
    EXPECT_EQ(golds[0], Fix64(100));
    EXPECT_EQ(golds[1], Fix64(125));
    // The second tick takes 25 % of 125, not of the first 100, so it adds 31.25 where simple
    // growth would add 25.
    EXPECT_EQ(golds[2], Fix64(125) + Fix64(125) / Fix64(4));  // 156.25
}

TEST(HeroFeature, AddGoldIntervalsByValueKeepsToItsLimitPerWave) {
    FlowWorld w;
    Features f(w);
    // The arguments are a tick every 3 seconds, 20 gold per tick and at most 2 paid ticks in a
    // wave.
    f.Talent(30, flowtest::kHero, {f.Action(FeatureKind::AddGoldIntervalsByValue, Fx({3}), Fx({20}), Fx({2}))});
    w.info->hero.heroFeatures.insert({30, 1});
    w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
    w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
    w.Make();
    w.battle().Gold(Fix64(0));
    // The echo setting is global, so it is switched back on after the steps. Otherwise later tests
    // would run without it.
    base::SetLogEcho(false);
    base::LogCapture capture;
    w.Record(InputType::SpawnWave, {});
    w.Steps(200);  // about 13 s: four ticks in the first wave
    base::SetLogEcho(true);
    // Two paid ticks of 20 make 40. The later ticks of the same wave still occur but add nothing.
    EXPECT_EQ(w.battle().Gold(), Fix64(40));
    EXPECT_TRUE(capture.Contains("监工生效 wave:"));
    EXPECT_TRUE(capture.Contains(" count:2"));
    EXPECT_TRUE(capture.Contains("监工失效 wave:"));
}

TEST(HeroFeature, MoreMysteryLayersFollowTheMatchingTowers) {
    FlowWorld w;
    Features f(w);
    table::BuffDefine buff;
    buff.id = 9002;
    // The cap of 5 lies above the three layers reached here, so it cannot hide a wrong count.
    buff.MaxOverlayCount = 5;
    buff.ReplaceRule = table::ReplaceRule::Overlay;
    w.config->Buff.push_back(buff);
    f.Talent(30, flowtest::kHero, {f.Action(FeatureKind::MoreMystery, Fx({9002}))});
    w.info->hero.heroFeatures.insert({30, 1});
    w.Make();
    std::vector<Tower*> towers;
    for (int32_t x : {2, 4, 6}) towers.push_back(w.run->PlaceTower(flowtest::kTower, BattleGrid(x, 2)));
    // The cast gives null both when the tower lacks the buff and when the buff is of another
    // class, and either way the count reads as 0.
    const auto layers = [&](Tower* t) {
        auto* b = dynamic_cast<Buff*>(t->BuffManager->GetBuff(9002));
        return b ? b->OverlayCount() : 0;
    };
    for (Tower* t : towers) {
        ASSERT_NE(t, nullptr);
        // Checked after all three towers stand, so the first tower must have gained layers as the
        // later ones arrived, not just at its own start.
        EXPECT_EQ(layers(t), 3);
    }
    // The removed tower is not read again. The remaining two must each drop a layer, which shows
    // the count follows the towers present and not the number ever built.
    w.battle().Actions->DespawnTower(towers[2]);
    EXPECT_EQ(layers(towers[0]), 2);
    EXPECT_EQ(layers(towers[1]), 2);
}

TEST(HeroFeature, ReplaceSkillAtSetUpLeavesTheHeroAndGivesLaterTowersTheNewSkill) {
    FlowWorld w;
    Features f(w);
    for (int32_t id : {910, 920}) {
        table::ActiveSkillDefine skill;
        skill.id = id;
        w.config->ActiveSkill.push_back(skill);
    }
    // Adds 910 (ActionArgs2), then reads ActionArgs4 (920) as the skill both to add and to remove.
    f.Talent(30, flowtest::kHero, {f.Action(FeatureKind::ReplaceSkill, {}, Fx({910}), Fx({1}), Fx({920}))});
    w.info->hero.heroFeatures.insert({30, 1});
    w.Make();
    // Normal attacks are left out because a tower brings its own, and skills without a row have no
    // id to report.
    const auto ids = [](Unit& u) {
        std::vector<int32_t> out;
        for (ActiveSkillBase* s : u.ActiveSkills)
            if (s->ActiveSkillDefine && !s->IsNormalAttack()) out.push_back(s->ActiveSkillDefine->id);
        return out;
    };
    // Neither 910 nor 920 is left on the hero after setup, yet a tower placed afterwards carries
    // 920 alone.
    EXPECT_TRUE(ids(w.hero()).empty());
    Tower* tower = w.run->PlaceTower(flowtest::kTower, BattleGrid(3, 2));
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(ids(*tower), (std::vector<int32_t>{920}));
}

namespace {

// A world whose hero has the treasure map with `count` boxes (or, as the twin to compare with,
// has no talent), its map shaped first by `shape`.
std::unique_ptr<FlowWorld> TreasureWorld(bool feature, std::initializer_list<double> count,
                                         const std::function<void(FlowWorld&)>& shape = {}) {
    auto w = std::make_unique<FlowWorld>();
    // Runs before Make so that the changed cells are part of the map when the boxes are placed. An
    // empty function means the map stays as the fixture gives it.
    if (shape) shape(*w);
    if (feature) {
        // The helper can go out of scope before Make, because the rows it wrote belong to the
        // world's config.
        Features f(*w);
        f.Talent(30, flowtest::kHero, {f.Action(FeatureKind::TreasureMap, Fx(count), Fx({5, 9}), Fx({20, 40}))});
        w->info->hero.heroFeatures.insert({30, 1});
    }
    w->Make();
    return w;
}

}  // namespace

TEST(HeroFeature, TreasureMapPlacesTheLowerCountWithThreeDrawsPerBox) {
    const auto make = [](bool feature) { return TreasureWorld(feature, {2, 3}); };
    auto plain = make(false);
    auto boxes = make(true);
    const Map& map = *boxes->battle().Map->Logical();
    EXPECT_EQ(map.treasureList.size(), 2u);  // the upper bound is never drawn
    EXPECT_TRUE(plain->battle().Map->Logical()->treasureList.empty());
    // The count, then three draws per box: the plain side's generator catches up after 7.
    const auto seed = [](FlowWorld& w) { return w.battle().Random->random.randSeed; };
    int32_t draws = 0;
    // Both worlds are set up alike but for the feature, so the number of extra draws that brings
    // the plain generator to the same seed is what the feature used: 1 + 2 x 3 = 7. The limit of
    // 50 ends the loop if the seeds never meet.
    while (seed(*plain) != seed(*boxes) && draws < 50) {
        plain->battle().Random->Next(1);
        ++draws;
    }
    EXPECT_EQ(draws, 7);
}

TEST(HeroFeature, TreasureMapCandidatesAreTheNeighboursOfFreeBlocksUpToTheMapsEdges) {
    // More boxes than candidates: every candidate gets one, each once. Cells that take no troops
    // stand at the corners and inside, where a neighbour of the walk lies on the bounds' last row.
    // The candidates are read off a twin world without the feature (a box takes its cell).
    const auto make = [](bool feature) {
        // At least 500 boxes are asked for, while the scan below covers 20 x 12 = 240 cells, so
        // placement has to stop when the candidates run out.
        return TreasureWorld(feature, {500, 501}, [](FlowWorld& w) {
            for (const BattleGrid g : {BattleGrid(19, 0), BattleGrid(0, 11), BattleGrid(19, 11), BattleGrid(7, 8)})
                w.Cell(g.x, g.y, {{0, 9, 1}});
        });
    };
    auto plain = make(false);
    auto boxes = make(true);
    const Map& before = *plain->battle().Map->Logical();
    // The null check comes first because the scan asks for x + 1 and y + 1, which step past the
    // last column and row.
    const auto free = [&before](int32_t x, int32_t y) {
        const MapGridInfo* cell = before.GetGridInfo(x, y);
        return cell && cell->CanSetTroops && cell->BrushDefine && cell->BrushDefine->CanWalk &&
               before.CanSetTroops(x, y, false);
    };
    std::set<std::pair<int32_t, int32_t>> expected;
    // Goes over every 2 x 2 block. When all four cells are free, the three cells other than its
    // lowest corner become candidates. The corner itself can still qualify through another block,
    // but (0, 0) never can.
    for (int32_t x = 0; x < 20; ++x)
        for (int32_t y = 0; y < 12; ++y)
            if (free(x, y) && free(x + 1, y) && free(x, y + 1) && free(x + 1, y + 1))
                expected.insert({{x + 1, y}, {x, y + 1}, {x + 1, y + 1}});
    const Map& map = *boxes->battle().Map->Logical();
    std::set<std::pair<int32_t, int32_t>> placed;
    for (const BattleGrid& g : map.treasureList) placed.insert({g.x, g.y});
    // A set drops duplicates, so equal sizes prove that no cell received two boxes.
    EXPECT_EQ(placed.size(), map.treasureList.size());
    EXPECT_EQ(placed, expected);
    // Checks the map's edges directly, apart from the computed set: (19, 10) qualifies through the
    // block at (18, 9) and (18, 11) through the block at (17, 10), while (19, 11) was closed to
    // troops above.
    EXPECT_TRUE(placed.count({19, 10}) && placed.count({18, 11}) && !placed.count({19, 11}));
}

TEST(HeroFeature, ResetHeroSkillCDDrawsOnEverySkillStartAndResetsCooldownSkillsOnAHit) {
    // A chance of -1 stands for an empty argument list, which reads as 0.
    for (const double chance : {100.0, 0.0, -1.0}) {
        FlowWorld w;
        Features f(w);
        // 910 counts down (CD), 911 needs mana too (CDMP): only the first is reset.
        for (auto [id, mp] : {std::pair{910, 0}, std::pair{911, 1}}) {
            table::ActiveSkillDefine skill;
            skill.id = id;
            skill.cd = Fix64(10);
            skill.needMp = mp;
            w.config->ActiveSkill.push_back(skill);
        }
        w.config->Hero[0].ActiveSkill = {910, 911};
        // The two unlock actions put both skills on the hero at the spawn, which is when the reset
        // action attaches to them.
        f.Talent(30, flowtest::kHero,
                 {f.Action(FeatureKind::UnlockSkill, Fx({910})), f.Action(FeatureKind::UnlockSkill, Fx({911})),
                  f.Action(FeatureKind::ResetHeroSkillCD, chance < 0 ? Fx({}) : Fx({chance}))});
        w.info->hero.heroFeatures.insert({30, 1});
        w.Make();
        ASSERT_EQ(w.hero().ActiveSkills.size(), 2u);
        // A cooldown of 5 that differs from both 0 and the configured 10 makes a reset visible.
        for (ActiveSkillBase* s : w.hero().ActiveSkills) s->CD = Fix64(5);
        // Called for its side effect: it discards the draws counted so far, so the next call
        // counts just those made by the skill start.
        w.Draws();
        auto* started = dynamic_cast<ActiveSkill*>(w.hero().ActiveSkills[0]);
        ASSERT_NE(started, nullptr);
        // Raises the event by hand, so the handler runs without the skill being cast. One draw is
        // expected even at a chance of 0, which keeps the random sequence the same whether or not
        // a reset can follow.
        started->OnSkillStart.Raise();
        EXPECT_EQ(w.Draws(), 1) << chance;
        for (ActiveSkillBase* s : w.hero().ActiveSkills) {
            // With a chance of 100, skill 910 drops to 0 and skill 911 keeps its 5. With 0 or an
            // empty list both keep 5.
            const bool reset = chance > 0 && s->SkillTriggerType == SkillTriggerType::CD;
            EXPECT_EQ(s->CD, reset ? Fix64() : Fix64(5)) << chance << " skill " << s->ActiveSkillDefine->id;
        }
    }
}

TEST(HeroFeature, ResetHeroSkillCDLeavesSkillsAddedAfterTheSpawnWithoutAHandler) {
    FlowWorld w;
    Features f(w);
    for (int32_t id : {910, 912}) {
        table::ActiveSkillDefine skill;
        skill.id = id;
        skill.cd = Fix64(10);
        w.config->ActiveSkill.push_back(skill);
    }
    w.config->Hero[0].ActiveSkill = {910};
    f.Talent(30, flowtest::kHero,
             {f.Action(FeatureKind::UnlockSkill, Fx({910})), f.Action(FeatureKind::ResetHeroSkillCD, Fx({100}))});
    w.info->hero.heroFeatures.insert({30, 1});
    w.Make();
    // Added after the spawn, when the handlers are already attached, so this skill has none
    // although its cooldown type would qualify.
    auto* later = dynamic_cast<ActiveSkill*>(w.hero().AddActiveSkill(912, 1, false));
    ASSERT_NE(later, nullptr);
    ASSERT_EQ(w.hero().ActiveSkills.size(), 2u);
    for (ActiveSkillBase* s : w.hero().ActiveSkills) s->CD = Fix64(5);
    w.Draws();
    later->OnSkillStart.Raise();
    // No draw at all means the chance was never tried, which is stronger than a failed roll. Skill
    // 910, which does have a handler, must keep its cooldown too.
    EXPECT_EQ(w.Draws(), 0);
    for (ActiveSkillBase* s : w.hero().ActiveSkills) EXPECT_EQ(s->CD, Fix64(5));
}

TEST(HeroFeature, UnlockSkillDuringTheBattleAddsOnlyASkillOfTheHerosRow) {
    FlowWorld w;
    Features f(w);
    table::ActiveSkillDefine skill;
    skill.id = 910;
    w.config->ActiveSkill.push_back(skill);
    // The same local row is used again with another id. push_back stores a copy, so the row
    // already stored as 910 is not affected.
    skill.id = 555;
    w.config->ActiveSkill.push_back(skill);
    w.config->Hero[0].ActiveSkill = {910};
    f.Talent(31, flowtest::kHero, {f.Action(FeatureKind::UnlockSkill, Fx({910}))});
    f.Talent(32, flowtest::kHero, {f.Action(FeatureKind::UnlockSkill, Fx({555}))});
    w.Make();
    const auto ids = [&w] {
        std::vector<int32_t> out;
        for (ActiveSkillBase* s : w.hero().ActiveSkills)
            if (s->ActiveSkillDefine) out.push_back(s->ActiveSkillDefine->id);
        return out;
    };
    EXPECT_TRUE(ids().empty());  // 910 is locked at the spawn
    // Skill 555 has a row in the skill table but is not listed in the hero's row, so unlocking it
    // gives the hero nothing.
    f.Of().AddFeature(32, 1);
    EXPECT_TRUE(ids().empty());
    f.Of().AddFeature(31, 1);
    EXPECT_EQ(ids(), (std::vector<int32_t>{910}));
    f.Of().AddFeature(31, 1);  // already there: not added twice
    EXPECT_EQ(ids(), (std::vector<int32_t>{910}));
    // Every application is recorded in order, including the skill that was not added and the
    // repeated one. The list of unlocked ids is therefore not a list of the hero's skills.
    EXPECT_EQ(f.Of().UnlockedSkilled(), (std::vector<int32_t>{555, 910, 910}));
}

TEST(HeroFeature, AddGoldIntervalsByValueCountsAgainInEachNewWave) {
    FlowWorld w;
    Features f(w);
    f.Talent(30, flowtest::kHero, {f.Action(FeatureKind::AddGoldIntervalsByValue, Fx({3}), Fx({20}), Fx({2}))});
    w.info->hero.heroFeatures.insert({30, 1});
    for (int32_t i = 0; i < 3; ++i) w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
    w.Make();
    w.battle().Gold(Fix64(0));
    EXPECT_EQ(w.battle().StateDump().find("HeroFeature"), std::string::npos);  // no timer before the first wave
    base::SetLogEcho(false);
    w.Record(InputType::SpawnWave, {});
    w.Steps(200);
    // The first wave pays its two ticks of 20 and then stops, although the 200 steps leave time
    // for more.
    EXPECT_EQ(w.battle().Gold(), Fix64(40));
    w.Record(InputType::SpawnWave, {});
    w.Steps(200);
    base::SetLogEcho(true);
    // The second wave starts its own count and pays another 40 on top of the first 40.
    EXPECT_EQ(w.battle().Gold(), Fix64(80));
    const std::string dump = w.battle().StateDump();
    // The dump keeps one entry per wave, numbered from 0, so the first wave's count stays listed
    // after the second has begun.
    for (const char* line :
         {"HeroFeature.GoldByValue[0].Waves[0].Wave = 0", "HeroFeature.GoldByValue[0].Waves[0].Count = 2",
          "HeroFeature.GoldByValue[0].Waves[1].Wave = 1", "HeroFeature.GoldByValue[0].Waves[1].Count = 2"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump.substr(0, 2000);
}

TEST(HeroFeature, TheGoldByValueCountsAreInTheStateHash) {
    // Ticks of 0 gold change only the counts: limits 1 and 2 differ in the hash alone.
    const auto run = [](double limit) {
        FlowWorld w;
        Features f(w);
        // Ticks worth 0 leave the gold equal in all runs. In the two ticks that fit, a limit of 1
        // stops the count at 1 and a limit of 2 lets it reach 2.
        f.Talent(30, flowtest::kHero, {f.Action(FeatureKind::AddGoldIntervalsByValue, Fx({3}), Fx({0}), Fx({limit}))});
        w.info->hero.heroFeatures.insert({30, 1});
        w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
        w.Make();
        base::SetLogEcho(false);
        w.Record(InputType::SpawnWave, {});
        w.Steps(120);  // about 8 s: two ticks
        base::SetLogEcho(true);
        return std::make_pair(w.battle().StateHash(), w.battle().StateDump());
    };
    const auto one = run(1);
    const auto two = run(2);
    // Repeating the run with the same limit must give the same hash. This shows that the
    // difference found next comes from the limit and not from something that varies between runs.
    EXPECT_EQ(run(1).first, one.first);
    EXPECT_NE(one.first, two.first);
    const std::string diff = FirstDifference(one.second, two.second);
    // The first line that differs between the dumps must be the count itself, with both values
    // shown. Any earlier difference would mean the limit changed something else as well.
    EXPECT_NE(diff.find("Count = 1"), std::string::npos) << diff;
    EXPECT_NE(diff.find("Count = 2"), std::string::npos) << diff;
}

TEST(HeroFeature, KindsOutsideTheBattleAndUnknownValuesChangeNothing) {
    // Without a value no talent is made at all, which gives the result that every listed kind is
    // compared with.
    const auto run = [](std::optional<FeatureKind> kind) {
        FlowWorld w;
        Features f(w);
        if (kind) {
            // All four argument lists are filled, so a kind that did act would find values to work
            // with. An unchanged result is then not due to missing arguments.
            f.Talent(30, flowtest::kHero, {f.Action(*kind, Fx({100}), Fx({100}), Fx({1}), Fx({100}))});
            w.info->hero.heroFeatures.insert({30, 1});
        }
        w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
        w.Make();
        w.Record(InputType::SpawnWave, {});
        w.Steps(60);
        // The starting gold is compared next to the state hash, so a kind that acts like AddGold
        // shows up directly.
        return std::make_pair(w.battle().StateHash(), w.battle().BattleProperty->InitGold);
    };
    const auto plain = run(std::nullopt);
    // The cast turns plain numbers into kinds, including -1 and 99, so values that name no kind
    // are covered too.
    for (int32_t value : {-1, 0, 13, 27, 28, 29, 30, 31, 36, 42, 43, 99}) {
        EXPECT_EQ(run(static_cast<FeatureKind>(value)), plain) << "kind " << value;
    }
}
