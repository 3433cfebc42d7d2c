// The automatic player turned on at a robot match's first frame, while the replay loading's cover
// still hides the battle: its fast-forward outlasts the cover, and the match is played to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CampaignBattleRoad.h"
#include "app/PlayDriver.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/panels/BattleReplayLoadController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
#include "core/ui/UIManager.h"
#include "engine/Time.h"
#include "server/PvpMatches.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

TEST(PvpAutoPlay, TurnedOnAtTheFirstFrameItKeepsItsFastForwardAndPlaysTheMatchToItsEnd) {
    ScreenKit kit(ScreenKit::Guides::Closed, 1, "data/sample/player/arena-106.json");
    kit.game().SetStillClock(1767225600);
    server::PvpMatches::Options options;
    options.robot = true;
    kit.game().Pvp().SetOptions(options);
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    std::vector<std::string> printed;
    clientapp::PlayDriver driver(kit, [&](const std::string& line) { printed.push_back(line); });
    const auto said = [&] {
        std::string text;
        for (const std::string& line : printed) text += line + "\n";
        return text;
    };
    ASSERT_EQ(driver.RunScript({"press Main/Center0", "wait-for Pvp/RankView/ButtonClose",
                                "press Pvp/RankView/ButtonClose", "wait-for Pvp/Window/ButtonFight",
                                "press Pvp/Window/ButtonFight", "wait-for PvpPrepare/Window/ButtonFight 300",
                                "frames 30", "press PvpPrepare/Window/ButtonFight", "wait-for Battle 600"}),
              0)
        << said();
    const auto* cover = UIManager::Panel<BattleReplayLoadController>();
    ASSERT_TRUE(cover && cover->HandingBack()) << "the match starts behind the cover";
    ASSERT_EQ(driver.RunScript({"auto on", "frames 30"}), 0) << said();
    EXPECT_FALSE(cover->HandingBack());
    EXPECT_EQ(engine::Time::timeScale(), clientapp::CampaignBattleRoad::kSpeed);
    // At the fast-forward a match lasts some 1500 engine frames; at the normal speed over 20000.
    Battle* side = BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr;
    ASSERT_NE(side, nullptr);
    for (int i = 0; i < 100 && side->BattleInfo->GameState == GameState::Unfinish; ++i)
        ASSERT_EQ(driver.RunScript({"frames 30"}), 0) << said();
    EXPECT_NE(side->BattleInfo->GameState, GameState::Unfinish) << "stopped at logic frame " << side->Frame();
}

}  // namespace
