// The sample data set as the build writes it: every table has rows that arrive whole, every
// reference resolves and no rule of the set's check refuses it, the battle tables cover the kinds
// the battle builds, the maps parse on every side they are played on, the texts cover every key,
// the formulas answer whole numbers and the data list holds the digests of the built files.
// Broken copies of the set fail with the file named.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <lua.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/GameData.h"
#include "base/Log.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "battle/sim/setup/BattleFx.h"
#include "config/Lzf.h"
#include "config/gen/TableFields.h"
#include "tests/app/SampleFiles.h"
#include "tools/samplecheck/SampleCheck.h"
#include "tools/tablewriter/ConfigFile.h"
#include "tools/tablewriter/gen/TableWrite.h"

namespace fs = std::filesystem;

namespace {

using namespace sampletest;

// The suite shares one loaded set, held in static members, so the tests pay for loading once. A
// test that changed the set would change it for those that run after it, hence C() hands it out as
// const.
class SampleData : public ::testing::Test {
protected:
    // Runs once, before the first test. The capture has to exist before the load starts, or what
    // the loader logs would be missed, and its lines are copied out because it ends with this
    // function. On failure data stays null and loadError keeps the reason for SetUp to print.
    static void SetUpTestSuite() {
        base::LogCapture capture;
        base::Result<GameData> loaded = LoadGameData(kSample);
        loadLines = capture.Lines();
        if (loaded)
            data = new GameData(std::move(loaded).Value());
        else
            loadError = loaded.Error();
    }
    static void TearDownTestSuite() {
        // After a failed load the pointer is still null, and deleting null does nothing, so no
        // check is needed.
        delete data;
        data = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running. That is why the tests and C()
    // dereference data without checking it, and why a set that does not load fails each test with
    // the reason instead of crashing.
    void SetUp() override { ASSERT_NE(data, nullptr) << "the sample set does not load: " << loadError; }
    static const table::Config& C() { return *data->Config; }
    // Collects the map names of every arena grade. Grades may share a map, and the set keeps each
    // name once. EveryMapParsesOnEachSideItIsPlayedOn uses the result to tell two-sided maps from
    // the rest.
    static std::set<std::string> PvpMaps() {
        std::set<std::string> names;
        for (const auto& a : C().Arena) names.insert(a.PvpMap.begin(), a.PvpMap.end());
        return names;
    }
    static GameData* data;
    static std::string loadError;
    static std::vector<base::LogCapture::Line> loadLines;
};
GameData* SampleData::data = nullptr;
std::string SampleData::loadError;
std::vector<base::LogCapture::Line> SampleData::loadLines;

template <class List>
bool HasValue(const List& list, int32_t v) {
    // A linear search, fit for the short lists of a row such as tags, skills or servers. An empty
    // list gives false.
    return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

// The client's own loader reads the set with every preset run and nothing logged as an error.
TEST_F(SampleData, LoadsThroughTheClientLoaderWithEveryPreset) {
    for (const auto& line : loadLines) EXPECT_NE(line.level, base::LogLevel::Error) << line.text;
    const table::Config& c = C();
    size_t heroes = 0;
    for (const auto& h : c.Hero) heroes += h.id == 99 ? 0 : 1;  // the hidden hero is not listed
    EXPECT_EQ(heroes, 2u);
    EXPECT_EQ(c.HeroList.size(), heroes);
    for (const auto& [type, levels] : c._tower_type_level) {
        // The ASSERT comes first because the next line reads the id of the same row. The base
        // tower of a type has to be its level 1 row.
        ASSERT_NE(c.GetTowerByTypeAndLevel(type, 1), nullptr) << type;
        EXPECT_EQ(c.GetBaseTowerByType(type), c.GetTowerByTypeAndLevel(type, 1)->id) << type;
    }
    // Derived members are in place: check points know the level after them, chapters their boss.
    ASSERT_FALSE(c.CheckPoint.empty());
    EXPECT_EQ(c.GetCheckPointByid(1011)->next_level(c), 102);
    EXPECT_EQ(c._chapterBossDict.at(1), 103);
    EXPECT_EQ(c._chapterBossDict.at(2), 202);
    EXPECT_EQ(c.ChannelPartitionDict.at(1)->CheckVersion, "http://127.0.0.1:9380/check");
}

// Every one of the 79 tables has rows, and the file holds the rows of the sources unchanged.
TEST_F(SampleData, EveryTableHasRowsAndArrivesWhole) {
    int tables = 0;
    // The walk hands over a pointer to member for each table, and C().*list picks that table out
    // of the loaded config. The lambda is generic because each table has its own row type. The
    // count below is exact, so adding or dropping a table means changing it too.
    table::WalkTables([&](const table::TableInfo& info, auto list) {
        ++tables;
        EXPECT_FALSE((C().*list).empty()) << info.name << " has no rows";
    });
    EXPECT_EQ(tables, 79);

    // The sources are read afresh and go through the same TablesToJson as the built file, so both
    // sides have one form and a difference means the build changed a row. The comparison walks the
    // tables of the sources, and at() throws if the built file lacks one of them.
    table::ConfigTables sources;
    for (const auto& entry : fs::directory_iterator(SourceDir() + "/tables"))
        if (entry.path().extension() == ".json") table::ReadJsonSource(entry.path().string(), sources);
    const nlohmann::json expected = table::TablesToJson(sources);
    // The rows as the file holds them: the presets complete some columns (tags, counts) after.
    auto read = table::LoadConfigFile(ReadBytes(kSample + "/Config.bin"));
    ASSERT_TRUE(read.Ok()) << read.Error();
    const nlohmann::json loaded = table::TablesToJson(**read);
    for (const auto& [name, rows] : expected.items()) EXPECT_EQ(loaded.at(name), rows) << name;
}

// The set's own check refuses nothing: every id names a row (fixed ids of the battle code and the
// waves' monsters included) and no rule on numbers is broken.
TEST_F(SampleData, EveryReferenceResolvesAndNoRuleRefusesTheSet) {
    // The check gets the config as the client loaded it, the source file names of the tables and
    // the maps as unpacked text. Each refusal becomes a failure of its own, so one run lists every
    // broken rule instead of stopping at the first.
    samplecheck::SampleInput input;
    input.config = data->Config.get();
    input.tableFiles = samplecheck::ReadSources(SourcePaths()).tableFiles;
    for (const std::string& name : MapFiles()) input.maps.push_back({name, name, Unpacked(name)});
    for (const auto& r : samplecheck::CheckSample(input)) ADD_FAILURE() << r.Text();
}

TEST_F(SampleData, TowerTypesClimbLevelByLevel) {
    std::map<int32_t, std::set<int32_t>> levels;
    // The insert reports false when the same type and level come twice, so a duplicate is named by
    // its tower id here and cannot distort the counts below.
    for (const auto& t : C().Tower) EXPECT_TRUE(levels[t.TowerType].insert(t.Level).second) << "tower " << t.id;
    int buildable = 0;
    for (const auto& [type, set] : levels) {
        const auto* base = C().GetTowerByTypeAndLevel(type, 1);
        ASSERT_NE(base, nullptr) << type;
        // The levels are distinct and level 1 is known to exist, so the highest one equals their
        // number only when none is left out. Levels 1, 2, 3 give 3 and 3; levels 1 and 3 give 3
        // against 2 and fail.
        EXPECT_EQ(*set.rbegin(), static_cast<int32_t>(set.size())) << "tower type " << type << " skips a level";
        // Tag 13 marks a summoned tower. It has a single level, so the rules on cost and upgrades
        // below do not apply and it does not count as buildable.
        if (HasValue(base->Tag, 13)) {
            EXPECT_EQ(set.size(), 1u) << "summoned tower type " << type;
            continue;
        }
        ++buildable;
        EXPECT_EQ(set.size(), 3u) << "tower type " << type;
        // Row id = type x 100 + level, and each level upgrades to the next.
        for (int32_t level : set) {
            // For a type 401 the rows would be 40101, 40102 and 40103. The first two name the next
            // id in UpgradeTo, and the third holds -1, which ends the climb.
            const auto* row = C().GetTowerByTypeAndLevel(type, level);
            EXPECT_EQ(row->id, type * 100 + level);
            EXPECT_EQ(row->UpgradeTo, level < 3 ? type * 100 + level + 1 : -1) << row->id;
            EXPECT_GT(row->Cost, 0) << row->id;
        }
    }
    EXPECT_GE(buildable, 6);
}

// The kinds of units the open battle work needs: a road tower, a support tower with an aura, a
// splash tower; monsters of every road kind, an elite, a boss, a burrower, a summoner and a dragon;
// two heroes whose active skills are all among the automatic player's groups.
TEST_F(SampleData, UnitsOfEveryKindTheBattleBuilds) {
    const table::Config& c = C();
    // Follows each passive skill to its actions and gathers their kinds. The rows are dereferenced
    // straight away, so every id has to resolve, which
    // EveryReferenceResolvesAndNoRuleRefusesTheSet covers.
    auto passiveKinds = [&](const std::vector<int32_t>& passives) {
        std::set<table::SkillAction> kinds;
        for (int32_t p : passives)
            for (int32_t a : c.GetPassiveSkillByid(p)->ActionList)
                kinds.insert(c.GetPassiveSkillActionByid(a)->SkillAction);
        return kinds;
    };
    bool road = false, aura = false, splash = false;
    for (const auto& t : c.Tower) {
        // Each flag stays true once some row has met its condition. The parts of a condition must
        // hold together on one row: a summoned tower that may stand on the road does not count as
        // the road tower.
        road = road || (t.CanSetWalk && !HasValue(t.Tag, 13));
        aura = aura || (t.TowerStyle == table::TowerStyle::support &&
                        passiveKinds(t.PassiveSkill).count(table::SkillAction::SupportTowerBuff));
        // Splash is looked for in the normal attack alone: an action whose range is a circle
        // centred on the target.
        for (int32_t a : c.GetActiveSkillByid(t.NormalAttack)->ActionList) {
            const auto* action = c.GetActiveSkillActionByid(a);
            splash = splash || (action->TargetArgs.Center == table::TargetType::Target &&
                                action->TargetArgs.RangeType == table::TargetRangeType::Circle);
        }
    }
    EXPECT_TRUE(road);
    EXPECT_TRUE(aura);
    EXPECT_TRUE(splash);

    std::set<int32_t> ways, types;
    std::set<table::MonsterType> ranks;
    bool summoner = false, dragon = false;
    for (const auto& m : c.Monster) {
        ways.insert(m.Way);
        types.insert(m.TypeID);
        ranks.insert(m.MonsterType);
        for (int32_t s : m.ActiveSkill)
            for (int32_t a : c.GetActiveSkillByid(s)->ActionList)
                summoner = summoner || c.GetActiveSkillActionByid(a)->SkillAction == table::SkillAction::SpawnMonster;
        dragon = dragon || passiveKinds(m.PassiveSkill).count(table::SkillAction::DragonHead);
    }
    // Compared as a whole set, so a road kind without a monster fails, and so does a monster with
    // a road kind outside 0 to 4.
    EXPECT_EQ(ways, (std::set<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_GE(types.size(), 8u);
    EXPECT_EQ(ranks.size(), 4u);
    EXPECT_NE(c.GetMonsterByid(50), nullptr) << "the burrowing sand bug";
    EXPECT_NE(c.GetMonsterByid(71), nullptr) << "the UFO";
    EXPECT_TRUE(summoner);
    EXPECT_TRUE(dragon);

    // The ids are written out here, so a hero row that gains an active skill outside this list
    // fails until the skill is added to it.
    const std::set<int32_t> groups = {100230, 100830, 101030, 100240, 100130, 100210, 100310, 100320, 100510,
                                      100610, 100620, 100710, 100810, 100910, 101110, 100730, 100330, 100820,
                                      101010, 101130, 100110, 100220, 100520, 100630, 101120, 100410, 100430,
                                      100420, 100930, 100120, 100530, 100720, 100920, 101020};
    for (const auto* h : c.HeroList) {
        SCOPED_TRACE("hero " + std::to_string(h->id));
        for (int32_t s : h->ActiveSkill) EXPECT_TRUE(groups.count(s)) << "skill " << s << " is in no group";
        // Checked before the lookup below, since at() throws on a missing key and would end the
        // test without naming the talent stages as the cause.
        ASSERT_TRUE(c._feature_hero_stage.count(h->id));
        EXPECT_GE(c._feature_hero_stage.at(h->id).size(), 3u) << "talent stages";
        EXPECT_GE(c._herowake_star.at(h->id).size(), 3u) << "wake stars";
        EXPECT_NE(c.GetGodTowerByid(h->id), nullptr);
        EXPECT_EQ(c.GetHeroSkinByItemId(h->InitialSkin)->HeroId, h->id);
    }
    int skins = 0;
    // Skins marked as initial are left out, so at least one skin has to exist beyond those the
    // heroes start with.
    for (const auto& s : c.HeroSkin) skins += s.InitialSkin ? 0 : 1;
    EXPECT_GE(skins, 1);
    EXPECT_GE(c.Rune.size(), 4u);
}

// Every kind the battle builds appears in some row, so that whole sample battles run most of it.
TEST_F(SampleData, RowsCoverTheKindsOfTheBattle) {
    const table::Config& c = C();
    // The kinds are gathered as plain numbers so that one helper, range, can state what is
    // expected for every enum. The active and the passive actions feed the same set: a skill
    // action counts as covered when either table uses it.
    std::set<int32_t> bullets, rules, passiveTimes, activeTimes, actions, features, props, limits, triggers;
    for (const auto& b : c.Bullet) bullets.insert(static_cast<int32_t>(b.BulletType));
    for (const auto& b : c.Buff) rules.insert(static_cast<int32_t>(b.ReplaceRule));
    for (const auto& a : c.PassiveSkillAction) {
        passiveTimes.insert(static_cast<int32_t>(a.PassiveTriggerTime));
        actions.insert(static_cast<int32_t>(a.SkillAction));
    }
    for (const auto& a : c.ActiveSkillAction) {
        activeTimes.insert(static_cast<int32_t>(a.TriggerTime));
        actions.insert(static_cast<int32_t>(a.SkillAction));
    }
    // Four tables share the feature kinds but have row types of their own, so the lambda is
    // generic and adds them all to one set. A kind used only by a rune counts as much as one used
    // by a hero.
    auto feature = [&](const auto& rows) {
        for (const auto& a : rows) features.insert(static_cast<int32_t>(a.HeroFeatureType));
    };
    feature(c.HeroFeatureAction);
    feature(c.HeroWakeAction);
    feature(c.HeroSkinAction);
    feature(c.RuneAction);
    for (const auto& a : c.PropAction) props.insert(static_cast<int32_t>(a.Action));
    for (const auto& l : c.MapLimit) limits.insert(static_cast<int32_t>(l.MapLimitType));
    // How an active skill becomes castable: CD 1, Random 2, CDRandom 3, NormalAttackCount 4, CDMP 5, None 0.
    for (const auto& s : c.ActiveSkill) {
        // An empty probability list counts as zero, and of a longer list only the first entry is
        // looked at.
        const bool p1 = !s.TriggerProbability.empty() && s.TriggerProbability.front() > Fix64::Zero;
        // The order of the tests decides mixed rows. With a cooldown, a probability wins over a
        // mana cost, so a row with all three gives 3. Without one, a normal attack count wins over
        // a probability, so a row with both gives 4. A row with none of them gives 0.
        if (s.cd > Fix64::Zero)
            triggers.insert(p1 ? 3 : (s.needMp >= 1 ? 5 : 1));
        else
            triggers.insert(s.NormalAttackCount >= 1 ? 4 : (p1 ? 2 : 0));
    }
    // Both ends are included: range(0, 2) is 0, 1 and 2. The comparisons below ask for equality,
    // so they fail on a kind that no row uses and equally on a row whose kind lies outside the
    // range. A new kind therefore needs both a row and a wider range.
    auto range = [](int32_t from, int32_t to) {
        std::set<int32_t> s;
        for (int32_t i = from; i <= to; ++i) s.insert(i);
        return s;
    };
    EXPECT_EQ(bullets, range(1, 8));
    EXPECT_EQ(rules, range(0, 2));
    EXPECT_EQ(passiveTimes, range(0, 17));
    // OnSkillEnd (5) subscribes nothing, so no row uses it.
    EXPECT_EQ(activeTimes, (std::set<int32_t>{0, 1, 2, 3, 4, 6}));
    EXPECT_EQ(actions, range(0, 65));
    EXPECT_EQ(features, range(1, 42));
    EXPECT_EQ(props, range(1, 13));
    EXPECT_EQ(limits, range(1, 19));
    EXPECT_EQ(triggers, range(0, 5));
}

// Rows that the battle code, the automatic player, the item bar and the start-up name by id.
TEST_F(SampleData, RowsTheCodeNamesById) {
    const table::Config& c = C();
    EXPECT_NE(c.GetBuffByid(1010305), nullptr);
    for (int32_t b : {4001101, 4001102, 4002101, 4002102, 4007201, 4008201, 4005101})
        EXPECT_NE(c.GetBuffByid(b), nullptr) << b;
    // The tower has to exist before its GridID is followed to the grid row, hence ASSERT here and
    // EXPECT for the grid.
    ASSERT_NE(c.GetTowerByid(40101), nullptr);
    EXPECT_NE(c.GetGridsByID(c.GetTowerByid(40101)->GridID), nullptr);
    for (int32_t p : {2000100, 2000500, 2000700}) EXPECT_NE(c.GetPropById(p), nullptr) << p;
    for (int32_t b : {9, 10, 12, 13, 34, 31}) EXPECT_NE(c.GetBrushByid(b)->SkillID, 0) << "brush " << b;
    for (int32_t s : {303510, 303520, 303530, 303540}) EXPECT_TRUE(HasValue(c.GetMonsterByid(50)->ActiveSkill, s)) << s;

    const auto* common = c.GetCommon();
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->Ufo.size(), 3u);
    EXPECT_EQ(common->ADOpen, 1);
    // The limits on reductions are held as negative numbers, so zero or a positive value in the
    // common row fails.
    EXPECT_LT(common->MaxReduceMoveSpeed, 0);
    EXPECT_LT(common->MaxReduceBuffRate, 0);
    EXPECT_LT(common->MaxReduceDeBuffRate, 0);

    const auto* grade = c.GetArenaByLevel(1);
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->LimitMedalNumber, 0);
    EXPECT_GT(grade->CD, 0);
    EXPECT_FALSE(grade->CostSlot.empty());
    EXPECT_FALSE(grade->CostCD.empty());

    ASSERT_NE(c.GetServersByid(1), nullptr);
    EXPECT_EQ(c.GetServersByid(1)->IP, "127.0.0.1");
    EXPECT_EQ(c.GetServersByid(1)->Port, 9319 + 1);
    // Channel, client version and server have to match within one row. Three rows that each meet
    // one of the conditions do not make the server listed. The version is the one
    // DataListDigestsEqualTheBuiltFiles expects as the first field of "data_version.lua".
    bool listed = false;
    for (const auto& l : c.ServerList)
        listed = listed || (l.Channel == 1 && l.ClientVersion == "1.0.1.26" && HasValue(l.Servers, 1));
    EXPECT_TRUE(listed);

    for (int32_t id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 17, 18, 19, 21, 22, 4000, 8000})
        EXPECT_NE(c.GetItemByid(id), nullptr) << "ItemId " << id;
    EXPECT_EQ(c.GetItemByid(9)->item_type, 18);
    std::set<int32_t> itemTypes;
    for (const auto& i : c.Item) itemTypes.insert(i.item_type);
    EXPECT_TRUE(itemTypes.count(14) && itemTypes.count(15)) << "a head portrait and a head frame";
    // Each of these goods is followed one step further, from the shop row through its
    // MonthlyCardId to the card itself, so a shop row alone is not enough.
    for (int32_t goods : {2030, 2031, 2032}) {
        ASSERT_NE(c.GetShopByid(goods), nullptr) << goods;
        EXPECT_EQ(c.GetShopByid(goods)->GoodsType, table::GoodsType::MonthlyCard);
        EXPECT_NE(c.GetMonthlyCardByID(c.GetShopByid(goods)->MonthlyCardId), nullptr) << goods;
    }
    EXPECT_FALSE(c.packDict.empty()) << "a gift pack";
    EXPECT_FALSE(c.ShopBlack.empty());
    EXPECT_FALSE(c.PurpleCoinShopBlack.empty());
    EXPECT_NE(c.GetGuideByid(2), nullptr);
}

// "server_conf.json": channel 1 is served by the local partition whose version check is the local
// test game server; a partition in stage "approval" before it is skipped.
TEST_F(SampleData, ServerConfigurationGivesChannelOneTheLocalServer) {
    std::ifstream in(kSample + "/server_conf.json");
    const nlohmann::json conf = nlohmann::json::parse(in);
    const auto& parts = conf.at("ServerPartition");
    // Points into conf, which lives to the end of the test. It keeps the first partition that
    // serves channel 1, since a later match finds it already set, and it stays null when there is
    // none.
    const nlohmann::json* chosen = nullptr;
    bool approval = false;
    for (const auto& p : parts) {
        if (p.at("Stage") == "approval") {
            approval = true;
            continue;
        }
        for (const auto& ch : p.at("Channels"))
            if (ch == 1 && !chosen) chosen = &p;
    }
    EXPECT_TRUE(approval);
    ASSERT_NE(chosen, nullptr);
    // The same address that LoadsThroughTheClientLoaderWithEveryPreset expects for channel 1 in
    // the tables, so the two places have to be changed together.
    EXPECT_EQ(chosen->at("CheckVersion"), "http://127.0.0.1:9380/check");
    EXPECT_TRUE(HasValue(chosen->at("servers").get<std::vector<int32_t>>(), 1));
}

// The pictures of what a battle drops (the gold of every kill, move points, lives) ship in the
// package: their tips show them on every drop, and a missing one warns at each.
TEST_F(SampleData, TheBattleDropsPicturesShipInThePackage) {
    std::ifstream in(kSample + "/Resources.json");
    const nlohmann::json index = nlohmann::json::parse(in);
    for (BattleItemType drop : {BattleItemType::MovePoint, BattleItemType::Gold, BattleItemType::Life}) {
        // The value of the drop's enum is the id of its item row, and the row's Icon completes the
        // key under which the resource index lists the picture.
        const table::ItemDefine* row = C().GetItemByid(static_cast<int32_t>(drop));
        ASSERT_NE(row, nullptr) << static_cast<int32_t>(drop);
        const auto entry = index.find("UI/Sprite/" + row->Icon);
        ASSERT_NE(entry, index.end()) << row->Icon;
        // Reading the type with an empty default turns an entry without that field into a plain
        // mismatch rather than an exception.
        EXPECT_EQ(entry->value("type", ""), "Sprite") << row->Icon;
    }
}

TEST_F(SampleData, CheckPointMapsAreWalkableBoardsWithValidWaves) {
    // Indexes the loaded maps by file name. The pointers borrow from data, which outlives each
    // test. The count is exact, so a map added to the set has to be counted here as well.
    std::map<std::string, const MapInfo*> maps;
    for (const auto& m : data->Maps) maps[m.FileName] = m.Info.get();
    EXPECT_EQ(maps.size(), 10u) << "map0011 is the first guided battle's, map1011b level 101's, map1012b level 102's";
    for (const auto& cp : C().CheckPoint) {
        for (const std::string& branch : cp.BranchMap)
            EXPECT_TRUE(maps.count(branch)) << "check point " << cp.id << " map " << branch;
        // A crystal check point is not played; a side-mode entrance plays its branch maps.
        if (cp.MapInfo.empty() && (cp.is_crystal_level() || cp.IsEnter())) continue;
        ASSERT_TRUE(maps.count(cp.MapInfo)) << "check point " << cp.id << " map " << cp.MapInfo;
        // The ASSERT above makes this lookup sound: operator[] on a missing name would insert a
        // null pointer, which would then be dereferenced. WaveCount repeats a number the map holds
        // itself, so adding a wave to a map means raising the count in the check point's row.
        EXPECT_EQ(cp.WaveCount, static_cast<int32_t>(maps[cp.MapInfo]->MapEnemyInfos->EnemyInfoList.size()))
            << "check point " << cp.id;
    }
    for (const auto& [name, m] : maps) {
        SCOPED_TRACE(name);
        EXPECT_EQ(m->FileName, name);
        const GridPath& road = *m->PathList;
        // Fatal, because front() below needs a road that is not empty.
        ASSERT_GE(road.size(), 3u);
        EXPECT_TRUE(m->PosMgifDic.at(road.front())->CanSetDoor) << "the road starts at a gate";
        for (size_t i = 0; i < road.size(); ++i) {
            const auto& cell = m->PosMgifDic.at(road[i]);
            EXPECT_TRUE(cell->CanWalk) << road[i].x << "," << road[i].y;
            EXPECT_FALSE(cell->CanSetTroops) << road[i].x << "," << road[i].y;
            if (i > 0) {
                // Neighbouring cells of the road must share an edge. From 3,4 to 4,4 the sum is 1;
                // a diagonal step to 4,5 gives 2, and a cell listed twice gives 0, so both of
                // those fail.
                EXPECT_EQ(std::abs(road[i].x - road[i - 1].x) + std::abs(road[i].y - road[i - 1].y), 1);
            }
        }
        int buildable = 0;
        for (const auto& cell : m->MapGridInfoList) buildable += cell->CanSetTroops ? 1 : 0;
        EXPECT_GT(buildable, 10);
        EXPECT_GT(m->InitGold(), 0);
        const auto& waves = m->MapEnemyInfos->EnemyInfoList;
        // Every wave has one difficulty entry.
        EXPECT_EQ(m->WaveDifficultDic.size(), waves.size());
        for (const auto& w : waves) {
            // The lists of a wave are parallel: entry g of each describes the same monster group,
            // so they need equal lengths. The test for emptiness comes first because five empty
            // lists would agree in length and let a wave without monsters through.
            ASSERT_FALSE(w.MonsterID.empty()) << "wave " << w.WaveId;
            EXPECT_EQ(w.MonsterID.size(), w.TimeToAppear.size()) << "wave " << w.WaveId;
            EXPECT_EQ(w.MonsterID.size(), w.MonsterNumber.size()) << "wave " << w.WaveId;
            EXPECT_EQ(w.MonsterID.size(), w.IntervalMonster.size()) << "wave " << w.WaveId;
            EXPECT_EQ(w.MonsterID.size(), w.DoorID.size()) << "wave " << w.WaveId;
            EXPECT_EQ(w.MapId, m->MapId) << "wave " << w.WaveId;
        }
    }
}

// Each map parses on every side it is played on: PvP maps on sides 0 and 1 (the two halves, each
// with its own road) and 2 (the neutral middle), the others on side 0.
TEST_F(SampleData, EveryMapParsesOnEachSideItIsPlayedOn) {
    const std::set<std::string> pvp = PvpMaps();
    // Without any PvP map every map would be tried on side 0 only, and the test would pass without
    // touching the other sides.
    ASSERT_FALSE(pvp.empty());
    MapInfoLoad loader(C());
    for (const std::string& name : MapFiles()) {
        SCOPED_TRACE(name);
        const std::string text = Unpacked(name);
        const bool twoSided = pvp.count(name) > 0;
        for (int32_t side : twoSided ? std::vector<int32_t>{0, 1, 2} : std::vector<int32_t>{0}) {
            std::string error;
            // This form of the parser gives null and fills the error, so the failure names both
            // the side and the reason.
            auto info = loader.TryStringToData(text, side, &error);
            ASSERT_NE(info, nullptr) << "side " << side << ": " << error;
            EXPECT_EQ(info->FileName, name);
            // Each side has a cell list of its own: 0 the player's half, 1 the enemy's, 2 the
            // middle. Finding it empty means the map parsed but left that side without ground.
            const auto& own = side == 0   ? info->MapGridSelfList
                              : side == 1 ? info->MapGridEnemyList
                                          : info->MapGridNeutralList;
            EXPECT_FALSE(own.empty()) << "side " << side;
            // The neutral middle has no road of its own to check. For the two halves the road must
            // have at least three cells, each of them walkable on that side's reading of the map.
            if (twoSided && side < 2) {
                EXPECT_GE(info->PathList->size(), 3u) << "side " << side;
                for (const BattleGrid& g : *info->PathList)
                    EXPECT_TRUE(info->GetCell(g.x, g.y)->CanWalk) << "side " << side;
            }
        }
    }
}

// The maps together hold every section the parser knows and the map kinds the battle builds.
TEST_F(SampleData, MapsHoldEverySectionKindAndMapKind) {
    MapInfoLoad loader(C());
    std::set<int32_t> events;
    // Each flag is raised by the first map that has the feature and stays up, so the features may
    // be spread over different maps.
    bool bounds = false, twoSided = false, extraRoads = false, limits = false, doors = false, access = false;
    bool cellEvents = false, placeDoor = false, replaceHero = false, lanes = false;
    for (const std::string& name : MapFiles()) {
        const std::string text = Unpacked(name);
        auto info = loader.StringToData(text, 0);
        // The header is the text up to the first '^', with its fields parted by '*'. Seven or more
        // stars, and so at least eight fields, mean that weather and bounds are present; a short
        // header such as a*1*12*7 has three and does not count.
        bounds = bounds || std::count(text.begin(), text.begin() + static_cast<long>(text.find('^')), '*') >= 7;
        twoSided = twoSided || !info->PathListB->empty();
        extraRoads = extraRoads || !info->ExtraPathDic.empty();
        limits = limits || !info->MapLimitInfos.LimitDataDic.empty();
        // A MapAccess of 10000 counts as a map without an assessment, so some map has to hold
        // another value.
        access = access || info->MapEnemyInfos->MapAccess != 10000;
        placeDoor = placeDoor || info->IsPlaceDoor(C());
        replaceHero = replaceHero || info->IsReplaceHero(C());
        for (const auto& e : info->EventInfos.ObjEventInfoList) events.insert(static_cast<int32_t>(e->BrushType));
        for (const auto& cell : info->MapGridInfoList) cellEvents = cellEvents || !cell->EventIdList.empty();
        // Gathered anew for each map, because the lanes test needs the extra roads and the
        // monsters of both road kinds on one and the same map.
        std::set<int32_t> ways;
        for (const auto& w : info->MapEnemyInfos->EnemyInfoList) {
            // Door 1 is the ordinary entrance here; a group with another door id counts as coming
            // through a grave.
            doors = doors || std::any_of(w.DoorID.begin(), w.DoorID.end(), [](int32_t d) { return d != 1; });
            for (int32_t id : w.MonsterID) ways.insert(C().GetMonsterByid(id)->Way);
        }
        lanes = lanes || (!info->ExtraPathDic.empty() && ways.count(1) && ways.count(2));
    }
    EXPECT_TRUE(bounds) << "a header with weather and bounds";
    EXPECT_TRUE(twoSided) << "a two-sided map with road B";
    EXPECT_TRUE(extraRoads);
    EXPECT_TRUE(limits);
    EXPECT_TRUE(doors) << "a wave group entering through a grave";
    EXPECT_TRUE(access) << "a map assessment";
    EXPECT_TRUE(cellEvents);
    EXPECT_TRUE(placeDoor) << "a door map";
    EXPECT_TRUE(replaceHero) << "a hero-replacing map";
    EXPECT_TRUE(lanes) << "a multi-lane map: second and third road sets, monsters of road kinds 1 and 2";
    // Treasure, neutral tower, cage, robbers, snowball, big mushroom, UFO, grave, museum statue
    // places, window text.
    EXPECT_EQ(events, (std::set<int32_t>{11, 17, 29, 30, 31, 32, 33, 39, 40, 41}));
}

// At least two campaign maps run about ten minutes: the spawner's schedule of their waves (the
// reference times of the common row, no early calls) plus the automatic player's first call.
TEST_F(SampleData, TwoCampaignMapsRunAboutTenMinutes) {
    const auto& common = *C().GetCommon();
    int longMaps = 0;
    for (const auto& m : data->Maps) {
        const auto& waves = m.Info->MapEnemyInfos->EnemyInfoList;
        double seconds = 13;  // the automatic player calls the first wave in its 11th tick, 2 s after the start
        for (size_t i = 0; i < waves.size(); ++i) {
            double total = 0;
            // The wave lasts until its latest group is done. A group that appears at 10 s with 20
            // monsters 1.5 s apart ends at 10 + 20 x 1.5 = 40 s, and a group that ends sooner does
            // not change the total.
            for (size_t g = 0; g < waves[i].MonsterNumber.size(); ++g)
                total =
                    std::max(total, static_cast<double>(waves[i].TimeToAppear[g]) +
                                        waves[i].MonsterNumber[g] * static_cast<double>(waves[i].IntervalMonster[g]));
            // The pause grows with the length of the wave, and part of it overlaps the wave's end.
            // With a basic time of 10, CA 50 and CB 100, a wave of 40 s gives an interval of 30
            // and a lead of 10, so 40 s in all. A wave of 8 s gives an interval of 14, and its
            // lead is held at 0 instead of -6.
            const double interval = common.PassWaveBasicTime + total * common.PassWaveTimeCA / 100.0;
            const double pre = std::max(0.0, total - interval * common.PassWaveTimeCB / 100.0);
            // No wave follows the last one, so it adds its own length and no pause.
            seconds += i + 1 < waves.size() ? pre + interval : total;
        }
        // One frame lasts 273/4096 s, about 0.0667 s, which makes some 15 frames a second. The
        // bounds of 7500 and 11000 frames are then about 500 s and 733 s, and ten minutes are
        // about 9002 frames.
        const double frames = seconds * 4096.0 / 273.0;
        if (frames >= 7500 && frames <= 11000) ++longMaps;
    }
    EXPECT_GE(longMaps, 2);
}

// Every localised text column of every row has its text, and so have the maps' window texts and
// the loading tips.
TEST_F(SampleData, EnglishTextsCoverEveryKeyOfTheTables) {
    const nlohmann::json texts = nlohmann::json::parse(Unpacked("localize_en.json"));
    std::set<std::string> keys;
    for (const auto& entry : texts.at("content")) {
        // Fatal, since the reads below take both values as strings and would throw on anything
        // else.
        ASSERT_TRUE(entry.at("key").is_string() && entry.at("value").is_string());
        EXPECT_TRUE(keys.insert(entry["key"].get<std::string>()).second) << "twice: " << entry["key"];
        EXPECT_FALSE(entry["value"].get<std::string>().empty()) << entry["key"];
    }
    // The names of the columns that hold text keys, looked up in every table alike. A new
    // localised column is not checked until its name is added here, and a column that bears one of
    // these names has to hold a key.
    const std::set<std::string> columns = {"Name",
                                           "Desc",
                                           "Des",
                                           "Desc2",
                                           "Label",
                                           "AttackType",
                                           "Title",
                                           "Tips",
                                           "Tip",
                                           "TDesc",
                                           "Content",
                                           "UnlockTips",
                                           "MailTitle",
                                           "MailContent",
                                           "OpenDayDesc",
                                           "WeekRewardEmailTitle",
                                           "WeekRewardEmailcontent",
                                           "TargetTips1",
                                           "TargetTips2",
                                           "TargetTips3"};
    // Turned into JSON so that the columns can be found by name, with no code for each row type.
    const nlohmann::json tables = table::TablesToJson(C());
    int used = 0;
    for (const auto& [table, rows] : tables.items())
        for (const auto& row : rows)
            for (const std::string& column : columns) {
                // A table without the column, a value that is not a string and an empty text are
                // passed over, so a row may leave a text out.
                if (!row.contains(column) || !row[column].is_string() || row[column].get<std::string>().empty())
                    continue;
                ++used;
                EXPECT_TRUE(keys.count(row[column].get<std::string>())) << table << "." << column << " " << row[column];
            }
    // Guards the loop itself: if the column names no longer matched the tables, nothing would be
    // looked up and the test would pass without having checked any text.
    EXPECT_GT(used, 400);
    MapInfoLoad loader(C());
    for (const std::string& name : MapFiles()) {
        const auto info = loader.StringToData(Unpacked(name), 0);
        for (const auto& e : info->EventInfos.ObjEventInfoList)
            if (e->BrushType == EnumBrushType::WindowOut) {
                EXPECT_TRUE(keys.count(e->EventStr)) << name << " " << e->EventStr;
            }
    }
    // The tips are numbered from 1, so a TipsNum of 3 asks for Battle_Load_Tips1,
    // Battle_Load_Tips2 and Battle_Load_Tips3. Raising the number in the common row calls for the
    // texts too.
    for (int32_t n = 1; n <= C().GetCommon()->TipsNum; ++n)
        EXPECT_TRUE(keys.count("Battle_Load_Tips" + std::to_string(n))) << n;
}

// A search that picks units around a point scans only the unit lists its team names; one without
// a team finds nobody, which the sample never means.
TEST_F(SampleData, EverySearchNamesTheUnitListsItScans) {
    // Only a search whose Target is None has to name its lists. A row that needs no target, or
    // that names another kind of target, is let through.
    auto check = [](const std::string& who, const table::TargetArgs& t, bool searches) {
        if (!searches || t.Target != table::TargetType::None) return;
        EXPECT_FALSE(t.TeamList.empty()) << who << " searches no unit list";
    };
    const table::Config& c = C();
    for (const auto& s : c.ActiveSkill) check("skill " + std::to_string(s.id), s.TargetArgs, s.NeedTarget);
    for (const auto& a : c.ActiveSkillAction) check("action " + std::to_string(a.id), a.TargetArgs, a.NeedTarget);
    for (const auto& a : c.PassiveSkillAction)
        check("passive action " + std::to_string(a.id), a.TargetArgs, a.NeedTarget);
    // For item actions a radius list that is not empty takes the place of the NeedTarget flag the
    // skills have.
    for (const auto& p : c.PropAction)
        check("item action " + std::to_string(p.Id), p.TargetArgs, !p.TargetArgs.R1.empty());
}

namespace {

// Closes the state in its destructor, because a failed ASSERT returns from the middle of the test.
struct LuaState {
    lua_State* L = luaL_newstate();
    ~LuaState() { lua_close(L); }
};

}  // namespace

TEST_F(SampleData, FormulasReturnWholeNumbers) {
    LuaState lua;
    lua_State* L = lua.L;
    luaL_openlibs(L);
    const std::string script = Unpacked("ClientConfig.lua");
    ASSERT_EQ(luaL_loadbuffer(L, script.data(), script.size(), "chunk"), LUA_OK) << lua_tostring(L, -1);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), LUA_OK) << lua_tostring(L, -1);
    ASSERT_TRUE(lua_istable(L, -1));
    // The stack index of the table the script returns. Whatever lies above it belongs to the value
    // or call being checked, and each round has to leave the stack at this height again.
    const int config = lua_gettop(L);

    for (const char* value : {"total_refresh_count", "total_purple_refresh_count"}) {
        lua_getfield(L, config, value);
        // True only for Lua's integer subtype: 3 passes, while 3.0, the result of a plain division
        // for instance, fails although it has the same value.
        EXPECT_TRUE(lua_isinteger(L, -1)) << value;
        lua_pop(L, 1);
    }
    struct Call {
        const char* name;
        std::vector<double> numbers;  // whole values are passed as integers, others as numbers, as the client does
        int flag;                     // -1: none; 0 or 1: a boolean passed before the numbers
        int results;                  // how many results the client reads
    };
    // A line with flag 1, the number 7 and two results stands for the call
    // exchange_common_piece(true, 7), from which two values are read. With flag -1 the numbers are
    // the only arguments.
    const std::vector<Call> calls = {
        {"TimeCostCrystal", {61, 1}, -1, 1},
        {"GemStoneCostCrystal", {3}, -1, 2},
        {"DailyoGemUpperLimit", {25}, -1, 1},
        {"RenameCost", {0}, -1, 2},
        {"RenameCost", {2}, -1, 2},
        {"SplashTreasureSlot", {2, 3}, -1, 2},
        {"BuyTreasureSlot", {2}, -1, 2},
        {"PveCampaignScore", {1, 2, 4, 4, 185.25, 320.5, 3, 410.0, 655.75}, -1, 1},
        {"PveEndlessScore", {7, 10, 300.5, 95.5}, -1, 1},
        {"DungeonsScore", {3, 5, 120.25, 40.0}, -1, 1},
        {"exchange_common_piece", {7}, 1, 2},
        {"exchange_common_piece", {1}, 0, 2},
        {"GetStardust", {6}, -1, 2},
        {"worker_price", {2}, -1, 2},
        {"ExchangeCrystal", {5, 5}, -1, 2},
        {"calc_refresh_black_market", {1}, -1, 1},
        {"calc_refresh_purple_market", {2}, -1, 1},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.name);
        lua_getfield(L, config, call.name);
        ASSERT_TRUE(lua_isfunction(L, -1));
        int argc = 0;
        // The boolean goes on the stack before the numbers, which makes it the first argument.
        if (call.flag >= 0) {
            lua_pushboolean(L, call.flag);
            ++argc;
        }
        for (double v : call.numbers) {
            // The value decides, not the way it is written in the list: 410.0 equals its whole
            // part and goes in as an integer, while 185.25 becomes 185 when cut, differs and goes
            // in as a float.
            if (v == static_cast<double>(static_cast<int64_t>(v)))
                lua_pushinteger(L, static_cast<lua_Integer>(v));
            else
                lua_pushnumber(L, v);
            ++argc;
        }
        ASSERT_EQ(lua_pcall(L, argc, LUA_MULTRET, 0), LUA_OK) << lua_tostring(L, -1);
        // The call takes the function and its arguments off the stack and leaves all results above
        // the table. With the table at index 1 and two results the top is 3, so got is 2. Results
        // beyond those the client reads are checked as well.
        const int got = lua_gettop(L) - config;
        ASSERT_GE(got, call.results);
        for (int i = 1; i <= got; ++i) {
            EXPECT_TRUE(lua_isinteger(L, config + i)) << "result " << i - 1;
            if (lua_isinteger(L, config + i)) {
                EXPECT_GE(lua_tointeger(L, config + i), 0) << "result " << i - 1;
            }
        }
        // A price pair names an item of the set.
        if (call.results == 2 && lua_isinteger(L, config + 1)) {
            EXPECT_NE(C().GetItemByid(static_cast<int32_t>(lua_tointeger(L, config + 1))), nullptr);
        }
        // Drops the results and keeps the table, so that the count of the next call starts from
        // the same height.
        lua_settop(L, config);
    }
}

// "data_list.dat" holds the digest of every built file under its name, and "data_version.lua" the
// four versions, the data list's among them.
TEST_F(SampleData, DataListDigestsEqualTheBuiltFiles) {
    std::ifstream in(kSample + "/data_list.dat");
    const nlohmann::json list = nlohmann::json::parse(in);
    // Files in sub-folders (the asset bundles under "Res/") are listed with "~" for each "/".
    std::set<std::string> built;
    for (const auto& entry : fs::recursive_directory_iterator(kSample)) {
        if (!entry.is_regular_file()) continue;
        // The path relative to the set, with "/" on every platform, becomes the listed name:
        // "Res/common" turns into "Res~common".
        std::string name = entry.path().lexically_relative(kSample).generic_string();
        std::replace(name.begin(), name.end(), '/', '~');
        built.insert(name);
    }
    // These four have to be built but are not in the list, so they are taken out of the set once
    // found. Otherwise the comparison with the listed names below would fail on them.
    for (const char* name : {"data_list.dat", "data_version.lua", "server_conf.json", "Resources.json"}) {
        EXPECT_TRUE(built.count(name)) << name;
        built.erase(name);
    }
    std::set<std::string> listed;
    for (const auto& [name, md5] : list.at("data").items()) {
        listed.insert(name);
        // Fatal, because the next step reads the file to compute its digest.
        ASSERT_TRUE(built.count(name)) << name << " is listed but not built";
        std::string path = name;
        // Undoes the renaming to get the path on disk. This works only while no built file has a
        // "~" in its own name.
        std::replace(path.begin(), path.end(), '~', '/');
        EXPECT_EQ(md5.get<std::string>(), samplecheck::Md5Hex(ReadBytes(kSample + "/" + path))) << name;
    }
    // The loop has shown that each listed file is built; equality adds the other direction, that
    // no built file is left out of the list.
    EXPECT_EQ(listed, built);
    // The bundles, as the start-up's resource stage names them, are their sources as written.
    for (const char* bundle : {"Res", "common"}) {
        EXPECT_TRUE(listed.count("Res~" + std::string(bundle))) << bundle;
        EXPECT_EQ(ReadBytes(kSample + "/Res/" + bundle), ReadBytes(SourceDir() + "/bundles/" + bundle + ".json"))
            << bundle;
    }
    EXPECT_EQ(list.at("root_url"), "http://127.0.0.1:9380/data/");
    for (const char* field : {"rep_version", "version", "cversion_max", "cversion_min"})
        EXPECT_FALSE(list.at(field).get<std::string>().empty()) << field;

    // Despite its ending, the file is read as one line of text with fields parted by commas, not
    // run as a script.
    const std::vector<uint8_t> version = ReadBytes(kSample + "/data_version.lua");
    const std::string line(version.begin(), version.end());
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\n');
    std::vector<std::string> fields;
    // Each round cuts one field and moves start past the separator. A line "a,b,c,d" with its
    // newline gives four fields, and after the newline start equals the size and the loop ends.
    for (size_t start = 0, comma; start < line.size(); start = comma + 1) {
        comma = line.find_first_of(",\n", start);
        fields.push_back(line.substr(start, comma - start));
    }
    ASSERT_EQ(fields.size(), 4u) << line;
    EXPECT_EQ(fields[0], "1.0.1.26");
    // The second and fourth fields must agree with the data list, so a build that renews one file
    // without the other fails here. The third is covered by the count of fields alone.
    EXPECT_EQ(fields[1], list.at("version"));
    EXPECT_EQ(fields[3], list.at("rep_version"));
}

namespace {

// A copy of the sample set in a folder of its own, for breaking one file.
struct SampleCopy {
    fs::path dir;
    explicit SampleCopy(const std::string& tag) {
        // The tag and the process id keep copies of different cases and of test runs at the same
        // time apart. A folder of that name left by an earlier run is removed first, so no old
        // file gets into the copy.
        dir = fs::temp_directory_path() / ("sample_copy_" + tag + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(kSample, dir, fs::copy_options::recursive);
    }
    // Runs when an ASSERT leaves the test early too, so a failed case does not leave its folder
    // behind.
    ~SampleCopy() { fs::remove_all(dir); }
    void Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything loads it. Binary mode keeps the bytes as given.
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
    }
};

// Packs a text the way the maps are stored, so that a damaged map can still unpack and the fault
// is found in its text.
std::string Packed(const std::string& text) {
    auto bytes =
        table::LzfCompress(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// Does not use the fixture, since each case loads a folder of its own and needs nothing of the
// shared set.
TEST(SampleDataBroken, AFaultyFileFailsTheLoadNamingIt) {
    struct Case {
        const char* tag;
        const char* file;
        std::function<std::string(const std::string&)> damage;  // original bytes -> new bytes; nullptr removes
        const char* mentions;
    };
    // Each expected text pairs the file with the stage that refuses it. A map cut to 40 bytes
    // cannot be unpacked and gives "map file", while a well-packed map whose text ends after its
    // header gives "map text". Config.bin and Resources.json are each tried both missing and cut
    // in half.
    const std::vector<Case> cases = {
        {"no_config", "Config.bin", nullptr, "Config.bin: cannot open the file: No such file"},
        {"cut_config", "Config.bin", [](const std::string& b) { return b.substr(0, b.size() / 2); }, "Config.bin: "},
        {"no_map", "map1012.Text", nullptr, "map1012.Text: cannot open the file: No such file"},
        {"not_lzf_map", "map1011.Text", [](const std::string& b) { return b.substr(0, 40); }, "map1011.Text: map file"},
        {"bad_map_text", "map1011.Text", [](const std::string&) { return Packed("map1011.Text*1*12*7"); },
         "map1011.Text: map text"},
        {"no_resources", "Resources.json", nullptr, "Resources.json: cannot open the file: No such file"},
        {"bad_resources", "Resources.json", [](const std::string& b) { return b.substr(0, b.size() / 2); },
         "Resources.json: not a JSON object"},
        {"bad_resource_entry", "Resources.json",
         [](const std::string&) { return std::string(R"({"UI/x": {"type": "NoSuchKind"}})"); }, "Resources.json: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // A fresh copy for each case, so that one damage does not add to the one before and the
        // error can only come from the file named.
        SampleCopy copy(c.tag);
        if (c.damage) {
            std::ifstream in(copy.dir / c.file, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Closed before Write opens the same file again and empties it; the original bytes are
            // already held in memory.
            in.close();
            copy.Write(c.file, c.damage(bytes));
        } else {
            fs::remove(copy.dir / c.file);
        }
        base::Result<GameData> loaded = LoadGameData(copy.dir.string());
        // Fatal, because the error text read next exists only when the load has failed.
        ASSERT_FALSE(loaded) << "loaded";
        EXPECT_NE(loaded.Error().find(c.mentions), std::string::npos) << loaded.Error();
    }
}
