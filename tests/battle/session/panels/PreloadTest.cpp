// The battle's preloading: which names each step collects from the set-up records, the own map
// and the tables (a table of cases over one small configuration), and how the templates land in
// the pools.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/session/panels/BattleAssetPreload.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/setup/BattleInfo.h"
#include "config/Config.h"
#include "core/CoreFixture.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"

namespace {

using Names = std::vector<std::string>;

// Towers 100 -> 101 -> 102 (102 summons tower 300 and monster 7), a two-row upgrade cycle 200 <->
// 201, the neutral tower 500 and the gift-card base tower 600; monsters 1 (spawns 2), 2, 7, 71
// (the UFO) and the spawn cycle 10 <-> 11; hero 1001 (summons 300) with skin 55, whose action 900
// replaces t100 by t100_gold; god tower 2001 with skin 66; item 40 (summons tower 300 and
// monster 2); map limits 1 (doors can be placed) and 2 (a gift card of tower type 6).
std::shared_ptr<table::Config> MakeConfig() {
    auto c = std::make_shared<table::Config>();
    // Adds one tower row. UpgradeTo names the next row by id, and -1 ends the chain. Type and
    // level are worked out from the id: 102 is type 1, level 3, and 600 is type 6, level 1.
    auto tower = [&](int32_t id, std::string model, int32_t upgrade, std::vector<int32_t> summon = {},
                     std::vector<int32_t> summonMonster = {}) {
        table::TowerDefine t;
        t.id = id;
        t.Model = std::move(model);
        t.UpgradeTo = upgrade;
        t.SummonUnit = std::move(summon);
        t.SummonMonster = std::move(summonMonster);
        // Built from t.Model because the parameter has already been moved from.
        t.Effect = {"fx_" + t.Model};
        t.TowerType = id / 100;
        t.Level = id % 100 + 1;
        c->Tower.push_back(t);
    };
    tower(100, "t100", 101);
    tower(101, "t101", 102);
    tower(102, "t102", -1, {300}, {7});
    // 200 and 201 upgrade to each other, so a walk that followed UpgradeTo until it met -1 would
    // never end.
    tower(200, "t200", 201);
    tower(201, "t201", 200);
    tower(300, "t300", -1);
    tower(500, "neutral", -1);
    tower(600, "gift", -1);
    // Adds one monster row, which may have several models. Its effect is named after the id, not
    // the model: monster 71 has the model ufo and the effect fx_m71.
    auto monster = [&](int32_t id, std::vector<std::string> model, std::vector<int32_t> spawns = {}) {
        table::MonsterDefine m;
        m.id = id;
        m.Model = std::move(model);
        for (int32_t s : spawns) m.SpawnMonsterList.insert(s);
        m.Effect = {"fx_m" + std::to_string(id)};
        c->Monster.push_back(m);
    };
    monster(1, {"goblin", "goblin_b"}, {2});
    monster(2, {"imp"});
    monster(7, {"minion"});
    monster(71, {"ufo"});
    monster(10, {"ring_a"}, {11});
    // 11 leads back to 10 and on to 2, so a walk has to drop the first branch and still take the
    // second.
    monster(11, {"ring_b"}, {10, 2});
    table::HeroDefine hero;
    hero.id = 1001;
    hero.SummonUnit = {300};
    hero.Effect = {"fx_hero"};
    c->Hero.push_back(hero);
    table::GodTowerDefine god;
    god.id = 2001;
    god.Effect = {"fx_god"};
    c->GodTower.push_back(god);
    // Both skins carry action 900, but 55 holds it in ActionList and 66 in GodTowerActionList, so
    // a hero's skin and a god tower's skin reach it through different fields.
    for (auto [item, model, actions] :
         {std::tuple{55, "hero_skin", std::vector<int32_t>{900}}, std::tuple{66, "god_skin", std::vector<int32_t>{}}}) {
        table::HeroSkinDefine skin;
        skin.id = item;
        skin.ItemId = item;
        skin.ItemPieceId = item + 1000;
        skin.Model = model;
        skin.ActionList = actions;
        skin.GodTowerActionList = item == 66 ? std::vector<int32_t>{900} : std::vector<int32_t>{};
        skin.Effect = {"fx_skin" + std::to_string(item)};
        c->HeroSkin.push_back(skin);
    }
    table::HeroSkinActionDefine action;
    action.id = 900;
    action.HeroFeatureType = table::HeroFeatureType::ReplaceSpriteTowerModel;
    // One string holds the pair: the replaced model before the comma, its replacement after it.
    action.ReplaceEffect = {"t100,t100_gold"};
    c->HeroSkinAction.push_back(action);
    table::PropDefine prop;
    prop.Id = 40;
    prop.SummonTower = {300};
    prop.SummonMonster = {2};
    prop.Effect = {"fx_prop"};
    c->Prop.push_back(prop);
    table::MapLimitDefine door;
    door.ID = 1;
    door.MapLimitType = table::MapLimitType::HeroBorn;
    c->MapLimit.push_back(door);
    table::MapLimitDefine gift;
    gift.ID = 2;
    gift.MapLimitType = table::MapLimitType::GiftCard;
    // A tower type, not a tower id: type 6 becomes row 600 through towerTypeIDMap, which is filled
    // in below.
    gift.BattleConfig.m_towers = {6};
    c->MapLimit.push_back(gift);
    table::CommonDefine common;
    common.Effect = {"fx_common"};
    common.DungeonUnit = {"dungeon_unit"};
    common.DungeonSkillEffect = {"fx_dungeon"};
    c->Common.push_back(common);
    // Runs after the last row is added, so that the indexes cover all the tables filled above.
    c->BuildIndexes();
    c->towerTypeIDMap[6] = 600;
    return c;
}

// Makes one map event. The text carries the event's parameters, such as the tower ids "500#300" of
// a fence, and is left empty for the kinds that need none here.
std::shared_ptr<ObjEventInfo> Event(EnumBrushType type, std::string text = {}) {
    auto e = std::make_shared<ObjEventInfo>();
    e->BrushType = type;
    e->EventStr = std::move(text);
    return e;
}

// True for exactly one occurrence, so a name listed twice fails like a missing one. An absent name
// listed twice would also give false; the table test's own search for doubles covers that.
bool Has(const Names& names, const std::string& name) { return std::count(names.begin(), names.end(), name) == 1; }

// One battle's records and own map over the configuration.
struct LoadSetup {
    // The body looks up monster 1 in config, which the initializer has built by then. The map's
    // list keeps a pointer to that row, so config has to live as long as the map is in use.
    LoadSetup() : config(MakeConfig()) {
        own.hero.ID = 1001;
        own.hero.Skin = 55;
        // The own map's waves: monster 1.
        ownMap.MapEnemyInfos->monsterList = std::vector<const table::MonsterDefine*>{config->GetMonsterByid(1)};
        ownMap.MapEnemyInfos->monsterDic.emplace();
    }
    std::shared_ptr<table::Config> config;
    BattleInfo own;
    MapInfo ownMap;
    BattleInfo opponent;
};

// The fixture is itself a LoadSetup, so the smaller tests change own and ownMap directly, while
// the table test makes a fresh LoadSetup for each case.
class Preload : public ::testing::Test, public LoadSetup {};

TEST_F(Preload, TheStepsCollectEachNameOnceFromRecordsMapAndTables) {
    // One case: set changes a fresh LoadSetup, and the name lists are then looked up in what the
    // preload collects. The lists need not be complete; an extra name fails a case only if it is
    // listed as absent or appears twice.
    struct Case {
        const char* what;
        std::function<void(LoadSetup&)> set;
        Names units;    // among the unit names, each once
        Names effects;  // among the effect names, each once
        Names absent;   // in neither
        bool twoSided = false;
    };
    const std::vector<Case> cases = {
        {"a line-up tower upgrading twice, its last row summoning",
         [](LoadSetup& p) {
             // Only tower 100 is in the line-up. t101 and t102 come through UpgradeTo, minion from
             // the summons of 102, goblin, goblin_b and imp from the map's monster 1 and its spawn
             // 2. t300 is summoned by both 102 and the hero, yet must be listed once.
             p.own.towerList = {{100, 1, 1}};
         },
         {"t100", "t101", "t102", "t300", "minion", "goblin", "goblin_b", "imp", "hero_skin", "t100_gold", "emptyxyz"},
         {"fx_t100", "fx_t101", "fx_t102", "fx_m1", "fx_m7", "fx_hero", "fx_skin55", "fx_common"},
         {"ufo", "deathufo", "bifrost", "dungeon_unit", "fx_dungeon"}},
        {"every row of both tables",
         [](LoadSetup& p) { p.own.PoolAllUnit = true; },
         {"t100", "t200", "t201", "neutral", "gift", "goblin", "imp", "minion", "ufo", "ring_a", "ring_b"},
         {},
         {}},
        {"a UFO event",
         [](LoadSetup& p) { p.ownMap.EventInfos.ObjEventInfoList = {Event(EnumBrushType::Ufo)}; },
         {"ufo"},
         {"deathufo", "ufofx", "fx_m71"},
         {}},
        {"doors can be placed, fences, villagers, a tornado",
         [](LoadSetup& p) {
             LimitInfo limit;
             limit.LimitType = EnumLimitType::ConfigTableLimit;
             // The parameter is the id of a MapLimit row: 1 is the HeroBorn row, which brings the
             // bifrost effect.
             limit.LimitPara = {Fix64(1)};
             p.ownMap.MapLimitInfos.LimitDataDic[EnumLimitType::ConfigTableLimit] = limit;
             // The fence's text names two towers separated by #: 500 gives the unit neutral and
             // 300 gives t300.
             p.ownMap.EventInfos.ObjEventInfoList = {Event(EnumBrushType::Fence, "500#300"),
                                                     Event(EnumBrushType::Villager)};
             // The tornado sits in the map's brush list, not in its event list, so this case
             // covers both sources.
             auto tornado = std::make_shared<BrushInfo>();
             tornado->BrushType = EnumBrushType::Tornado;
             p.ownMap.MapBrushInfoList = {tornado};
         },
         {"neutral", "t300"},
         {"bifrost", "cage1", "cage2", "cagedamage", "oldman8", "womanliberation", "tornadofx"},
         {}},
        {"a neutral tower and a gift card",
         [](LoadSetup& p) {
             LimitInfo limit;
             limit.LimitType = EnumLimitType::ConfigTableLimit;
             // Row 2 is the gift card: its tower type 6 leads to row 600 and so to the names gift
             // and fx_gift.
             limit.LimitPara = {Fix64(2)};
             p.ownMap.MapLimitInfos.LimitDataDic[EnumLimitType::ConfigTableLimit] = limit;
             // The second text is no tower id; it must not keep tower 500 from being collected.
             p.ownMap.EventInfos.ObjEventInfoList = {Event(EnumBrushType::NeutralTower, "500"),
                                                     Event(EnumBrushType::NeutralTower, "nowhere")};
         },
         {"neutral", "gift"},
         {"fx_neutral", "fx_gift"},
         {"bifrost"}},
        {"a dungeon with an item and a god tower",
         [](LoadSetup& p) {
             p.own.BattleType = table::BattleType::Dungen;
             p.own.PropList = {{40, 1}};
             BattleInfo::Hero god;
             god.ID = 2001;
             god.Skin = 66;
             // An entry left at its defaults stands before the god tower, so the walk has to get
             // past it to reach 2001 and its skin 66.
             BattleInfo::Hero none;
             p.own.godTowers = {none, god};
         },
         {"dungeon_unit", "t300", "imp", "god_skin", "t100_gold"},
         {"fx_dungeon", "fx_prop", "fx_god", "fx_skin66"},
         {}},
        {"a two-row upgrade cycle ends the walk",
         [](LoadSetup& p) {
             // 200 leads to 201 and back to 200; the walk has to stop there with each of the two
             // names listed once.
             p.own.towerList = {{200, 2, 1}};
         },
         {"t200", "t201"},
         {"fx_t200", "fx_t201"},
         {}},
        {"the own map decides, in a two-sided battle",
         [](LoadSetup& p) {
             // The opponent contributes a hero and a line-up but no map, so the snowball names can
             // only come from the own map's event.
             p.opponent.hero.ID = 1001;
             p.opponent.towerList = {{300, 3, 1}};
             p.ownMap.EventInfos.ObjEventInfoList = {Event(EnumBrushType::SnowBall)};
         },
         {"t300"},
         {"snowball1", "deathsnowball2", "fx_t300"},
         {"ufo", "deathufo"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh set-up for each case, changed before the preload is made, so that nothing of one
        // case reaches the next.
        LoadSetup p;
        c.set(p);
        BattleAssetPreload preload(*p.config, p.own, p.ownMap, c.twoSided ? &p.opponent : nullptr);
        const Names units = preload.UnitNames();
        const Names effects = preload.EffectNames();
        // Doubles are searched for within each list separately. Sorting brings equal names
        // together for adjacent_find, and it is done on a copy because the order of units still
        // matters below.
        for (const Names* set : {&units, &effects}) {
            Names sorted = *set;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a name twice";
        }
        for (const std::string& n : c.units) EXPECT_TRUE(Has(units, n)) << n;
        for (const std::string& n : c.effects) EXPECT_TRUE(Has(effects, n)) << n;
        for (const std::string& n : c.absent) EXPECT_FALSE(Has(units, n) || Has(effects, n)) << n;
        // The name of the empty template closes the unit list in every case.
        EXPECT_EQ(units.back(), "emptyxyz");
    }
}

// GetAllTowers returns rows and keeps the repeats, while UnitNames reduces them to one name each.
// The exact order is compared, so a change in how the list is walked shows up here.
TEST_F(Preload, UpgradeRowsRepeatInTheTowerListInTheirWalkOrder) {
    own.towerList = {{100, 1, 1}};
    BattleAssetPreload preload(*config, own, ownMap);
    std::vector<int32_t> ids;
    for (const auto* row : preload.GetAllTowers(own)) ids.push_back(row->id);
    // The line-up and the hero's summon; 100 walks to 101 and 102, 101 again to 102; then the
    // summons from the last row down: each 102 summons a 300.
    EXPECT_EQ(ids, (std::vector<int32_t>{100, 300, 101, 102, 102, 300, 300}));
}

TEST_F(Preload, MonsterSpawnsAreFollowedDepthFirstAndACycleEndsItsBranch) {
    std::vector<const table::MonsterDefine*> list;
    // From 10 the walk goes to 11, whose spawns are 10 and 2: 10 is already listed and is not
    // followed again, 2 is added.
    BattleAssetPreload::GetMonsterModel(10, list, config.get());
    std::vector<int32_t> ids;
    for (const auto* row : list) ids.push_back(row->id);
    EXPECT_EQ(ids, (std::vector<int32_t>{10, 11, 2}));
    // Emptied so that the count below is that of monster 1 and its spawn 2 alone.
    list.clear();
    BattleAssetPreload::GetMonsterModel(1, list, config.get());
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(Preload, WidgetsFollowTheBattleKindAndNeedTheCamera) {
    BattleAssetPreload plain(*config, own, ownMap);
    EXPECT_EQ(plain.UIPaths(true), (Names{"Battle/BuildingBar", "Battle/BloodBar", "Battle/TipsAddItem",
                                          "Battle/BigTipsAddItem", "Battle/TipsCrit"}));
    // The capture has to start before the call whose log line it is to hold. Without a camera the
    // result is an empty list and a message, not a failure.
    base::LogCapture log;
    EXPECT_TRUE(plain.UIPaths(false).empty());
    EXPECT_EQ(log.Lines().back().text, "gameCamera is null");
    own.BattleType = table::BattleType::Dungen;
    own.IsTest = true;
    // Made anew after the battle type and the test flag are set. The widgets these two add stand
    // at the end of the list, so the last three are compared.
    BattleAssetPreload dungeon(*config, own, ownMap);
    const Names paths = dungeon.UIPaths(true);
    EXPECT_EQ(Names(paths.end() - 3, paths.end()),
              (Names{"Battle/TipsTowerGradeUp", "Battle/TipsTowerGradeNope", "Battle/DamagePanel"}));
}

// Put on every template that the "Plain" builder makes, so a template without it was not built
// from the bundles.
class Marker : public engine::MonoBehaviour {};

// Runs the preload against real bundle files in the test's package folder, read back through the
// resource manager, and looks at what the pools then hold.
class PreloadPools : public CoreTest {
protected:
    PreloadPools() {
        // Has to be registered before anything is built with it, the BloodBar template at the end
        // of this constructor included.
        engine::TemplateBuilders::Register("Plain", [](engine::GameObject& go) { go.AddComponent<Marker>(); });
        std::string manifest;
        // Writes one bundle file and adds its entry to the manifest text. bundle("t100", {"t100"})
        // writes Res/t100 with the single asset Assets/Res/t100/t100.prefab. Both texts put a
        // comma before each entry but the first, to stay valid JSON.
        auto bundle = [&](const std::string& name, const std::vector<std::string>& prefabs) {
            manifest += std::string(manifest.empty() ? "" : ",") + R"({"name": ")" + name + R"(", "dependencies": []})";
            std::string assets;
            for (const std::string& p : prefabs)
                assets += std::string(assets.empty() ? "" : ",") + R"({"path": "Assets/Res/)" + name + "/" + p +
                          R"(.prefab", "type": "GameObject", "builder": "Plain"})";
            WriteFile(package.File("Res/" + name), std::string_view(R"({"assets": [)" + assets + "]}"));
        };
        bundle("common", {});
        // One bundle for each name, holding one prefab of the same name. goblin_b is left out
        // although monster 1 names it, which gives the test its missing template.
        for (const char* unit : {"t100", "t101", "t102", "t300", "goblin", "imp", "minion", "hero_skin", "t100_gold",
                                 "fx_t100", "fx_hero", "road1", "road2"})
            bundle(unit, {unit});
        // Two clips in one bundle; the audio pool is expected to register them in this order,
        // click first.
        bundle("audio", {"click", "boom"});
        // Written once all bundles have added their entries, and before LoadAssetBundleMainfest
        // reads it.
        WriteFile(package.File("Res/Res"), std::string_view(R"({"manifest": [)" + manifest + "]}"));
        res = Add<ResManager>();
        res->LoadAssetBundleMainfest();
        ResManager::Config = config;
        own.hero.ID = 1001;
        own.hero.Skin = 55;
        own.towerList = {{100, 1, 1}};
        ownMap.MapEnemyInfos->monsterList = std::vector<const table::MonsterDefine*>{config->GetMonsterByid(1)};
        widget =
            std::make_shared<engine::PrefabAsset>("BloodBar", engine::TemplateBuilders::Build("Plain", "BloodBar"));
        // The widget is found through Resources under its path, not in a bundle. It is the one
        // battle widget added here.
        engine::Resources::Add("Battle/BloodBar", widget);
    }
    static engine::SpawnPool& Pool(const char* name) { return *engine::PoolManager::Create(name); }
    std::shared_ptr<table::Config> config = MakeConfig();
    ResManager* res = nullptr;
    BattleInfo own;
    MapInfo ownMap;
    std::shared_ptr<engine::PrefabAsset> widget;
};

TEST_F(PreloadPools, TemplatesAreRegisteredEmptyWithTheBattlesSettingsAndMissingOnesAreLeftOut) {
    BattleAssetPreload preload(*config, own, ownMap);
    engine::SpawnPool& unit = Pool("Unit");
    preload.PoolUnit(unit);
    for (const char* name : {"t100", "t101", "t102", "t300", "goblin", "imp", "minion", "hero_skin", "t100_gold"})
        EXPECT_TRUE(unit.HasPrefab(name)) << name;
    // goblin_b has no template: logged and not registered.
    EXPECT_FALSE(unit.HasPrefab("goblin_b"));
    // No bundle holds emptyxyz, yet it gets a pool: its template is a bare inactive object without
    // the Marker.
    engine::PrefabPool* empty = unit.GetPrefabPool("emptyxyz");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->prefab()->GetComponent<Marker>(), nullptr);
    EXPECT_FALSE(empty->prefab()->activeSelf());
    // Registering creates no instances, so each pool starts at a count of 0. The culling values
    // are the same for all the units.
    for (engine::PrefabPool* pp : unit.prefabPools()) {
        EXPECT_EQ(pp->totalCount(), 0);
        EXPECT_FALSE(pp->limitInstances);
        EXPECT_TRUE(pp->cullDespawned);
        EXPECT_EQ(pp->cullDelay, 200);
        EXPECT_EQ(pp->cullMaxPerPass, 3);
    }

    engine::SpawnPool& effect = Pool("Effect");
    engine::SpawnPool& minor = Pool("MinorEffect");
    preload.PoolEffect(effect, minor);
    ASSERT_TRUE(effect.HasPrefab("fx_hero"));
    // Both effect pools share one template for each name; they differ in their limits, where the
    // minor pool stops at 3 instances and the main one has no limit.
    EXPECT_EQ(effect.GetPrefabPool("fx_t100")->prefab(), minor.GetPrefabPool("fx_t100")->prefab());
    EXPECT_FALSE(effect.GetPrefabPool("fx_hero")->limitInstances);
    EXPECT_TRUE(minor.GetPrefabPool("fx_hero")->limitInstances);
    EXPECT_EQ(minor.GetPrefabPool("fx_hero")->limitAmount, 3);
    EXPECT_FALSE(minor.GetPrefabPool("fx_hero")->limitFIFO);

    engine::SpawnPool& audio = Pool("Audio");
    preload.PoolAudio(audio);
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(audio.prefabPools().size(), 2u);
    EXPECT_EQ(audio.prefabPools()[0]->prefab()->name(), "click");
    EXPECT_FALSE(audio.prefabPools()[0]->cullDespawned);
    EXPECT_EQ(audio.prefabPools()[0]->limitAmount, 3);

    engine::SpawnPool& path = Pool("Path");
    preload.PoolPath(path);
    // One pool for each of road1 and road2.
    EXPECT_EQ(path.prefabPools().size(), 2u);
    engine::SpawnPool& ui = Pool("UI");
    // Of the five paths a plain battle asks for, only Battle/BloodBar is in Resources, so one pool
    // results. It is keyed by the template's name, without the folder.
    preload.PoolUI(ui, true);
    EXPECT_TRUE(ui.HasPrefab("BloodBar"));
    EXPECT_EQ(ui.prefabPools().size(), 1u);
    // Spawning a name that was left out gives nothing.
    EXPECT_EQ(unit.Spawn("goblin_b"), nullptr);
}

}  // namespace
