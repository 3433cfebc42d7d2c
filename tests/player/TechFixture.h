#pragma once
// The tech, tower and worker managers among the managers they reach, on the panel test kit (panel
// manager, network manager with its recording sink, texts, the pop-up queue): a small table set
// built in code, the sample configuration script in real Lua, the floating tips, and one trace of
// what the stand-ins were asked (SdkTrace). The start-up stands at Finished, so jobs may end.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/PropSystem.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "core/GameTime.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "museum/MuseumSystem.h"
#include "net/login/LoadingStageMachine.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/TechSystem.h"
#include "player/TowerSystem.h"
#include "player/WorkerSysten.h"
#include "protocol/meta/profile.h"
#include "protocol/player/possessions.h"
#include "services/ChannelSdks.h"
#include "services/DataAnalytics.h"
#include "support/ClientParts.h"
#include "support/PassPoints.h"
#include "support/ui/PanelKit.h"
#include "support/ui/TipsLine.h"
#include "tests/config/ConfigFixture.h"

namespace techtest {

using Strings = std::vector<std::string>;

// The fixture's techs. The cannon is a tower tech of 5 levels over 3 tower levels (battle levels
// 1, 2, 3 reached at tech levels 1, 3, 5) that brings its gun; the archer a tower tech whose tower
// type has no tower rows; the lone weapon a weapon of its own.
constexpr int32_t kCannon = 101;
constexpr int32_t kCannonGun = 1011;
constexpr int32_t kArcher = 102;
constexpr int32_t kLoneWeapon = 2011;
// Their piece items.
constexpr int32_t kCannonPiece = 3101;
constexpr int32_t kGunPiece = 3102;
constexpr int32_t kArcherPiece = 3103;
constexpr int32_t kLonePiece = 3104;
constexpr int32_t kCrystal = 1;
constexpr int32_t kGemStone = 5;
constexpr int32_t kCommonPiece = 18;
constexpr int32_t kProp = 2000100;
// Per level of the cannon (1 to 5): pieces, gem stones, seconds, workers, museum experience,
// museum level needed.
inline const std::vector<int32_t> kCannonPieces = {10, 20, 40, 80, 160};
inline const std::vector<int32_t> kCannonGems = {100, 300, 900, 2000, 4000};
inline const std::vector<int32_t> kCannonTime = {60, 600, 3600, 14400, 43200};
inline const std::vector<int32_t> kCannonWorkers = {1, 1, 2, 2, 2};
inline const std::vector<int32_t> kCannonExp = {10, 20, 40, 80, 160};
inline const std::vector<int32_t> kCannonMuseum = {1, 1, 2, 4, 4};

inline std::string SourcePath(const std::string& relative) {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + relative;
}

inline std::string SampleScript() {
    std::ifstream in(SourcePath("data/sample/ClientConfig.lua"), std::ios::binary);
    EXPECT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::unique_ptr<table::Config> MakeConfig() {
    return tabletest::Prepared([](table::ConfigTables& t) {
        testsupport::AddBattlePassRows(t);
        // A statue whose next quality asks for the cannon gun's forge values (any sum meets it).
        for (int32_t quality : {1, 2}) {
            auto& statue = t.MuseumStatue.emplace_back();
            statue.Id = 9 + quality * 10000;
            statue.Type = 9;
            statue.Quality = quality;
            if (quality == 2) {
                statue.TargetType1 = 3;
                statue.TargetTypeM1 = 1011;
            }
        }
        auto& common = t.Common.emplace_back();
        common.ADReduceTime = 100;
        common.ADTimesLimit = 3;
        auto tech = [&](int32_t type, int32_t towerType, table::TechActionType kind) -> table::TechDefine& {
            table::TechDefine& row = t.Tech.emplace_back();
            row.TechType = type;
            row.TowerType = towerType;
            row.TechActionType = kind;
            row.Icon = "Icon_Tech_" + std::to_string(type);
            row.Name = "tech_" + std::to_string(type) + "_name";
            return row;
        };
        table::TechDefine& cannon = tech(kCannon, 101, table::TechActionType::UpgradeTowerLevel);
        cannon.LevelCount = 5;
        cannon.UnitLevel = {1, 1, 2, 2, 3};
        cannon.CostItems = kCannonPieces;
        cannon.CostItems2 = kCannonGems;
        cannon.CostTime = kCannonTime;
        cannon.CostWorker = kCannonWorkers;
        cannon.PlayerExp = kCannonExp;
        cannon.UpgradeNeedMuseumLv = kCannonMuseum;
        cannon.ControlWeapon = kCannonGun;
        table::TechDefine& archer = tech(kArcher, 102, table::TechActionType::UpgradeTowerLevel);
        archer.LevelCount = 3;
        archer.CostItems = {5, 5, 5};
        archer.CostTime = {30, 30, 30};
        archer.CostWorker = {1, 1, 1};
        archer.PlayerExp = {7, 7, 7};
        for (int32_t type : {kCannonGun, kLoneWeapon}) {
            table::TechDefine& weapon =
                tech(type, type == kCannonGun ? 101 : 201, table::TechActionType::UpgradeTowerSkillLevel);
            weapon.LevelCount = 3;
            weapon.CostItems = {20, 60, 180};
            weapon.CostItems2 = {500, 1500, 4500};
            weapon.CostTime = {600, 3600, 14400};
            weapon.CostWorker = {1, 1, 2};
            weapon.PlayerExp = {20, 40, 80};
        }
        for (int32_t level = 1; level <= 3; ++level) {
            table::TowerDefine& tower = t.Tower.emplace_back();
            tower.id = 10100 + level;
            tower.TowerType = 101;
            tower.Level = level;
        }
        for (auto [id, type] : {std::pair{kCannonPiece, kCannon},
                                {kGunPiece, kCannonGun},
                                {kArcherPiece, kArcher},
                                {kLonePiece, kLoneWeapon}}) {
            table::ItemDefine& item = t.Item.emplace_back();
            item.id = id;
            item.item_type = 2;
            item.param_int = type;
        }
        for (int32_t id : {kCrystal, kGemStone, kCommonPiece}) t.Item.emplace_back().id = id;
        for (int32_t id : {1, 2, 3}) {
            table::WorkerDefine& worker = t.Worker.emplace_back();
            worker.id = id;
            worker.Icon = "Icon_Worker_" + std::to_string(id);
        }
        table::PropDefine& prop = t.Prop.emplace_back();
        prop.Id = kProp;
        prop.Icon = "Icon_Prop";
        prop.Name = "prop_name";
    });
}

class TechFixture : public ::testing::Test {
protected:
    // `registerPanels` registers the test's panel templates: the panels wake after the managers,
    // as in the client.
    explicit TechFixture(const std::function<void(testsupport::PanelKit&)>& registerPanels = {}) {
        base::SetLogEcho(false);
        GameTime::SetGameSystemTime(1714571107);
        ResManager::Config = MakeConfig();
        kit.SetTexts({{"UI_Soldier_UP", "Soldiers up to {0}"},
                      {"TH_UI_Level_Max", "At the top"},
                      {"Tech_Not_Enough_Card", "Too few pieces"},
                      {"Tech_Not_Enough_GemStone", "Too few gem stones"}});
        engine::GameObject* root = kit.root();
        lua = root->AddComponent<LuaManager>();
        EXPECT_TRUE(lua->RunConfigScript(SampleScript()));
        testsupport::MakeManagers<TechSystem, TowerSystem, BattleSystem, PropSystem, MuseumSystem, WorkerSysten,
                                  TaskSystem, BattlePassSystem, DataAnalytics>(*root);
        players = PlayerSystem::Instance;
        items = ItemSystem::Instance;
        techs = TechSystem::Instance;
        towers = TowerSystem::Instance;
        battles = BattleSystem::Instance;
        museum = MuseumSystem::Instance;
        workers = WorkerSysten::Instance;
        LoadingStageMachine::Find().m_current_stage = LoadingStage::Finished;

        if (registerPanels) registerPanels(kit);
        kit.LoadPanels();
        tipsController = testsupport::MakeTipsBar(kit);
    }
    ~TechFixture() override {
        ResManager::Config = nullptr;
        GameTime::Reset();
        base::SetLogEcho(true);
    }

    // A player with 1000 crystals and 1000 gem stones, a museum of level `museumLevel`, the techs
    // given (type, level) and the items given (id, count), loaded as the reply of 100 loads it, and
    // a fresh battle pass record whose entries take the task points.
    void Load(const std::vector<std::pair<int32_t, int32_t>>& ownedTechs,
              const std::vector<std::pair<int32_t, int32_t>>& heldItems = {}, int64_t museumLevel = 4) {
        auto player = std::make_shared<SprotoType::player::Player>();
        player->uid(4242);
        SprotoType::player::Basic& basic = player->mutable_basic();
        std::vector<std::pair<int32_t, int32_t>> all = {{kCrystal, 1000}, {kGemStone, 1000}};
        all.insert(all.end(), heldItems.begin(), heldItems.end());
        for (auto [id, count] : all) {
            auto item = std::make_shared<SprotoType::player::Item>();
            item->id(id);
            item->count(count);
            basic.mutable_items()[id] = item;
        }
        for (auto [type, level] : ownedTechs) {
            auto tech = std::make_shared<SprotoType::player::Tech>();
            tech->tech_type(type);
            tech->tech_level(level);
            basic.mutable_techs()[type] = tech;
        }
        player->mutable_personal().mutable_museum().level(museumLevel);
        SprotoType::LoadPlayer::response reply;
        reply.player(player);
        players->OnLoadPlayer(reply);
        testsupport::GiveBattlePass(*BattlePassSystem::Instance);
    }
    std::vector<std::string> PassPoints() const { return testsupport::PassPoints(*BattlePassSystem::Instance); }
    PlayerModel& Player() const { return *players->m_player; }
    int32_t Level(int32_t type) const {
        const TechModel* tech = techs->GetTechByType(type);
        return tech ? tech->m_tech_level : 0;
    }
    int32_t Held(int32_t id) const { return items->GetItemCount(id); }
    std::vector<std::string> RedTips() const {
        return testsupport::RedTipsOf(*tipsController, testsupport::TipLines::Made);
    }
    // The queued pop-ups as "panel:arguments".
    std::vector<std::string> PopUps() const {
        std::vector<std::string> out;
        for (const auto& entry : kit.ui().m_tips_panels) {
            std::string text = std::string(UIPanelName(entry->m_panel)) + ":";
            for (const std::any& a : entry->m_objs) text += std::to_string(std::any_cast<int32_t>(a)) + ",";
            out.push_back(text);
        }
        return out;
    }
    // The requests of a tag sent so far, as their texts.
    std::vector<std::string> Sent(int32_t tag) {
        std::vector<std::string> out;
        for (const auto& s : kit.sink().sent)
            if (s.tag == tag) out.push_back(s.text);
        return out;
    }
    // The trace lines that start with `prefix`.
    std::vector<std::string> TraceOf(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : trace.Lines())
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    SdkTrace trace;
    testsupport::PanelKit kit;
    TipsController* tipsController = nullptr;
    LuaManager* lua = nullptr;
    PlayerSystem* players = nullptr;
    ItemSystem* items = nullptr;
    TechSystem* techs = nullptr;
    TowerSystem* towers = nullptr;
    BattleSystem* battles = nullptr;
    MuseumSystem* museum = nullptr;
    WorkerSysten* workers = nullptr;
};

}  // namespace techtest
