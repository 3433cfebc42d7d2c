// The PvP boards, recent battles and replays on a whole client booted against the local test
// server (its PvP board and match-maker, server/RankAnswers.cpp and server/PvpMatches.h): the
// board and, once the friend list has loaded, the friends' board reach the arena view; a match
// against a scripted peer is listed and its replay ends as the live match did; a stored campaign
// run asked for by its id replays, an unknown id does not.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/view/BattleScene.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "net/login/AccountSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/meta/social.h"
#include "pvp/FriendSystem.h"
#include "pvp/PvpSystem.h"
#include "server/PvpMatches.h"
#include "support/OtherAccount.h"
#include "support/screens/ScreenKit.h"
#include "support/ui/TipsLine.h"
#include "tests/pvp/PvpPeer.h"

namespace {

namespace S = SprotoType;
using namespace std::chrono_literals;

// What the replies handed the arena view, kept whole.
class KeptArenaView : public PvpArenaView {
public:
    void ShowTreasureBoxStatus() override {}
    void RefreshTreasureBox() override {}
    void UpdateSelfInfo(const std::shared_ptr<S::pvp::PvpCountryRank>& entry) override { self = entry; }
    void InitRank(const RankEntries& entries) override { country = entries; }
    void InitFriendRank(const RankEntries& entries) override { friends = entries; }
    void InitSeasonRank(const RankEntries& entries) override { lastSeason = entries; }
    void ShowNoneReplayInfoTip(bool shown) override { noneTip = shown; }
    void InitReplayList(const std::vector<std::shared_ptr<S::pvp::BattleField>>& list) override { fields = list; }
    std::shared_ptr<S::pvp::PvpCountryRank> self;
    RankEntries country, friends, lastSeason;
    bool noneTip = false;
    std::vector<std::shared_ptr<S::pvp::BattleField>> fields;
};

// The rows' order is kept, so comparing the result with a list checks who is on the board and in
// which place. Each row must carry a player, as it is read without a test for null.
std::vector<int64_t> Uids(const PvpArenaView::RankEntries& rows) {
    std::vector<int64_t> out;
    for (const auto& row : rows) out.push_back(row->player()->uid());
    return out;
}

class PvpRanksServer : public ::testing::Test {
protected:
    // The boot comes first because the player's id, the relay settings and the arena view all go
    // to systems it brings up. A failed assertion here ends the set-up, and gtest then skips the
    // test body.
    void SetUp() override {
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        uid = PlayerSystem::Instance->m_player->m_player_id;
        pvptest::QuickRelay(kit);
        pvp().m_arena_view.Set(&view);
    }
    // The arena view is held by address and is a member of this fixture, so it must be taken back
    // before the fixture goes. gtest also runs this after a failed set-up, when there may be no
    // PvpSystem, hence the test for null.
    void TearDown() override {
        if (PvpSystem::Instance) pvp().m_arena_view.Set(nullptr);
    }
    PvpSystem& pvp() { return *PvpSystem::Instance; }
    // Looked up anew on each call: after the live match, the same call gives the replay's battle.
    // Null while there is no battle system.
    Battle* Own() const { return BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr; }
    engine::GameObject* Overlay() const { return UIManager::Instance->m_obj_waiting; }
    std::vector<std::string> RedTips() const { return testsupport::RootRedTips(testsupport::TipLines::Made); }

    // Declared before the view, so it is destroyed after it: the client outlives the view it was
    // given.
    testsupport::ScreenKit kit;
    KeptArenaView view;
    int64_t uid = 0;
};

TEST_F(PvpRanksServer, TheBoardReachesTheArenaViewAndTheFriendsBoardFollowsTheLoadedFriendList) {
    testsupport::OtherAccount rival(kit.game());
    const auto buddy = kit.game().FindOrCreateSdkAccount(1, "fb-buddy");
    ASSERT_TRUE(buddy);
    // The two medal counts fix the order of the board around the sample player: 900 puts the rival
    // first, and 1 puts the buddy last. The edits must come before the board is asked for.
    kit.game().EditPlayer(rival.uid, [](S::player::Player& p) { p.mutable_basic().medal(900); });
    kit.game().EditPlayer(buddy->uid, [](S::player::Player& p) { p.mutable_basic().medal(1); });

    pvp().CSGetPvpRank();
    ASSERT_TRUE(kit.StepUntilAnswered(S::PvpRank::Tag, 1));
    ASSERT_GE(view.country.size(), 3u);
    EXPECT_EQ(view.country.front()->player()->uid(), rival.uid);
    EXPECT_EQ(view.country.back()->player()->uid(), buddy->uid);
    ASSERT_TRUE(view.self);
    EXPECT_EQ(view.self->player()->uid(), uid);
    // Ranks count from one: only the rival is ahead, so the own rank is 2.
    EXPECT_EQ(view.self->rank(), 2);
    EXPECT_TRUE(view.lastSeason.empty());

    // As the arena panel asks: the friends' board once the friend list has loaded.
    FriendSystem& friends = *FriendSystem::Instance;
    ASSERT_FALSE(friends.m_loaded);
    AccountSystem::Instance->m_account_type = AccountTypeEnum::Facebook;
    // The request for the friends' board is handed over as a callback. It must wait for the load
    // and not run at once, which the next steps check.
    friends.OnFriendLoaded([this] { pvp().CSGetPvpRankFriend(); });
    kit.Step(3);
    EXPECT_TRUE(kit.RequestsOf(S::PvpRankFriend::Tag).empty()) << "the friend list has not loaded";
    // The friends are put straight into the system's map, so no Facebook session is needed. The
    // test made an account for fb-buddy only, so the server has one friend it can rank and one it
    // can't.
    for (const char* id : {"fb-buddy", "fb-stranger"})
        friends.m_friends.insert_or_assign(id, std::make_shared<FriendModel>(AccountTypeEnum::Facebook, id, ""));
    friends.LoadFriendData();
    ASSERT_TRUE(kit.StepUntilAnswered(S::PvpRankFriend::Tag, 1));
    const auto asked = kit.RequestsOf(S::PvpRankFriend::Tag);
    ASSERT_EQ(asked.size(), 1u);
    // Both ids are sent, the unknown one too: leaving it out of the board is up to the server's
    // answer, as the single row below shows.
    EXPECT_EQ(asked[0].text, "{account_type:1;fb-buddy;fb-stranger;}");
    EXPECT_EQ(Uids(view.friends), std::vector<int64_t>{buddy->uid});
    // A friend's row carries the place on the whole board, not among friends. The buddy is last,
    // so with three rows on the country board its rank here is 3, although it is the only friend
    // listed.
    EXPECT_EQ(view.friends[0]->rank(), static_cast<int64_t>(view.country.size()));
    ASSERT_TRUE(view.self);
    EXPECT_EQ(view.self->rank(), 2);
}

// The live match's end line, state hash and frame are kept as plain values, and the replay of the
// same battlefield has to arrive at all three.
TEST_F(PvpRanksServer, AMatchAgainstAScriptedPeerIsListedAndItsReplayEndsWithTheLiveResultAndState) {
    server::PvpMatches::Script script;
    S::rep::PvpOneInput quit;
    quit.index(1);
    quit.uid(pvptest::kPeer);
    quit.type(static_cast<int64_t>(InputType::Quit));
    // The script is keyed by relay frame, and one relay frame covers three battle frames, so the
    // peer quits at battle frame 36.
    script[12] = {quit};
    // Cleared so that the battlefield counts as a match the player asked for and not as one
    // rejoined after a login.
    pvp().ReloginPushPvp = false;
    const std::string bf = kit.game().Pvp().SetPvpScript(uid, pvptest::Peer(), script, 1, Setting::RepVersion());
    ASSERT_FALSE(bf.empty());
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::BattleEnd); }, 60s));
    const auto sent = kit.RequestsOf(S::PvpBattleResult::Tag);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_NE(Own(), nullptr);
    // Copied out now, while the live battle is still the current one; later Own() returns the
    // replay's battle.
    const std::string liveResult = Own()->EndLine();
    const uint64_t liveHash = Own()->StateHash();
    const int32_t liveFrame = Own()->Frame();
    EXPECT_NE(sent[0].text.find("result:" + liveResult + ";"), std::string::npos) << sent[0].text;
    // The end screen's buttons wait for its sequence.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Click("BattleEnd/Bottom/Content/ButtonQuit"); }, 20s));
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Main); }, 20s));

    pvp().CSGetPvpReplay();
    ASSERT_TRUE(kit.StepUntilAnswered(S::PvpReplay::Tag, 1));
    EXPECT_FALSE(view.noneTip);
    // Exactly one entry, as this account has played one match in the test.
    ASSERT_EQ(view.fields.size(), 1u);
    const S::pvp::BattleField& listed = *view.fields[0];
    EXPECT_EQ(listed.bf_id(), bf);
    ASSERT_TRUE(listed.battle_basic());
    EXPECT_EQ(listed.battle_basic()->winner(), uid);
    EXPECT_EQ(listed.user_info().at(uid)->result(), liveResult);
    EXPECT_EQ(listed.user_info().at(uid)->medal_change(), 30);

    // The live match has already reported its load, so the count is taken before the replay and
    // compared after it. A test for no requests at all would fail.
    const size_t loads = kit.RequestsOf(S::PvpLoadUpdate::Tag).size();
    pvp().CSGetPvpBattleLog(bf);
    ASSERT_TRUE(kit.StepUntilAnswered(S::GetPvpBattleLog::Tag, 1));
    // A PvP replay ends on a panel of its own, so this wait can't be met by the live match's
    // BattleEnd screen.
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::BattleEndPvPReplay); }, 60s));
    ASSERT_NE(Own(), nullptr);
    EXPECT_TRUE(Own()->BattleInfo->IsReplay);
    EXPECT_EQ(Own()->BattleInfo->Playerinfo.uid, uid) << "watched from the side that reported";
    EXPECT_EQ(Own()->EndLine(), liveResult);
    EXPECT_EQ(Own()->BattleInfo->ReplayCheck, ReplayCheck::Pass);
    // The same last frame and the same hash together show that the kept inputs alone rebuild the
    // match. An equal end line could also come from a different course of play.
    EXPECT_EQ(Own()->Frame(), liveFrame);
    EXPECT_EQ(Own()->StateHash(), liveHash);
    EXPECT_EQ(kit.RequestsOf(S::PvpLoadUpdate::Tag).size(), loads) << "a replay reports no load";
    // The one request is the live match's, since the kit's list runs over the whole test.
    EXPECT_EQ(kit.RequestsOf(S::PvpBattleResult::Tag).size(), 1u) << "nor a result";
}

TEST_F(PvpRanksServer, AStoredCampaignRunAskedForByItsIdReplaysAndAnUnknownIdShowsTheTip) {
    const PlayerModel* player = PlayerSystem::Instance->m_player.get();
    ASSERT_TRUE(player);
    // The sample's unfinished campaign run, stored on the server as a finished battle.
    const auto stored = kit.game().PlayerOf(uid);
    ASSERT_TRUE(stored && stored->personal() && stored->personal()->unfinish_log());
    // Start gives the id that the test asks for later. Finish is told only the uid, so it has to
    // follow the Start whose battle it closes.
    const std::string logId = kit.game().Battles().Start(uid, *stored->personal()->unfinish_log());
    ASSERT_TRUE(kit.game().Battles().Finish(uid, 100, "1"));
    ASSERT_NE(Overlay(), nullptr);

    // The unknown id goes first. The waiting overlay is up as soon as the call returns, before any
    // step, and must come down with a failed answer too, or it would stay over the screen.
    pvp().CSGetBattleLog("no-such-log", 1);
    EXPECT_TRUE(Overlay()->activeSelf());
    ASSERT_TRUE(kit.StepUntilAnswered(S::GetBattleLog::Tag, 1));
    EXPECT_FALSE(Overlay()->activeSelf());
    ASSERT_FALSE(RedTips().empty());
    EXPECT_EQ(RedTips().back(), Corvane::UILocalize::Get("Battle_Not_Found_Video"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::BattleLoad));

    pvp().CSGetBattleLog(logId, 1);
    EXPECT_TRUE(Overlay()->activeSelf());
    // The answers are counted from the boot on, so the failed request is the first and this one
    // the second.
    ASSERT_TRUE(kit.StepUntilAnswered(S::GetBattleLog::Tag, 2));
    EXPECT_FALSE(Overlay()->activeSelf());
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Battle); }, 30s));
    ASSERT_NE(BattleScene::Latest(), nullptr);
    const Battle& side = BattleScene::Latest()->Run->Side(0);
    EXPECT_TRUE(side.BattleInfo->IsReplay);
    EXPECT_EQ(side.BattleInfo->LogID, logId);
    const auto asked = kit.RequestsOf(S::GetBattleLog::Tag);
    ASSERT_EQ(asked.size(), 2u);
    // Index 1 is the second request, the one for the stored run.
    EXPECT_NE(asked[1].text.find("is_share:False;"), std::string::npos) << asked[1].text;
}

}  // namespace
