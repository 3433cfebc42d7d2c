/*
 * Checks the battle set-up data in isolation: lookups, auto-play rules, restart, hero features,
 * build costs and refunds, tag matching and tech levels. Configurations are built in memory row by
 * row, then indexed before the object under test reads them, so each expected number can be worked
 * out from the rows in the same test. Object state carries over between the assertions of a test,
 * so many expectations depend on the mutations above them. Where a lookup is expected to fail, a
 * log capture is opened first and the message is checked along with the fallback value.
 */
#include "battle/sim/setup/BattleInfo.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/sim/setup/BattleTech.h"
#include "battle/sim/units/TagMrg.h"
#include "config/Config.h"

namespace {

table::TowerDefine TowerRow(int32_t id, int32_t type, int32_t level, int32_t cost, int32_t sellRatio,
                            std::vector<int32_t> rowTags = {}) {
    table::TowerDefine t;
    t.id = id;
    t.TowerType = type;
    t.Level = level;
    t.Cost = cost;
    t.SellRatio = sellRatio;
    t.Tag = std::move(rowTags);
    return t;
}

// Stands in for the battle's frame counter. It ignores its argument, so no battle has to exist,
// and the fixed 10 is the value that the saved frames in the auto-play test are compared with.
int32_t CurrentFrameOf(const Battle*) { return 10; }

}  // namespace

TEST(BattleInfo, DefaultsAndLookups) {
    BattleInfo info;
    EXPECT_EQ(info.lastFrameID, -1);
    EXPECT_EQ(info.BattleType, table::BattleType::Pve);
    EXPECT_EQ(info.copyWaveCount, 1);
    EXPECT_EQ(info.GameState, GameState::Unfinish);
    EXPECT_EQ(info.ReplayCheck, ReplayCheck::None);
    EXPECT_EQ(info.Playerinfo.uid, 0);
    info.towerList = {{101, 1, 1}, {102, 2, 1}, {103, 2, 3}};
    EXPECT_EQ(info.GetTower(102)->Type, 2);
    EXPECT_EQ(info.GetTower(999), nullptr);
    // Two entries share type 2; the first in list order wins, so 102 is returned and not 103.
    EXPECT_EQ(info.GetTowerByType(2)->ID, 102);
    info.ReplaceTowerTypeDict.emplace(5, 9);
    info.ReplaceTowerTypeDict.emplace(6, 9);
    // The dictionary maps the original type to its replacement, and this lookup runs backwards
    // from value to key. Both 5 and 6 lead to 9, and 5 is the answer. Asking for 5, which is a key
    // but never a value, gives -1.
    EXPECT_EQ(info.ReplacedTowerType(9), 5);
    EXPECT_EQ(info.ReplacedTowerType(5), -1);
    info.godTowers.push_back(BattleInfo::Hero(7, 4, 1, 0, false));
    EXPECT_EQ(info.GetGodTowerLevel(7), 4);
    EXPECT_EQ(info.GetGodTower(8), nullptr);
    info.RuneList = {{3, 5}};
    EXPECT_TRUE(info.HasRune(3));
    EXPECT_EQ(info.GetRuneLv(3), 5);
    base::LogCapture log;
    // A missing rune yields level 1, not 0, and logs the id, so a caller can't tell it from a real
    // level 1 rune without HasRune.
    EXPECT_EQ(info.GetRuneLv(4), 1);
    EXPECT_TRUE(log.Contains("can not find rune by id 4"));
}

TEST(BattleInfo, AutoPlayAndRobotMatches) {
    BattleInfo me, other;
    me.CurrentFrame = CurrentFrameOf;
    EXPECT_FALSE(me.IsAutoPlay());  // live battle, nothing saved
    // The comparison includes the saved frame itself: with the current frame at 10, a saved frame
    // of 10 still plays back, while 9 is already past.
    me.lastFrameID = 10;
    EXPECT_TRUE(me.IsAutoPlay());  // resumed: plays back up to the saved frame
    me.lastFrameID = 9;
    EXPECT_FALSE(me.IsAutoPlay());

    me.BattleType = other.BattleType = table::BattleType::Pvp;
    me.OpponentInfo = &other;
    // The saved frame lies far ahead of frame 10, so the frame test alone would allow playback;
    // the false result below comes from the match being between two humans.
    me.lastFrameID = 100;
    EXPECT_FALSE(me.IsPvr());
    EXPECT_FALSE(me.IsAutoPlay());  // two humans: never auto-played
    me.IsReplay = true;
    EXPECT_TRUE(me.IsAutoPlay());  // replay is tested first
    me.IsReplay = false;
    other.IsRobot = true;
    EXPECT_TRUE(me.IsPvr());
    EXPECT_TRUE(me.IsAutoPlay());
    // With robots on both sides the match no longer counts as player versus robot: exactly one
    // side has to be a robot.
    me.IsRobot = true;
    EXPECT_FALSE(me.IsPvr());
}

TEST(BattleInfo, RestartTakesTheClockSeed) {
    BattleInfo info;
    info.GameState = GameState::Win;
    info.Result = "win";
    info.lastFrameID = 300;
    info.Restart(1700000000);
    const int32_t seed = info.RandomSeed;
    EXPECT_EQ(seed, 1700000000);
    // A restart leaves 0 here, not the -1 of a freshly built set-up, so the two states stay
    // distinguishable.
    EXPECT_EQ(info.lastFrameID, 0);
    EXPECT_EQ(info.GameState, GameState::Unfinish);
    EXPECT_EQ(info.Result, "");
    info.Restart(1700000000);
    EXPECT_EQ(info.RandomSeed, seed);
}

TEST(BattleInfo, OwnsAnInputLogBoundToItAndRestartStartsANewOne) {
    BattleInfo info;
    ASSERT_NE(info.BattleRecord, nullptr);
    EXPECT_EQ(&info.BattleRecord->Info(), &info);
    EXPECT_TRUE(info.BattleRecord->Inputs.empty());
    // Frame 9 is filed before frame 3 on purpose, so that the walk below proves ordering by key
    // and not by insertion.
    info.BattleRecord->Inputs[9].push_back({InputType::SpawnWave, {}});
    info.BattleRecord->Inputs[3].push_back({InputType::BuildingTower, {101, 2, 3}});
    std::vector<int32_t> frames;
    for (const auto& [frame, inputs] : info.BattleRecord->Inputs) frames.push_back(frame);
    EXPECT_EQ(frames, (std::vector<int32_t>{3, 9}));  // walked in frame order
    const BattleRecord* before = info.BattleRecord.get();
    info.Restart(5);
    EXPECT_NE(info.BattleRecord.get(), before);
    EXPECT_TRUE(info.BattleRecord->Inputs.empty());
    // The new log must refer back to the same set-up, as the first one did.
    EXPECT_EQ(&info.BattleRecord->Info(), &info);
}

TEST(BattleInfo, HeroFeaturesByLevelAndStar) {
    table::Config c;
    for (int32_t stage = 1; stage <= 3; ++stage) {
        table::HeroFeatureDefine f;
        f.id = 500 + stage;
        f.HeroId = 1;
        f.Stage = stage;
        // Stages 1, 2 and 3 trigger at levels 10, 20 and 30. Only the stage 1 row points at action
        // 900, the one that raises quality.
        f.TriggerLevel = stage * 10;
        f.ActionList = {stage == 1 ? 900 : 901};
        c.HeroFeature.push_back(f);
    }
    // Listed in stage order whatever the ids: stage 1 is row 510 here.
    c.HeroFeature[0].id = 510;
    // A repeated stage: the configuration's index keeps the later row, and so does the hero.
    table::HeroFeatureDefine repeated = c.HeroFeature[1];
    repeated.id = 504;
    c.HeroFeature.insert(c.HeroFeature.begin() + 2, repeated);
    table::HeroFeatureDefine godRow;
    godRow.id = 600;
    godRow.HeroId = 1;
    // The flag is matched against the hero's fifth constructor argument: heroes built with true
    // don't pick up row 600, and the one built with false gets nothing else.
    godRow.God = false;
    godRow.Stage = 1;
    c.HeroFeature.push_back(godRow);
    for (int32_t star = 1; star <= 3; ++star) {
        if (star == 2) continue;  // star 2 missing: the walk stops there
        table::HeroWakeDefine w;
        w.id = 700 + star;
        w.HeroId = 1;
        w.Star = star;
        w.ActionList = {800 + star};
        c.HeroWake.push_back(w);
    }
    for (int32_t id : {801, 803}) {
        table::HeroWakeActionDefine a;
        a.id = id;
        a.HeroFeatureType = table::HeroFeatureType::UpgradeHeroQuility;
        c.HeroWakeAction.push_back(a);
    }
    table::HeroFeatureActionDefine up, other;
    up.id = 900;
    up.HeroFeatureType = table::HeroFeatureType::UpgradeHeroQuility;
    other.id = 901;
    c.HeroFeatureAction = {up, other};
    table::HeroDefine hero;
    hero.id = 1;
    hero.BaseQuility = 2;
    c.Hero.push_back(hero);
    c.BuildIndexes();
    c.LoadFeatureHeroStage();
    c.LoadHeroWake();

    using Features = std::vector<std::pair<int32_t, int32_t>>;
    const auto features = [](const base::OrderedMap<int32_t, int32_t>& m) { return Features(m.begin(), m.end()); };
    BattleInfo::Hero h(1, 25, 3, 0, true, &c);
    // Level 25 reaches stages 1 and 2 but not 3. Stage 1 is row 510, and stage 2 is the later
    // duplicate 504 instead of 502. The keys are row ids.
    EXPECT_EQ(features(h.heroFeatures), (Features{{510, 1}, {504, 1}}));
    // Keys here are action ids (801), not the wake row's own id (701). Star 3 was asked for, but
    // the gap at star 2 ends the walk, so 803 is never reached.
    EXPECT_EQ(features(h.wakeFeatures), (Features{{801, 1}}));
    // Base quality 2, plus one from action 900 through feature 510, plus one from wake action 801,
    // gives 4. Feature 504 uses action 901 and adds nothing.
    EXPECT_EQ(h.GetHeroQuality(c), "quality4");
    // Level 5 is below the first trigger level of 10, and star 0 is below the first wake row.
    BattleInfo::Hero low(1, 5, 0, 0, true, &c);
    EXPECT_TRUE(low.heroFeatures.empty());
    EXPECT_TRUE(low.wakeFeatures.empty());
    BattleInfo::Hero god(1, 1, 0, 0, false, &c);
    EXPECT_EQ(features(god.heroFeatures), (Features{{600, 1}}));
}

TEST(BattleProperty, BuildCostsAndRefunds) {
    table::Config c;
    c.Tower = {TowerRow(1, 10, 1, 100, 60, {1, 2}), TowerRow(2, 10, 2, 75, 60, {3})};
    c.Tower[0].MaxPlaceCount = 4;
    c.BuildIndexes();
    c.LoadTowerTypeLevel();
    BattleProperty p(table::BattleType::Pve, &c);
    EXPECT_EQ(p.GetBuildCost(c.Tower[0]), Fix64(100));
    EXPECT_EQ(p.GetSellGold(c.Tower[0], Fix64(100)), 60);
    EXPECT_EQ(p.GetSellGold(c.Tower[1], Fix64(75)), 45);

    p.TowerBuidlCostRate.push_back({{1}, Fix64(-10)});
    // Fix64 carries 12 fractional bits and division drops the remainder: -10 / 100 is raw -409, so
    // the factor is 4096 - 409 = 3687, and times 100 that is raw 368700, slightly above 90.
    EXPECT_EQ(p.GetBuildCost(c.Tower[0]), Fix64(90.0146484375));
    EXPECT_EQ(p.GetBuildCost(c.Tower[0]).RawValue(), 368700);
    // One entry listing both of the row's tags counts twice.
    p.TowerBuidlCostRate = {{{1, 2}, Fix64(-10)}};
    // The matching rates are summed before the division. -20 / 100 is raw -819, whereas dividing
    // each -10 separately would total -818 and give a different cost.
    EXPECT_EQ(p.GetBuildCost(c.Tower[0]), Fix64(100) * (Fix64(1) + Fix64(-20) / 100));
    // This row carries only tag 3, which the entry doesn't list, so its price stays whole.
    EXPECT_EQ(p.GetBuildCost(c.Tower[1]), Fix64(75));

    p.TowerSellGoldRate.push_back({{2}, Fix64(10)});
    // The base refund of 60 times (4096 + 409) / 4096 is about 65.99, and the fraction is dropped.
    EXPECT_EQ(p.GetSellGold(c.Tower[0], Fix64(100)), 65);  // not 66: 10 / 100 is raw 409
    EXPECT_EQ(p.GetSellGold(c.Tower[1], Fix64(75)), 45);

    EXPECT_EQ(p.GetMaxPlaceCount(10), 4);
    // Additions for a type accumulate on top of the row's 4: first 6, then 8.
    p.AddMaxPlaceCount(10, 2);
    EXPECT_EQ(p.GetMaxPlaceCount(10), 6);
    p.AddMaxPlaceCount(10, 2);
    EXPECT_EQ(p.GetMaxPlaceCount(10), 8);
    base::LogCapture log;
    EXPECT_EQ(p.GetMaxPlaceCount(99), 0);  // no level-1 row: nothing may be placed
    EXPECT_TRUE(log.Contains("no level 1 tower of type 99"));
}

TEST(BattleProperty, DefaultsAndDungeon) {
    // Neither mode's defaults need a configuration, so null is passed. The tower limit is the
    // largest int32_t, which in effect means no limit.
    BattleProperty pve(table::BattleType::Pve, nullptr);
    EXPECT_FALSE(pve.CleanWave);
    EXPECT_EQ(pve.TowerCountLimit, 2147483647);
    EXPECT_EQ(pve.HealRate, Fix64(1));
    EXPECT_EQ(pve.InitMovePoint, -1);
    EXPECT_TRUE(pve.CanMovePointRecover);
    BattleProperty dungeon(table::BattleType::Dungen, nullptr);
    EXPECT_TRUE(dungeon.CleanWave);
    EXPECT_EQ(dungeon.CleanWaveTime, Fix64(5));
}

TEST(Tag, FlagBits) {
    Tag t(6);
    EXPECT_TRUE(t.HasTag(2));
    // Arguments are bit masks, not tag indexes: 6 is 0110 and 9 is 1001, so they share no bit.
    EXPECT_FALSE(t.HasTag(9));
    t.AddTag(1);
    EXPECT_EQ(t.value, 7u);
    // Mask 3 clears bits 1 and 2 together, turning 7 into 4.
    t.RemoveTag(3);
    EXPECT_EQ(t.value, 4u);
}

TEST(TagMrg, CountedTags) {
    TagMrg tags;
    const int32_t slow = static_cast<int32_t>(table::Tag::Slow);
    // The tag is added twice and so needs two removals before it disappears; effects that overlap
    // can each take back their own share.
    tags.AddTags({slow, slow});
    tags.RemoveTags({slow});
    EXPECT_TRUE(tags.HasTag(slow));
    tags.RemoveTags({slow});
    EXPECT_FALSE(tags.HasTag(slow));
    tags.AddTags({slow, slow, 1});
    // Removing a tag that isn't carried must not create an entry for it, hence the size of 2
    // below: slow and 1.
    tags.RemoveTags({99});
    EXPECT_EQ(tags.Tags.size(), 2u);
    // Unlike RemoveTags, cleaning drops the tag whatever its count; slow stood at two here.
    tags.CleanTags({slow});
    EXPECT_FALSE(tags.HasTag(slow));
    EXPECT_TRUE(tags.HasTags({}));
    EXPECT_TRUE(tags.HasTags({1}));
    EXPECT_FALSE(tags.HasTags({1, 2}));
}

TEST(TagMrg, ExclusionAndTeams) {
    const Unit* self = reinterpret_cast<const Unit*>(&self);  // identity only
    const Unit* other = reinterpret_cast<const Unit*>(&other);
    auto T = [](table::Tag t) { return static_cast<int32_t>(t); };
    TagMrg unit(self);
    unit.AddTags({T(table::Tag::Invisibility)});
    EXPECT_TRUE(unit.HasExceptTags({T(table::Tag::Invisibility)}, other));
    // True sight cancels the exclusion by invisibility even though the unit still carries the
    // invisibility tag.
    unit.AddTags({T(table::Tag::TrueSight)});
    EXPECT_FALSE(unit.HasExceptTags({T(table::Tag::Invisibility)}, other));
    // Self is decided by comparing the unit given at construction with the one passed in, not by a
    // carried tag.
    EXPECT_TRUE(unit.HasExceptTags({T(table::Tag::Self)}, self));
    EXPECT_FALSE(unit.HasExceptTags({T(table::Tag::Self)}, other));
    EXPECT_FALSE(unit.HasExceptTags({}, other));

    struct Case {
        std::vector<table::Tag> carried;
        std::vector<table::Tag> teams;
        bool expected;
    };
    using G = table::Tag;
    // Tags of one group are alternatives, while different groups must all be satisfied. A
    // close-range hero passes {Range, Close, Hero} because Close answers the first group and Hero
    // the other; a Machine hero fails on the first. An empty list accepts anyone, and Self in the
    // list doesn't block a hero who lacks that tag.
    const Case cases[] = {
        {{G::Monster}, {G::Hero, G::Monster}, true},
        {{G::Tower}, {G::Hero, G::Monster}, false},
        {{G::Hero, G::Close}, {G::Range, G::Close, G::Hero}, true},
        {{G::Hero, G::Machine}, {G::Range, G::Close, G::Hero}, false},
        {{G::Hero}, {}, true},
        {{G::Hero}, {G::Self, G::Hero}, true},
        {{G::Monster, G::Boss, G::Slow}, {G::Monster, G::Boss, G::Slow}, true},
        {{G::Monster}, {G::Monster, G::Slow}, false},  // outside the groups: must be carried
    };
    for (const Case& c : cases) {
        TagMrg m;
        for (G t : c.carried) m.AddTags({T(t)});
        std::vector<int32_t> teams;
        for (G t : c.teams) teams.push_back(T(t));
        EXPECT_EQ(m.IsTeam(teams), c.expected);
    }
    EXPECT_EQ(TagMrg::Tag2Group().size(), 14u);
}

namespace {

// Fixed dungeon levels, all different, so that a result shows which source it came from and
// whether a cap was applied.
class Levels : public IDungeonLevels {
public:
    int32_t TowerLevel(table::TowerStyle) const override { return 5; }
    int32_t HeroLevel() const override { return 7; }
    int32_t GodTowerLevel() const override { return 9; }
};

table::TechDefine TechRow(int32_t type, table::TechActionType action, int32_t towerType,
                          std::vector<int32_t> args = {}) {
    table::TechDefine t;
    t.TechType = type;
    t.TechActionType = action;
    t.TowerType = towerType;
    t.TechArgs1 = std::move(args);
    // Entry n holds n, so a tech at level 3 gives unit level 3 and expected values can be read
    // straight from the tech's level.
    t.UnitLevel = {1, 2, 3, 4};
    return t;
}

}  // namespace

TEST(BattleTech, LevelsSkillsAndWeapons) {
    table::Config c;
    using A = table::TechActionType;
    c.Tech = {TechRow(1, A::UpgradeTowerLevel, 10), TechRow(2, A::UpgradeTowerSkillLevel, 10, {5001, 5002}),
              TechRow(3, A::UpgradeTowerSkillLevel, 20, {6001})};
    c.Tower = {TowerRow(101, 10, 1, 100, 60), TowerRow(201, 30, 1, 100, 60)};
    // Skill 6001 is also named by the third tech, which the player's record lacks, while no tech
    // names 7001. The pair separates a locked skill from one that techs don't govern.
    c.Tower[1].ActiveSkill = {7001, 6001};
    c.BuildIndexes();
    c.LoadTowerTypeLevel();
    c.LoadTechTypeLevels();

    BattleInfo info;
    info.towerList = {{101, 10, 1}, {201, 30, 1}};
    // The level tech twice in the record: the second does not count.
    info.techs = {{1, 3, 0, {}}, {2, 2, 40, {4, 5, 6}}, {1, 2, 0, {}}};
    // The replacement is registered twice, by row id (101 to 201) and by tower type (10 to 30).
    info.ReplaceTowerDict.emplace(101, 201);
    info.ReplaceTowerTypeDict.emplace(10, 30);
    info.hero.Level = 12;
    info.godTowers.push_back(BattleInfo::Hero(8, 6, 0, 0, false));
    base::LogCapture log;
    BattleTech tech(info, c);
    tech.Init();
    EXPECT_TRUE(log.Contains("tech error3"));  // a second level tech of type 10
    EXPECT_EQ(info.towerList[0].Level, 2);     // the second tech still writes the level
    EXPECT_EQ(info.towerList[1].Level, 2);     // and so does the replacement's entry
    EXPECT_EQ(tech.GetTowerMaxLevel(10), 3);
    EXPECT_EQ(tech.GetTowerMaxLevel(30), 3);  // the replacement takes the cap of the row it replaces
    EXPECT_EQ(tech.GetTowerMaxLevel(99), 1);
    EXPECT_EQ(tech.GetMaxTowerLevel(10), 3);
    EXPECT_EQ(tech.GetMaxTowerLevel(30), 3);  // by the type it replaces
    EXPECT_EQ(tech.GetMaxTowerLevel(99), 1);
    // The level comes from the first tech record, 3, and not from the tower list entry, which the
    // second record has set to 2.
    EXPECT_EQ(tech.GetTowerLevel(10), 3);
    EXPECT_EQ(tech.GetTowerSkillLevel(5001), 2);
    EXPECT_EQ(tech.GetTowerSkillLevel(6001), 0);  // a tech skill this side has not unlocked
    EXPECT_TRUE(tech.IsLockedSkill(6001));
    EXPECT_EQ(tech.GetTowerSkillLevel(7001), 1);  // replacement's own skill no tech levels
    EXPECT_EQ(tech.GetTowerSkillLevel(8888), 1);
    EXPECT_FALSE(tech.IsLockedSkill(8888));
    EXPECT_EQ(tech.GetWeaponValue(10), 40);
    EXPECT_EQ(tech.GetWeaponValue(30), 40);  // through the type it replaces
    EXPECT_EQ(tech.GetWeaponValue(20), 0);
    EXPECT_EQ(tech.GetHeroLevel(), 12);
    EXPECT_EQ(tech.GetGodTowerLevel(8), 6);
    EXPECT_EQ(tech.GetGodTowerLevel(9), 1);

    info.BattleType = table::BattleType::Dungen;
    Levels levels;
    // The callback hands out a pointer to a local, so levels has to outlive the calls made through
    // this object.
    BattleTech dungeon(info, c, [&levels] { return &levels; });
    dungeon.Init();
    EXPECT_EQ(dungeon.GetTowerLevel(10), 3);    // dungeon level 5 capped by the tech level 3
    // Outside the dungeon the same tech gave its single value 40; here 4 + 5 + 6 is used.
    EXPECT_EQ(dungeon.GetWeaponValue(10), 15);  // the first three values
    // The hero's own level 12 is ignored in favour of the dungeon's 7.
    EXPECT_EQ(dungeon.GetHeroLevel(), 7);
    EXPECT_EQ(dungeon.GetGodTowerLevel(8), 6);  // 9 clamped to the god tower's level
}
