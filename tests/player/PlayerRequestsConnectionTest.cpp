// The player manager's request families against the local test server over real TCP on
// 127.0.0.1, with the sample player (data/sample/player/sample.json) and its answers: the energy
// replies, the crystal exchange, the two markets with their push, a visit, the recruiting code
// both ways and the encyclopedia, each checked on the client and, where the server keeps it,
// after a reload. A second account, for visits and codes, logs in over a connection of its own.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/session/BattleSystem.h"
#include "net/NetConnection.h"
#include "net/NetManager.h"
#include "protocol/meta/account.h"
#include "protocol/meta/energy.h"
#include "protocol/meta/social.h"
#include "protocol/player/markets.h"
#include "protocol/player/social.h"
#include "support/ConnectionPump.h"
#include "support/OtherAccount.h"
#include "tests/player/PlayerConnectionFixture.h"
#include "tests/player/RewardsFixture.h"

namespace {

using namespace std::chrono_literals;
using rewardstest::Arg;
using rewardstest::OpenRecorder;
namespace S = SprotoType;

// Another player: an account made, logged in and loaded over its own connection.
struct OtherAccount : testsupport::OtherAccount {
    explicit OtherAccount(const server::TestGameServer& srv) : testsupport::OtherAccount(srv, {131}) {}
};

class PlayerRequestsConnectionTest : public playertest::PlayerConnectionFixture {
protected:
    PlayerRequestsConnectionTest() {
        kit.Register(UIPanel::InfoPlayer, PanelRootKind::AutoSorted,
                     [](engine::UINode& root) { root.Add<OpenRecorder>(); });
        kit.LoadPanels();
        battles = kit.root()->AddComponent<BattleSystem>();
    }
    int32_t Count(int32_t item) const { return items->GetItemCount(item); }
    PlayerModel& Model() const { return *players->m_player; }
    // The server's answer to a tag has come back and been handled.
    bool Answered(int tag) {
        const bool answered = StepUntil([&] {
            std::vector<server::TestGameServer::Request> answers;
            for (const auto& a : srv->Answers())
                if (a.tag == tag) answers.push_back(a);
            return !answers.empty() && testsupport::ResponsesRead(NetManager::Instance->connection(), answers);
        });
        kit.StepSeconds(0.2);
        return answered;
    }

    BattleSystem* battles = nullptr;
};

// The stored stack is the server's: a regeneration adds 1 there, a purchase and an advert what
// "energy" names; the client takes each count, and the stored counters follow after a reload.
TEST_F(PlayerRequestsConnectionTest, TheEnergyCountsFollowTheServers) {
    ASSERT_TRUE(LogInAndLoad());
    ASSERT_EQ(Count(9), 40);
    ASSERT_EQ(Model().m_energy_left_buy_count, 2);
    players->ResumeEnergy();
    ASSERT_TRUE(StepUntil([&] { return Count(9) == 41; }));
    players->BuyEnergy();
    ASSERT_TRUE(StepUntil([&] { return Count(9) == 71; }));
    EXPECT_EQ(Model().m_energy_left_buy_count, 1);
    players->WatchAdsAddEnergy();
    ASSERT_TRUE(Answered(S::WatchAdsAddEnergy::Tag));
    // The answer is the server's once it is written; the client takes it when it arrives.
    ASSERT_TRUE(StepUntil([&] { return Count(9) == 81; })) << Count(9);
    EXPECT_EQ(Model().m_ads_playcount, 2);
    const int32_t aiEndBefore = Model().m_ai_time_end;
    players->CS_AddAiUseTime();
    ASSERT_TRUE(Answered(S::AdvProvideAi::Tag));
    ASSERT_TRUE(StepUntil([&] { return Model().m_ai_time_end != aiEndBefore; }));
    EXPECT_EQ(Model().m_ads_times, 0);
    EXPECT_GE(Model().m_ai_time_end, srv->Now() + 1800 - 5);

    ASSERT_TRUE(Reload());
    EXPECT_EQ(Count(9), 81);
    EXPECT_EQ(Model().m_energy_left_buy_count, 1);
    EXPECT_EQ(Model().m_ads_playcount, 2);
}

// The exchange numbered by the stored count is paid and counted; one that numbers another is
// refused and changes nothing.
TEST_F(PlayerRequestsConnectionTest, AnExchangeCreditsAndCountsAndOnePastTheStoredCountIsRefused) {
    ASSERT_TRUE(LogInAndLoad());
    ASSERT_EQ(Model().BuyCoinCount, 1);
    const int32_t crystals = Count(1);
    const int32_t gems = Count(5);
    players->CS_CrystalBuyCoin();
    ASSERT_TRUE(StepUntil([&] { return Model().BuyCoinCount == 2; }));
    EXPECT_EQ(Count(1), crystals - 20);
    EXPECT_EQ(Count(5), gems + 2000);

    Model().BuyCoinCount = 0;  // numbers the first exchange again
    players->CS_CrystalBuyCoin();
    ASSERT_TRUE(StepUntil([&] { return !RedTips().empty(); }));
    EXPECT_EQ(RedTips(), std::vector<std::string>{"UI_CoinPay_Fail"});
    EXPECT_EQ(Count(1), crystals - 20);
    EXPECT_EQ(Model().BuyCoinCount, 0);
    ASSERT_TRUE(Reload());
    EXPECT_EQ(Model().BuyCoinCount, 2);
}

// A purchase and a refresh reach their callbacks; the refresh's push rebuilds the market, and
// the refreshes of the day run out.
TEST_F(PlayerRequestsConnectionTest, APurchaseAndARefreshReachTheirCallbacksAndThePushRebuildsTheMarket) {
    ASSERT_TRUE(LogInAndLoad());
    std::vector<bool> bought;
    players->BuyBlackShopItem(
        3, [&](bool ok, const S::BuyBlackMarketGoods::response&) { bought.push_back(ok); }, 0);
    ASSERT_TRUE(StepUntil([&] { return !bought.empty(); }));
    players->BuyBlackShopItem(
        9, [&](bool ok, const S::BuyBlackMarketGoods::response&) { bought.push_back(ok); }, 0);
    ASSERT_TRUE(StepUntil([&] { return bought.size() == 2; }));
    EXPECT_EQ(bought, (std::vector<bool>{true, false}));

    int rebuilt = 0;
    players->on_blackmarket_change.Add([&] { ++rebuilt; });
    std::vector<bool> refreshed;
    players->SplashBlackGoods([&](bool ok) { refreshed.push_back(ok); }, 0);
    ASSERT_TRUE(StepUntil([&] { return !refreshed.empty() && rebuilt == 1; }));
    EXPECT_EQ(refreshed, std::vector<bool>{true});
    ASSERT_EQ(Model().BlackShopList.size(), 2u);
    EXPECT_EQ(Model().BlackShopList[0].BlackShopId, 3) << "rotated";
    EXPECT_EQ(Model().BlackShopList[0].BuyCount, 1) << "one of two bought";
    EXPECT_EQ(Model().BlackShopList[1].BlackShopId, 1);

    // The sample market had one refresh of five; the fifth of the day is the last.
    for (int i = 0; i < 4; ++i) {
        players->SplashBlackGoods([&](bool ok) { refreshed.push_back(ok); }, 0);
        ASSERT_TRUE(StepUntil([&] { return refreshed.size() == size_t(i) + 2; }));
    }
    EXPECT_EQ(refreshed, (std::vector<bool>{true, true, true, true, false}));
}

// A visit of the other player opens the info panel with its stored record; codes bind both ways
// and the invited friends list the binding.
TEST_F(PlayerRequestsConnectionTest, AVisitOpensTheOtherPlayerAndInvitationCodesBind) {
    ASSERT_TRUE(LogInAndLoad());
    OtherAccount other(*srv);
    ASSERT_GT(other.uid, 0);

    std::vector<std::shared_ptr<S::player::VisiPlayer>> visited;
    players->VisitPlayer(other.uid,
                         [&](const std::shared_ptr<S::player::VisiPlayer>& record) { visited.push_back(record); });
    ASSERT_TRUE(StepUntil([&] { return !visited.empty(); }));
    OpenRecorder* info = kit.ui().GetUI<OpenRecorder>(UIPanel::InfoPlayer);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->opens.size(), 1u);
    EXPECT_EQ(Arg<std::shared_ptr<S::player::VisiPlayer>>(info->opens[0], 0), visited[0]);
    EXPECT_EQ(visited[0]->uid(), other.uid);
    EXPECT_EQ(visited[0]->name(), Model().m_name);

    // A code nobody holds is refused; the other player's binds and pays "bind".
    players->CS_BindFriend("NOSUCHCODE");
    ASSERT_TRUE(StepUntil([&] { return !RedTips().empty(); }));
    EXPECT_EQ(RedTips(), std::vector<std::string>{"Activity_Recruit_Error_Tip"});
    Model().m_BindStatus = false;
    const int32_t crystals = Count(1);
    players->CS_BindFriend("IC" + std::to_string(other.uid));
    ASSERT_TRUE(StepUntil([&] { return Model().m_BindStatus; }));
    EXPECT_EQ(Count(1), crystals + 100);

    // The other player enters this player's code: the invited friends now list it.
    S::BindFriend::request bind;
    bind.playerId(other.uid);
    bind.bindCode("IC" + std::to_string(Model().m_player_id));
    EXPECT_EQ(other.Call<S::BindFriend::response>(131, bind).code(), 1);
    players->CS_GetBindFriendInfo();
    ASSERT_TRUE(StepUntil([&] { return Model().m_InviteInfos.contains(other.uid); }));
    EXPECT_EQ(Model().m_InviteInfos.size(), 1u);
}

// An entry first met in a live campaign battle is told to the server, which keeps it met.
TEST_F(PlayerRequestsConnectionTest, AnUnlockedEntryIsMetAgainAfterAReload) {
    ASSERT_TRUE(LogInAndLoad());
    ASSERT_EQ(players->PokedexDic.at(3), 0);
    ASSERT_EQ(players->PokedexDic.at(1), 1);
    battles->m_battle_type = table::BattleType::Pve;
    battles->BattleInfo = std::make_shared<::BattleInfo>();
    players->ShowNewTips(1, {3});
    EXPECT_EQ(players->PokedexDic.at(3), 1);
    ASSERT_TRUE(StepUntil([&] { return ServedCount(S::UnlockPokedex::Tag) == 1; }));

    ASSERT_TRUE(Reload());
    EXPECT_EQ(players->PokedexDic.at(3), 1);
    players->PokedexDic[3] = 0;
    players->CSGetPokedex();
    ASSERT_TRUE(StepUntil([&] { return players->PokedexDic.at(3) == 1; }));
    EXPECT_EQ(players->PokedexDic.at(5), 2);
}

}  // namespace
