#pragma once
// The battle sessions' fixture: the panel kit (engine on a manual clock, panel manager, network
// manager with a recording sink), the managers a battle start calls, a configuration built in code
// and a loaded player made in place. The loading panel is a recorder of the records it was opened
// with, and the requests are read back decoded from the bytes the sink received.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "battle/run/FixtureSide.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "config/Config.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/ui/UIController.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"
#include "net/login/AccountSystem.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "player/TowerSystem.h"
#include "support/ClientParts.h"
#include "support/ui/PanelKit.h"

namespace sessiontest {

constexpr int32_t kNow = 1'800'000'000;
constexpr int64_t kPlayer = 77;
// Heroes (rows and owned), tower types 1 and 2 with level-1 rows, type 3 without one.
constexpr int32_t kMainHero = 1001, kSecondHero = 1002, kThirdHero = 1003, kUnownedHero = 1004;
constexpr int32_t kTech = 7;  // controls tower type 1
// Check points: a campaign one, an endless one with three branch maps, a ladder, an endless one
// without maps; a climbing floor; the dungeon row's three maps.
constexpr int32_t kCampaign = 1011, kEndless = 2001, kLadder = 2007, kNoMaps = 2009, kFloor = 12;
constexpr int32_t kPvpGuide = 31;

inline std::shared_ptr<const table::Config> MakeConfig(bool withDungeon = true) {
    auto config = std::make_shared<table::Config>();
    FixtureSide::AddGroundRows(*config);
    for (int32_t id : {kMainHero, kSecondHero, kThirdHero, kUnownedHero}) {
        table::HeroDefine hero;
        hero.id = id;
        hero.Life = {20};
        hero.MovePoint = 3;
        hero.MoveSpeed = Fix64(2);
        config->Hero.push_back(hero);
    }
    struct TowerRow {
        int32_t id, type, level;
        table::TowerStyle style;
    };
    for (TowerRow t : {TowerRow{101, 1, 1, table::TowerStyle::close},
                       {102, 1, 2, table::TowerStyle::close},
                       {201, 2, 1, table::TowerStyle::range},
                       {302, 3, 2, table::TowerStyle::close},
                       {401, 4, 1, table::TowerStyle::none}}) {
        table::TowerDefine row;
        row.id = t.id;
        row.TowerType = t.type;
        row.Level = t.level;
        row.TowerStyle = t.style;
        row.HP = 100;
        config->Tower.push_back(row);
    }
    table::TechDefine tech;
    tech.TechType = kTech;
    tech.TowerType = 1;
    tech.TechActionType = table::TechActionType::UpgradeTowerLevel;
    tech.UnitLevel = {1, 2, 3, 4, 5};
    config->Tech.push_back(tech);
    table::TechDefine other;
    other.TechType = 8;
    other.TowerType = 2;
    other.TechActionType = table::TechActionType::None;
    config->Tech.push_back(other);
    struct Point {
        int32_t id, level, difficult;
        std::string map;
        std::vector<std::string> branch;
    };
    for (const Point& p : {Point{kCampaign, 101, 2, "fixture.Text", {}},
                           {kEndless, 10001, 0, "", {"b0", "b1", "b2"}},
                           {kLadder, 10007, 7, "", {"l0", "l1"}},
                           {kNoMaps, 10009, 0, "", {}}}) {
        table::CheckPointDefine row;
        row.id = p.id;
        row.Level = p.level;
        row.Difficult = p.difficult;
        row.MapInfo = p.map;
        row.BranchMap = p.branch;
        config->CheckPoint.push_back(row);
    }
    table::ClimbingTowerDefine floor;
    floor.id = kFloor;
    floor.MapMap = "climb12.Text";
    config->ClimbingTower.push_back(floor);
    if (withDungeon) {
        table::DungeonsDefine dungeon;
        dungeon.Map = {"d0", "d1", "d2"};
        dungeon.MaxTowerNum = 2;
        config->Dungeons.push_back(dungeon);
        for (auto [id, type] : {std::pair{1, 1}, {2, 2}}) {
            table::DungeonsCardDefine card;
            card.id = id;
            card.CardType = table::CardType::Tower;
            card.Weight = 5;
            card.Args1 = type;
            config->DungeonsCard.push_back(card);
        }
    }
    // Daily zone 12, played at grade 0 (the zones the tests make current).
    table::DailyInstanceZoneDefine zone;
    zone.id = 12;
    zone.Config = table::DailyMode::DailyModeA;
    zone.DailyPlayMode = 12;
    config->DailyInstanceZone.push_back(zone);
    table::DailyModeADefine grade;
    grade.id = 1;
    grade.DailyPlayMode = 12;
    grade.Difficulty = {10000};
    config->DailyModeA.push_back(grade);
    // The tutorial's PvP guide: its robot's configuration and map.
    table::GuideDefine guide;
    guide.id = kPvpGuide;
    guide.MapID = "guidepvp.Text";
    // (id, level, star, skin); the preset fills the lists.
    guide.BattleConfig.Heroes = std::to_string(kSecondHero) + ",4,1,0";
    guide.BattleConfig.Tower = "2";
    config->Guide.push_back(guide);
    config->BuildIndexes();
    config->PreSet();
    return config;
}

// The map every check point of the fixture plays (the battle side's map for runs).
inline std::shared_ptr<const MapInfo> FixtureMap(const table::Config& config) {
    return MapInfoLoad(config).StringToData(FixtureSide::MapText(), 0);
}

// The loading panel: keeps the own record each open handed it.
class LoadRecorder : public UIController {
public:
    static inline std::vector<std::shared_ptr<BattleInfo>> opened;
    // Beside opened: the opponent's record, or none.
    static inline std::vector<std::shared_ptr<BattleInfo>> opponents;
    bool TakeTypedArgs(const std::any& typed, const UIObjects&, std::string& why) override {
        const auto* args = std::any_cast<BattleLoadArgs>(&typed);
        if (!args || !args->self) {
            why = "no own record";
            return false;
        }
        opened.push_back(args->self);
        opponents.push_back(args->opponent);
        return true;
    }
};
class Plain : public UIController {};

// A configured battle: heroes with their levels, techs, towers and items.
inline table::BattleConfig Configured(std::vector<std::tuple<int32_t, int32_t, int32_t>> heroes,
                                      std::vector<std::pair<int32_t, int32_t>> techLevels,
                                      std::vector<int32_t> towers) {
    table::BattleConfig c;
    for (auto [id, level, star] : heroes) {
        auto hero = std::make_shared<table::SetupHero>(id, level, 0, star, 0);
        c.m_heroes.insert({id, hero});
        c.m_heroList.push_back(hero);
    }
    for (auto [type, level] : techLevels) {
        table::SetupTech tech;
        tech.ID = type;
        tech.Level = level;
        tech.Value = 10 * level;
        c.m_techs.insert({type, tech});
    }
    c.m_towers = std::move(towers);
    c.m_props.insert({5, 3});
    return c;
}

class SessionFixture : public ::testing::Test {
protected:
    // `panels` registers more panel templates before they load.
    explicit SessionFixture(const std::function<void(testsupport::PanelKit&)>& panels = {}) {
        base::SetLogEcho(false);
        GameTime::SetGameSystemTime(kNow);
        config = MakeConfig();
        ResManager::Config = config;
        LoadRecorder::opened.clear();
        LoadRecorder::opponents.clear();
        kit.Register(UIPanel::BattleLoad, PanelRootKind::Sorted,
                     [](engine::UINode& root) { root.Add<LoadRecorder>(); });
        kit.Register(UIPanel::Mail, PanelRootKind::Sorted, [](engine::UINode& root) { root.Add<Plain>(); });
        if (panels) panels(kit);
        kit.LoadPanels();
        engine::GameObject* root = kit.root();
        testsupport::MakeManagers<AccountSystem, CardSetSystem, HeroSystem, TowerSystem, RuneSystem,
                                  DailyInstanceZoneSystem, BattleSystem>(*root);
        account = AccountSystem::Instance;
        players = PlayerSystem::Instance;
        runes = RuneSystem::Instance;
        pve = PveSystem::Instance;
        zones = DailyInstanceZoneSystem::Instance;
        battles = BattleSystem::Instance;
        players->m_player = std::make_unique<PlayerModel>();
        MakePlayer(*players->m_player);
        kit.sink().sent.clear();
    }
    ~SessionFixture() override {
        ResManager::Config = nullptr;
        base::SetLogEcho(true);
    }

    void MakePlayer(PlayerModel& p) {
        p.m_player_id = kPlayer;
        p.m_name = "Ranger";
        p.m_flag = 3;
        p.m_headId = 5001;
        p.m_frameId = 6001;
        for (auto [id, level, star] : {std::tuple{kMainHero, 5, 2}, {kSecondHero, 3, 1}, {kThirdHero, 2, 1}})
            p.m_heroes.insert({id, std::make_shared<HeroModel>(*config, id, level, 0, star, 0)});
        p.m_card_set.insert(
            {CardSetType::Default, std::make_shared<CardSetModel>(CardSetModel(1, {kMainHero, kSecondHero}, {1, 2}))});
        // The tower types the player owns (the line-ups take only those); type 3 has no level-1 row.
        for (int32_t type : {1, 2, 3}) p.m_tower.m_towers.insert({type, TowerModel(type, 1)});
        TechModel tech(kTech, 3);
        tech.m_tech_value[0] = 5;
        tech.m_tech_value[2] = 3;
        p.m_techs.insert({kTech, tech});
        p.m_techs.insert({9, TechModel(9, 0)});
        p.m_prop_info.insert({5, PropItemInfo(5, 2)});
        p.m_rune_info.insert({41, RuneItemInfo(41, 3, 1, 0)});
        // One rune weapon wearing 41 and 42; 42 is no longer owned.
        RuneWeaponData weapon;
        weapon.RuneWeaponId = 1;
        weapon.PosToRuneDic.insert({1, 41});
        weapon.PosToRuneDic.insert({2, 42});
        runes->AllRuneWeaponDic.insert({1, weapon});
        p.playerData = std::make_shared<SprotoType::player::Player>();
        for (auto [type, term] : {std::pair{2, 7}, {7, 4}}) {
            auto season = std::make_shared<SprotoType::player::Season>();
            season->type(type);
            season->term(term);
            p.playerData->mutable_personal().mutable_seasons().insert_or_assign(type, season);
        }
    }
    PlayerModel& player() { return *players->m_player; }

    // The requests sent so far of one tag, decoded from their bytes.
    template <class R>
    std::vector<R> Sent() {
        std::vector<R> out;
        for (const auto& s : kit.sink().sent)
            if (s.tag == R::Tag) out.emplace_back(std::span<const uint8_t>(s.bytes));
        return out;
    }
    // Every tag sent but the panel reports.
    std::vector<int32_t> SentTags() {
        std::vector<int32_t> tags;
        for (const auto& s : kit.sink().sent)
            if (s.tag != UIManager::kOperateWindowsTag) tags.push_back(s.tag);
        return tags;
    }

    testsupport::PanelKit kit;
    std::shared_ptr<const table::Config> config;
    AccountSystem* account = nullptr;
    PlayerSystem* players = nullptr;
    RuneSystem* runes = nullptr;
    PveSystem* pve = nullptr;
    DailyInstanceZoneSystem* zones = nullptr;
    BattleSystem* battles = nullptr;
};

}  // namespace sessiontest
