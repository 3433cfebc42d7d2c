// A campaign battle's end on a whole client booted against the local test server, played by the
// automatic player: an end the server refuses still lets the player out through the result screen
// with the refusal told and nothing of the battle credited; an end request dropped while there
// was no network client gives way, after the waiting overlay's limit, to the dialog that sends it
// again (the result screen follows the reply) or leaves the battle with the server keeping it for
// the resume offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "app/CampaignBattleRoad.h"
#include "battle/session/panels/BattleController.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "modes/PveSystem.h"
#include "net/NetManager.h"
#include "player/ItemSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/campaign.h"
#include "support/screens/ScreenKit.h"
#include "support/ui/TipsLine.h"

namespace {

namespace S = SprotoType;
using testsupport::ScreenKit;

// Plays the first check point until the side's game result is in; `shown` runs once, in the
// frame the battle screen is first seen open.
bool PlayToResult(ScreenKit& kit, clientapp::CampaignBattleRoad& road, const std::function<void()>& shown = {}) {
    std::string why;
    if (!road.Start(why)) {
        ADD_FAILURE() << why;
        return false;
    }
    bool seen = false;
    return kit.StepUntil(
        [&] {
            road.AfterFrame();
            if (!seen && UIManager::IsOpened(UIPanel::Battle)) {
                seen = true;
                if (shown) shown();
            }
            return road.Ended();
        },
        std::chrono::seconds(120));
}

BattleController* Screen() {
    return UIManager::Instance ? UIManager::Instance->GetUI<BattleController>(UIPanel::Battle) : nullptr;
}

bool Waiting() {
    const engine::GameObject* waiting = UIManager::Instance ? UIManager::Instance->m_obj_waiting : nullptr;
    return waiting && waiting->activeSelf();
}

int64_t Count(int32_t item) { return ItemSystem::Instance->GetItemCount(item); }

// The item a campaign battle pays its crystals in.
int32_t CampaignCrystal() { return ResManager::Config->GetCommon()->PveRepeatItemType; }

TEST(BattleEndReplies, ARefusedEndLetsThePlayerOutWithTheRefusalToldAndNothingCredited) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    const int64_t crystals = Count(CampaignCrystal()), energy = Count(static_cast<int32_t>(ItemId::Energy));
    const int32_t stars = PveSystem::Instance->Star();
    const auto& points = PlayerSystem::Instance->m_player->m_check_points;
    const size_t rows = points.size();
    kit.game().RefuseNext(S::PveBattleEnd::Tag, 3);
    clientapp::CampaignBattleRoad road;
    ASSERT_TRUE(PlayToResult(kit, road));
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::BattleEnd); }, std::chrono::seconds(20)));
    EXPECT_FALSE(Waiting());
    const auto tips = testsupport::RootRedTips(testsupport::TipLines::Made);
    EXPECT_NE(std::find(tips.begin(), tips.end(), Corvane::UILocalize::Get("error")), tips.end());
    EXPECT_EQ(kit.AnswersOf(S::PveBattleEnd::Tag).size(), 1u);
    EXPECT_NE(kit.AnswersOf(S::PveBattleEnd::Tag)[0].text.find("code:3;"), std::string::npos)
        << kit.AnswersOf(S::PveBattleEnd::Tag)[0].text;
    kit.Step(5);
    EXPECT_EQ(Count(CampaignCrystal()), crystals) << "no crystals for a refused end";
    EXPECT_EQ(Count(static_cast<int32_t>(ItemId::Energy)), energy) << "no energy spent";
    EXPECT_EQ(PveSystem::Instance->Star(), stars);
    EXPECT_EQ(PlayerSystem::Instance->m_player->m_check_points.size(), rows) << "no progress";
}

TEST(BattleEndReplies, ADroppedEndRequestGivesWayToADialogThatSendsItAgainOrLeavesWithTheBattleKept) {
    for (const bool again : {true, false}) {
        SCOPED_TRACE(again ? "sent again" : "left");
        ScreenKit kit;
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        clientapp::CampaignBattleRoad road;
        // No network client from the battle screen on, while the start has gone out: the
        // uploads and the end request are dropped.
        NetSendSink* sink = NetManager::Instance->sink();
        ASSERT_TRUE(PlayToResult(kit, road, [] { NetManager::Instance->SetSink(nullptr); }));
        ASSERT_EQ(kit.RequestsOf(S::PveBattleStart::Tag).size(), 1u);
        BattleController* screen = Screen();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(kit.StepUntil([&] { return screen->endStep == -1; }, std::chrono::seconds(20)));
        NetManager::Instance->SetSink(sink);
        EXPECT_TRUE(Waiting());
        EXPECT_TRUE(kit.RequestsOf(S::PveBattleEnd::Tag).empty());

        ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::WinTwoButton); }, std::chrono::seconds(60)))
            << "the overlay gives way";
        EXPECT_FALSE(Waiting());
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::BattleEnd));
        EXPECT_EQ(screen->endReplyOffers, 1);
        EXPECT_EQ(kit.TextOf("UIRoot/UIpanel/WinTwoButton/Type1/Info"),
                  Corvane::UILocalize::Get("Battle_End_No_Reply"));
        if (again) {
            ASSERT_TRUE(kit.Click("UIRoot/UIpanel/WinTwoButton/Buttons/ButtonOK"));
            ASSERT_TRUE(kit.StepUntilAnswered(S::PveBattleEnd::Tag, 1));
            EXPECT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::BattleEnd); }));
            continue;
        }
        ASSERT_TRUE(kit.Click("UIRoot/UIpanel/WinTwoButton/Buttons/ButtonCancel"));
        ASSERT_TRUE(kit.StepUntilAnswered(1504, 1));
        // The server still held the battle: its log comes back for the resume offer.
        EXPECT_TRUE(kit.StepUntil([] { return PlayerSystem::Instance->m_player->m_unfinish_log != nullptr; }));
        EXPECT_EQ(PlayerSystem::Instance->m_player->m_unfinish_log->mode(), 100000 + road.kFirstCheckPoint);
        EXPECT_TRUE(kit.RequestsOf(S::PveBattleEnd::Tag).empty());
    }
}

}  // namespace
