// The level window on a whole client booted against the local test server with the sample player:
// opened with each battle type's key, the line-up edited by a press, fight pressed; the server
// receives the line-up (102) and the mode's start request with the edited line-up. The replay
// list fills from the server's answer to 155.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "battle/sim/map/MapInfo.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveSystem.h"
#include "modes/windows/PveController.h"
#include "modes/windows/RankRows.h"
#include "player/CardSetSystem.h"
#include "player/panels/EditTeam.h"
#include "support/screens/ScreenKit.h"
#include "tests/modes/windows/WindowTestNames.h"

namespace {

using table::BattleType;
using testsupport::ScreenKit;

using windowtest::kWindow;

PveController* PveWindow() { return UIManager::Instance->GetUI<PveController>(UIPanel::Pve); }

// The window's arguments for a level of that type: a climbing floor, else a check point (the
// dungeon takes neither).
PveArgs OpenArgs(BattleType type, int32_t value) {
    if (type == BattleType::Dungen) return {.type = type};
    if (type == BattleType::ClimbingTower) return {.type = type, .climbLevel = value};
    return {.type = type, .checkPoint = value};
}

// The first shown reserve tower cell under the editor.
std::string ReserveTower(ScreenKit& kit, int32_t& type) {
    engine::GameObject* list = kit.Find(std::string(kWindow) + "/Team/Mask2/Grid");
    for (int32_t i = 0; list && i < list->transform()->childCount(); ++i) {
        engine::GameObject* cell = list->transform()->GetChild(i)->gameObject();
        if (!cell->activeSelf()) continue;
        type = cell->GetComponent<EditTeamTower>()->m_tower_type;
        return std::string(kWindow) + "/Team/Mask2/Grid/" + cell->name();
    }
    return "";
}

bool Has(const std::vector<server::TestGameServer::Request>& requests, const std::string& part) {
    for (const auto& r : requests)
        if (r.text.find(part) != std::string::npos) return true;
    return false;
}

struct Case {
    const char* name;
    BattleType type;
    int32_t value;
    int startTag;
};

// The case by its name, so that the test's listed name stays the same from run to run.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LevelWindowServer : public ::testing::TestWithParam<Case> {};

TEST_P(LevelWindowServer, AFightSendsTheEditedLineUpAndTheModesStart) {
    const Case& c = GetParam();
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    PveArgs args;
    if (c.type == BattleType::DailyZone) {
        // The zone of the sample player with its map prepared, as the daily zones' screen hands it.
        auto entry = std::make_shared<DailyInstanceZoneSystem::OneDailyData>();
        entry->DailyZoneId = 1;
        entry->Grade = 1;
        entry->MapName = "map1021.Text";
        UIManager::Instance->LoadMapInfo(entry->MapName, [entry](const MapInfo* map) {
            if (map) entry->MapInfo = std::shared_ptr<MapInfo>(map->Clone());
        });
        ASSERT_TRUE(kit.StepUntil([&] { return entry->MapInfo != nullptr; }));
        DailyInstanceZoneSystem::Instance->m_cur_daily_data = entry;
        args = {.type = c.type, .dailyData = entry};
    } else {
        args = OpenArgs(c.type, c.value);
    }
    if (c.type == BattleType::EndlessLadder) {
        // The sample ladder row names its map only among the season maps; the window shows the
        // level's own.
        auto& row = const_cast<table::CheckPointDefine&>(*ResManager::Config->GetCheckPointByid(c.value));
        if (row.MapInfo.empty() && !row.BranchMap.empty()) row.MapInfo = row.BranchMap.front();
    }
    UIManager::Open(std::move(args));
    PveController* window = PveWindow();
    ASSERT_NE(window, nullptr);
    // Until the level's map has come a fight would do nothing, so the button takes no press; the
    // dungeon loads none and the zone's map came with the zone.
    const bool mapAtOnce = c.type == BattleType::Dungen || c.type == BattleType::DailyZone;
    ASSERT_NE(window->FightButton.get(), nullptr);
    EXPECT_EQ(window->FightButton->interactable(), mapAtOnce);
    if (c.type == BattleType::Dungen) {
        PveSystem::Instance->DungenAttackRemain = std::max(PveSystem::Instance->DungenAttackRemain, 1);
    } else {
        ASSERT_TRUE(kit.StepUntil([&] { return window->mapInfo != nullptr && window->editTeam->Inited(); }));
        EXPECT_TRUE(window->FightButton->interactable()) << "the map has come";
        kit.Step();
        int32_t added = 0;
        const std::string cell = ReserveTower(kit, added);
        ASSERT_FALSE(cell.empty());
        EditTeam::TeamData& team = *window->editTeam->teamData;
        // Room for the pressed tower.
        while (static_cast<int32_t>(team.Towers.size()) >= team.TotalTowerCount && !team.Towers.empty())
            team.Towers.pop_back();
        window->editTeam->Refresh();
        kit.Step();
        EXPECT_TRUE(kit.Click(cell));
        ASSERT_NE(std::find(team.Towers.begin(), team.Towers.end(), added), team.Towers.end());
    }
    EXPECT_TRUE(kit.Click(std::string(kWindow) + "/Hor/ButtonFight"));
    kit.Step();
    // Empty slots ask first; the dialog's OK starts anyway.
    if (UIManager::IsOpened(UIPanel::WinTwoButton)) {
        EXPECT_TRUE(kit.Click("UIRoot/UIpanel/WinTwoButton/Buttons/ButtonOK"));
    }
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(c.startTag).empty(); })) << c.name;
    if (c.type == BattleType::Endless) {
        // A season level's line-up is kept on the device (and as the branch line-up), not sent.
        EXPECT_TRUE(kit.RequestsOf(102).empty());
        const auto saved = SaveManager::Instance->GetEndlessCardSet(c.value);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->towers, window->editTeam->GetNowCardSet()->m_towers);
        EXPECT_EQ(CardSetSystem::Instance->m_card_set_branch->m_towers, saved->towers);
        // ... and it is the one played and sent, not the Default line-up.
        const auto& defaults = CardSetSystem::Instance->GetDefaultCardSet()->m_towers;
        const int32_t added = saved->towers.back();
        ASSERT_EQ(std::find(defaults.begin(), defaults.end(), added), defaults.end());
        EXPECT_TRUE(Has(kit.RequestsOf(c.startTag), std::to_string(added))) << kit.RequestsOf(c.startTag).back().text;
    } else if (c.type != BattleType::Dungen) {
        ASSERT_FALSE(kit.RequestsOf(102).empty());
        const auto lineUp = window->editTeam->GetNowCardSet();
        EXPECT_TRUE(Has(kit.RequestsOf(102), std::to_string(lineUp->m_towers.back())))
            << kit.RequestsOf(102).back().text;
        EXPECT_TRUE(Has(kit.RequestsOf(c.startTag), std::to_string(lineUp->m_towers.back())))
            << kit.RequestsOf(c.startTag).back().text;
    } else {
        EXPECT_TRUE(Has(kit.RequestsOf(c.startTag), std::to_string(window->mainHeroId)));
    }
}

INSTANTIATE_TEST_SUITE_P(EachType, LevelWindowServer,
                         ::testing::Values(Case{"campaign", BattleType::Pve, 1012, 150},
                                           Case{"season level", BattleType::Endless, 11081, 150},
                                           Case{"endless ladder", BattleType::EndlessLadder, 10000, 150},
                                           Case{"daily zone", BattleType::DailyZone, 0, 172},
                                           Case{"dungeon", BattleType::Dungen, 0, 179},
                                           Case{"climbing tower", BattleType::ClimbingTower, 1, 182}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(LevelWindowReplays, TheListFillsFromTheServersAnswer) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    UIManager::Open(OpenArgs(BattleType::Pve, 1011));
    PveController* window = PveWindow();
    ASSERT_TRUE(kit.StepUntil([&] { return window->mapInfo != nullptr; }));
    EXPECT_TRUE(kit.Click(std::string(kWindow) + "/VideoButton"));
    ASSERT_TRUE(kit.StepUntil([&] { return window->initVideo; }));
    EXPECT_EQ(kit.RequestsOf(155).size(), 1u);
    ASSERT_FALSE(kit.AnswersOf(155).empty());
    const auto& cached = PveSystem::Instance->m_ranks.at(1011);
    int32_t shown = 0;
    engine::GameObject* rows = kit.Find(std::string(kWindow) + "/VideoNode/Rows");
    for (int32_t i = 0; i < rows->transform()->childCount(); ++i)
        shown += rows->transform()->GetChild(i)->gameObject()->activeSelf();
    EXPECT_EQ(shown, static_cast<int32_t>(cached->rank_player().size()));
    EXPECT_EQ(kit.IsActive(std::string(kWindow) + "/VideoNode/NoVideo"), cached->rank_player().empty());
}

}  // namespace

namespace {

// The tower cells the editor shows, in its team and its reserve.
std::vector<std::string> ShownTowerCells(ScreenKit& kit) {
    std::vector<std::string> shown;
    for (const char* list : {"/Team/Grid", "/Team/Mask2/Grid"}) {
        engine::GameObject* grid = kit.Find(std::string(kWindow) + list);
        for (int32_t i = 0; grid && i < grid->transform()->childCount(); ++i) {
            engine::GameObject* cell = grid->transform()->GetChild(i)->gameObject();
            if (!cell->activeSelf()) continue;
            auto* tower = cell->GetComponent<EditTeamTower>();
            if (!tower) tower = cell->GetComponentInChildren<EditTeamTower>();
            if (tower && tower->m_tower_type != 0) shown.push_back(cell->name());
        }
    }
    return shown;
}

TEST(LevelWindowReopened, ShowsNoTeamUntilItsLevelsMapHasComeNotTheLastOpensTeam) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    UIManager::Open(OpenArgs(BattleType::Pve, 1011));
    PveController* window = PveWindow();
    ASSERT_TRUE(kit.StepUntil([&] { return window->mapInfo != nullptr && window->editTeam->Inited(); }));
    kit.Step();
    ASSERT_FALSE(ShownTowerCells(kit).empty());
    UIManager::Close(window);
    kit.Step();
    // Another level, whose map is read anew: until it has come the editor draws nothing.
    UIManager::Open(OpenArgs(BattleType::Pve, 1012));
    ASSERT_EQ(window->mapInfo, nullptr);
    EXPECT_FALSE(window->editTeam->Inited());
    EXPECT_EQ(window->editTeam->mapInfo, nullptr) << "the last open's map is freed";
    EXPECT_EQ(ShownTowerCells(kit), std::vector<std::string>{});
    ASSERT_TRUE(kit.StepUntil([&] { return window->mapInfo != nullptr && window->editTeam->Inited(); }));
    EXPECT_FALSE(ShownTowerCells(kit).empty());
}

}  // namespace
