// The encyclopedia on a whole client booted against the local test server with the sample player:
// a sample campaign battle started from the level window meets the monsters of its waves, whose
// entries the server stores; after a reload of the player they are still met and the panel shows
// them without a lock.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <set>
#include <string>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/units/SpawnManager.h"
#include "battle/view/BattleScene.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "modes/PvePanelArgs.h"
#include "modes/windows/PveController.h"
#include "player/PlayerSystem.h"
#include "screens/pokedex/PokedexController.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

TEST(PokedexServer, AnEntryMetInASampleCampaignBattleIsStillMetAfterAReloadAndShownUnlocked) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    Setting::CloseGuide = true;
    PlayerSystem* players = PlayerSystem::Instance;
    const table::Config& config = *ResManager::Config;

    UIManager::Open(PveArgs{.type = table::BattleType::Pve, .checkPoint = 1012});
    auto* window = UIManager::Instance->GetUI<PveController>(UIPanel::Pve);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(kit.StepUntil([&] { return window->mapInfo != nullptr && window->editTeam->Inited(); }));
    kit.Step();
    ASSERT_TRUE(kit.Click("UIRoot/UIpanel/Pve/Window/Hor/ButtonFight"));
    kit.Step();
    if (UIManager::IsOpened(UIPanel::WinTwoButton)) {
        ASSERT_TRUE(kit.Click("UIRoot/UIpanel/WinTwoButton/Buttons/ButtonOK"));
    }
    ASSERT_TRUE(kit.StepUntil([] { return BattleScene::Latest() && UIManager::IsOpened(UIPanel::Battle); },
                              std::chrono::seconds(20)));

    // The entries of the first wave's monster types that the sample player has not met yet.
    Battle& own = BattleScene::Latest()->Run->Side(0);
    std::set<int32_t> fresh;
    size_t wave = 0;
    for (; wave < own.Map->Waves().size() && fresh.empty(); ++wave)
        for (int32_t id : own.Map->Waves()[wave].MonsterID)
            if (const auto* monster = config.GetMonsterByid(id, nullptr))
                for (const auto& row : config.Pokedex)
                    if (row.Type == 1 && row.Typeid == monster->TypeID && players->PokedexDic.at(row.Id) == 0)
                        fresh.insert(row.Id);
    ASSERT_FALSE(fresh.empty()) << "the sample player meets someone new on map1012";
    const size_t before = kit.RequestsOf(121).size();
    for (size_t w = 0; w < wave; ++w) {
        kit.Step();
        own.SpawnManager->SpawnWave(static_cast<int32_t>(w));
    }
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(121).size() >= before + fresh.size(); }));
    kit.Step(5);

    // Forgotten on the device, then the player loaded again: the server's record has them.
    for (int32_t entry : fresh) players->PokedexDic[entry] = 0;
    const size_t loads = kit.RequestsOf(0).size();
    players->LoadPlayer();
    ASSERT_TRUE(kit.StepUntil([&] {
        if (kit.RequestsOf(0).size() == loads) return false;
        for (int32_t entry : fresh)
            if (players->PokedexDic.at(entry) != 1) return false;
        return true;
    }));
    auto* pokedex = UIManager::Instance->GetUI<PokedexController>(UIPanel::Pokedex);
    ASSERT_NE(pokedex, nullptr);
    kit.Open(UIPanel::Pokedex);
    for (int32_t entry : fresh) {
        const table::PokedexDefine* row = config.GetPokedexById(entry);
        ASSERT_TRUE(pokedex->MonsterPokedexDic.contains(row->Typeid));
        EXPECT_FALSE(pokedex->MonsterPokedexDic.at(row->Typeid)->Locked()) << entry;
    }
    Setting::CloseGuide = false;
}

}  // namespace
