// The arena panel's rank and replay views as a finger uses them, on a whole client booted against
// the local test server: opening the panel asks for the board (215) and, once the friend list has
// loaded, the friends' board (216), which fill the country and friends views; after a restart the
// replay button lists a match played against a scripted peer, and the entry's replay button
// replays it (212) to the live match's end.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "engine/ui/Text.h"
#include "net/login/AccountSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/meta/social.h"
#include "pvp/FriendSystem.h"
#include "pvp/PvpSystem.h"
#include "pvp/panels/PvpBattleLog.h"
#include "pvp/panels/PvpController.h"
#include "pvp/panels/PvpMapRank.h"
#include "server/PvpMatches.h"
#include "support/OtherAccount.h"
#include "support/screens/ScreenKit.h"
#include "tests/pvp/PvpPeer.h"

namespace {

namespace S = SprotoType;
using namespace std::chrono_literals;

// A null text reads as an empty string, so a missing label fails a comparison instead of crashing
// the test.
std::string TextOf(const engine::Text* text) { return text ? text->text() : std::string(); }

// The medals each row shows, in list order.
std::vector<std::string> Medals(const std::vector<PvpMapRank*>& rows) {
    std::vector<std::string> out;
    for (const PvpMapRank* row : rows) out.push_back(TextOf(row->Medal.get()));
    return out;
}

// Each test boots a whole client with its server. Booting happens in SetUp and not in a
// constructor because the fatal assertions need a void function; if it fails, the test body does
// not run.
class ArenaRanksServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        uid = PlayerSystem::Instance->m_player->m_player_id;
        pvptest::QuickRelay(kit);
    }
    // Looked up at each call instead of being kept, since a test may restart the client in
    // between.
    PvpController* Arena() const { return UIManager::Instance->GetUI<PvpController>(UIPanel::Pvp); }
    // Null while there is no battle system or no battle, so callers assert on it before reading a
    // result.
    Battle* Own() const { return BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr; }

    testsupport::ScreenKit kit;
    int64_t uid = 0;
};

TEST_F(ArenaRanksServer, OpeningTheArenaFillsTheCountryViewAndTheFriendsViewOnceTheFriendListHasLoaded) {
    testsupport::OtherAccount rival(kit.game());
    const auto buddy = kit.game().FindOrCreateSdkAccount(1, "fb-buddy");
    ASSERT_TRUE(buddy);
    // These two totals fix the board's order around the player's 180: 900, 180, 1, which puts the
    // player second. They are set before the panel opens because opening is what asks for the
    // board.
    kit.game().EditPlayer(rival.uid, [](S::player::Player& p) { p.mutable_basic().medal(900); });
    kit.game().EditPlayer(buddy->uid, [](S::player::Player& p) { p.mutable_basic().medal(1); });
    AccountSystem::Instance->m_account_type = AccountTypeEnum::Facebook;
    // Precondition for the first half: with the friend list not loaded, opening the panel may ask
    // only for the country board.
    ASSERT_FALSE(FriendSystem::Instance->m_loaded);

    kit.Open(UIPanel::Pvp);
    ASSERT_TRUE(kit.StepUntilAnswered(S::PvpRank::Tag, 1));
    PvpController* arena = Arena();
    ASSERT_NE(arena, nullptr);
    EXPECT_TRUE(kit.IsActive("UIRoot/UIpanel/Pvp/RankView"));
    EXPECT_EQ(Medals(arena->RankList), (std::vector<std::string>{"900", "180", "1"}));
    EXPECT_EQ(TextOf(arena->Rank1->Medal.get()), "900") << "the podium's first row";
    EXPECT_EQ(TextOf(arena->Text_SelfRank.get()), "2");
    EXPECT_EQ(TextOf(arena->Text_SelfMedal.get()), "180");
    EXPECT_EQ(TextOf(arena->FriendSelf->Text_Rank.get()), "1") << "alone among no friends";
    EXPECT_TRUE(kit.RequestsOf(S::PvpRankFriend::Tag).empty()) << "the friend list has not loaded";

    // The friend list arrives: the friends' board follows.
    FriendSystem& friends = *FriendSystem::Instance;
    // The key and the model's id are the name the buddy's account was created under, and the
    // model's type is the account type set above.
    friends.m_friends.insert_or_assign("fb-buddy",
                                       std::make_shared<FriendModel>(AccountTypeEnum::Facebook, "fb-buddy", ""));
    // Loading the friend data is what sends the friends' board request; the panel stays open and
    // nothing is clicked.
    friends.LoadFriendData();
    ASSERT_TRUE(kit.StepUntilAnswered(S::PvpRankFriend::Tag, 1));
    // Only the buddy, with 1 medal, is listed: the rival is on the country board but is no friend.
    EXPECT_EQ(Medals(arena->RankFriendList), std::vector<std::string>{"1"});
    EXPECT_EQ(TextOf(arena->FriendSelf->Text_Rank.get()), "2");
    EXPECT_EQ(TextOf(arena->FriendSelf->Medal.get()), "180");
}

TEST_F(ArenaRanksServer, TheReplayButtonListsThePlayedMatchAndItsEntryReplaysItToTheLiveEnd) {
    server::PvpMatches::Script script;
    // The peer's whole part in the match is a single Quit stored under key 12, so the match ends
    // early and the player wins.
    S::rep::PvpOneInput quit;
    quit.index(1);
    quit.uid(pvptest::kPeer);
    quit.type(static_cast<int64_t>(InputType::Quit));
    script[12] = {quit};
    PvpSystem::Instance->ReloginPushPvp = false;
    // Returns the match's id, empty if none was started. The same id must come back later as the
    // entry's ReplayInfo and as the log_id of the replay request.
    const std::string bf = kit.game().Pvp().SetPvpScript(uid, pvptest::Peer(), script, 1, Setting::RepVersion());
    ASSERT_FALSE(bf.empty());
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::BattleEnd); }, 60s));
    ASSERT_NE(Own(), nullptr);
    // Result and hash are copied out now, because after the restart this battle can no longer be
    // asked.
    const std::string liveResult = Own()->EndLine();
    const uint64_t liveHash = Own()->StateHash();
    // The player closes the game and opens it again: the server keeps the finished match.
    kit.Restart();
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // The wait below is for one answer more than those counted here, so an earlier board answer
    // cannot satisfy it.
    const size_t boards = kit.AnswersOf(S::PvpRank::Tag).size();
    kit.Open(UIPanel::Pvp);
    ASSERT_TRUE(kit.StepUntilAnswered(S::PvpRank::Tag, boards + 1));
    // The board's answer shows the rank view, so the test closes it only after that answer; one
    // arriving later would put it up again.
    ASSERT_TRUE(kit.Click("UIRoot/UIpanel/Pvp/RankView/ButtonClose"));
    ASSERT_TRUE(kit.Click("UIRoot/UIpanel/Pvp/Window/ButtonReplay"));
    ASSERT_TRUE(kit.StepUntilAnswered(S::PvpReplay::Tag, 1));
    PvpController* arena = Arena();
    ASSERT_NE(arena, nullptr);
    EXPECT_TRUE(kit.IsActive("UIRoot/UIpanel/Pvp/ReplayView"));
    EXPECT_FALSE(kit.IsActive("UIRoot/UIpanel/Pvp/ReplayView/NoneTip"));
    ASSERT_EQ(arena->PvpReplayList.size(), 1u);
    PvpBattleLog& entry = *arena->PvpReplayList[0];
    EXPECT_EQ(entry.ReplayInfo, bf);
    EXPECT_TRUE(entry.Obj_Win->activeSelf()) << "the peer quit";
    EXPECT_EQ(TextOf(entry.Text_MedalChange.get()), "30");

    ASSERT_TRUE(kit.Click(*entry.Button_Replay->gameObject()));
    ASSERT_TRUE(kit.StepUntilAnswered(S::GetPvpBattleLog::Tag, 1));
    const auto asked = kit.RequestsOf(S::GetPvpBattleLog::Tag);
    // One click must send exactly one request.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "{log_id:" + bf + ";}");
    // A replay ends in a panel of its own, not in the BattleEnd panel the live match was waited on
    // with.
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::BattleEndPvPReplay); }, 60s));
    ASSERT_NE(Own(), nullptr);
    // Makes sure that the battle compared below is the replay.
    EXPECT_TRUE(Own()->BattleInfo->IsReplay);
    EXPECT_EQ(Own()->EndLine(), liveResult);
    // The result line alone could match by chance of a simple ending; equal state hashes show that
    // the replay also arrived at the same battle state.
    EXPECT_EQ(Own()->StateHash(), liveHash);
}

}  // namespace
