// Shared replays and the revival on a whole client booted against the local test server: a
// record id typed into the settings' records box fetches the stored log (117), whose reply replays
// it; a share goes out with its three fields (126); a paid revival sends 163, whose empty reply
// (code 0) grants it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "battle/view/BattleScene.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "player/ItemSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/invasion.h"
#include "support/screens/ScreenKit.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ScreenKit;

// The log is put on the server directly, then only the settings screen is driven, so the request,
// its reply and the start of the replay run through the client's own path. The random seed at the
// end ties the running battle to the stored log.
TEST(SharedReplayServer, ATypedRecordIdFetchesTheStoredLogAndItsReplayStarts) {
    ScreenKit kit;
    // Set before the boot because the log stored below is copied from the player's m_unfinish_log,
    // which has to be there once the client is up.
    kit.keepUnfinishedBattle = true;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // The sample player's campaign run, stored on the server as a finished battle of its own.
    const PlayerModel* player = PlayerSystem::Instance->m_player.get();
    ASSERT_TRUE(player && player->m_unfinish_log);
    // The user id is looked up from the session id of the client's first request, so this needs a
    // finished boot that sent at least one.
    const int64_t uid = kit.game().UidOf(kit.RequestsOf().front().sid);
    const std::string logId = kit.game().Battles().Start(uid, *player->m_unfinish_log);
    ASSERT_TRUE(kit.game().Battles().Finish(uid, 100, "1"));

    kit.Open(UIPanel::Setting);
    kit.Step();
    ASSERT_TRUE(kit.Click("Setting/Window/ButtonRec"));
    // The leading "1" chooses the kind of request and is not part of the id: the expectations
    // below want battle_type 1 and a log_id without that digit.
    kit.Type("Setting/WinRec/Input", "1" + logId);
    ASSERT_TRUE(kit.Click("Setting/WinRec/ButtonWatch"));
    ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::GetBattleLog::Tag, 1));
    const auto asked = kit.RequestsOf(SprotoType::GetBattleLog::Tag);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find("log_id:" + logId + ";"), std::string::npos) << asked[0].text;
    EXPECT_NE(asked[0].text.find("battle_type:1;"), std::string::npos) << asked[0].text;
    EXPECT_NE(asked[0].text.find("is_share:True;"), std::string::npos) << asked[0].text;
    const auto answered = kit.AnswersOf(SprotoType::GetBattleLog::Tag);
    EXPECT_NE(answered[0].text.find("log_id:" + logId + ";"), std::string::npos) << "the stored log comes back";
    // The reply's handler (the PvP manager's) replays the log it carries.
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Battle); }, 30s));
    ASSERT_NE(BattleScene::Latest(), nullptr);
    const Battle& side = BattleScene::Latest()->Run->Side(0);
    EXPECT_TRUE(side.BattleInfo->IsReplay);
    EXPECT_EQ(side.BattleInfo->RandomSeed, player->m_unfinish_log->random_seed());
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Setting)) << "the replay closes every panel";
}

TEST(SharedReplayServer, AShareGoesOutWithItsFieldsAndAPaidRevivalSends163WhoseEmptyReplyGrantsIt) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    BattleSystem::Instance->ShareReplay("pve-9-3", true, table::BattleType::Endless);
    // The request need not be out when ShareReplay returns, so the client is stepped until one is
    // recorded; only then is front() valid.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(126).size() == 1; }));
    const std::string share = kit.RequestsOf(126).front().text;
    EXPECT_NE(share.find("log_id:pve-9-3;"), std::string::npos) << share;
    EXPECT_NE(share.find("shared:1;"), std::string::npos) << share;
    // The battle type travels as its number, Endless as 2, and the flag true as 1.
    EXPECT_NE(share.find("pve_type:2;"), std::string::npos) << share;

    ASSERT_TRUE(BattleSystem::Instance->StartBattlePve(*ResManager::Config->GetCheckPointByid(1011)));
    ASSERT_TRUE(kit.StepUntil(
        [] { return UIManager::IsOpened(UIPanel::Battle) && !UIManager::IsOpened(UIPanel::BattleLoad); }, 30s));
    Battle& side = BattleScene::Latest()->Run->Side(0);
    // The battle was started from a campaign check point; changing the type on its live info lets
    // the invasion's revival panel work on it without starting an invasion.
    side.BattleInfo->BattleType = table::BattleType::Invade;
    ItemSystem::Instance->SetItemCount(1, 100);
    // The panel receives a pointer to the running battle's own side, so that battle has to stay
    // alive while the panel is open.
    kit.Open(UIPanel::BattleEndInvadeContinue, {&side});
    ASSERT_TRUE(kit.Click("BattleEndInvadeContinue/RebornButton"));
    ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::InvadeReborn::Tag, 1));
    const auto sent = kit.RequestsOf(SprotoType::InvadeReborn::Tag);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "") << "no body";
    // Item 1 pays for the revival: 100 were set above and 80 remain, so the price is 20.
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(1), 80);
    kit.Step(5);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::BattleEndInvadeContinue));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Battle)) << "the battle goes on";
    // Counted again after the reply and five more steps, since a refund on a wrongly refused
    // revival would only show here, as 100.
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(1), 80) << "a granted revival keeps its price";
}

}  // namespace
