// The social network bridge and the friend manager against the local test game server over real
// TCP: a saved Facebook account logs in with its still valid token, the player load signs in
// again and loads the friend list, whose account ids the server turns into its players; a
// friend's picture comes from a local HTTP server. No token reaches a line, the trace or a file.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "net/NetConnection.h"
#include "protocol/meta/account.h"
#include "protocol/meta/social.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "server/TestGameServer.h"
#include "support/GameServerConnection.h"
#include "support/LocalHttpServer.h"
#include "support/SecrecyCheck.h"
#include "tests/net/login/AccountSupport.h"
#include "tests/services/facebook/FriendsGraph.h"

namespace {

using namespace accounttest;

// Runs the account log-in, the friend load and the binding end to end, with the client's managers
// on one side and a test server on its own connection on the other. The server, the scripted
// Facebook replies and the picture server are filled first, then frames are stepped until a
// condition on client or server state holds. Checks read both sides: the requests as the server
// got them and the state the client built from the answers.
constexpr const char* kTokenOfA = "EAAB-secret-of-a";
using fbtest::kFriendsPath;
using fbtest::Png;

// The server is up and connected before a test body runs. Stopping it also steps frames, which
// works because this destructor's body runs while the base fixture's kit still exists.
class FriendsServerTest : public AccountFixture {
protected:
    FriendsServerTest() {
        srv = testsupport::StartFastGameServer();
        EXPECT_TRUE(testsupport::ConnectNetManager(*srv, [this] { kit.Step(); }));
    }
    ~FriendsServerTest() override {
        testsupport::StopFastGameServer(srv, [this] { kit.Step(); });
    }
    // Copies the matching requests in arrival order and reads the server's list anew on each call,
    // so it can be polled inside StepUntil.
    std::vector<server::TestGameServer::Request> ServerRequests(int tag) const {
        std::vector<server::TestGameServer::Request> out;
        for (const auto& r : srv->Requests())
            if (r.tag == tag) out.push_back(r);
        return out;
    }
    std::unique_ptr<server::TestGameServer> srv;
    testsupport::LocalHttpServer http;
};

TEST_F(FriendsServerTest, ASavedFacebookAccountLogsInAndItsFriendsBecomeTheServersPlayers) {
    testsupport::SecrecyCheck secrecy({kTokenOfA});
    // B plays already, with three starred check points and 40 medals; "fb-x" never played.
    const auto b = srv->FindOrCreateSdkAccount(1, "fb-b");
    ASSERT_TRUE(b);
    // Three check points of 3 stars make 9 stars, while the level expected below is 3, so a level
    // summed from the stars would fail.
    srv->EditPlayer(b->uid, [](SprotoType::player::Player& player) {
        for (int64_t id : {101, 102, 103}) {
            auto star = std::make_shared<SprotoType::player::Star>();
            star->id(id);
            star->star(3);
            player.mutable_basic().mutable_star()[id] = star;
        }
        player.mutable_basic().medal(40);
    });
    http.SetReply("/pic/b", testsupport::HttpReply::Text(Png()));
    // In a braced json list, pairs that begin with a string become an object and other lists an
    // array, so "data" holds an array of two friend objects. Xan has no picture entry at all.
    nlohmann::json page = {{"data",
                            {{{"id", "fb-b"}, {"name", "Bea"}, {"picture", {{"data", {{"url", http.Url("/pic/b")}}}}}},
                             {{"id", "fb-x"}, {"name", "Xan"}}}}};
    facebook::Result friendsReply = testsupport::FacebookDouble::Raw(page.dump());
    // The reply carries the same page twice, as raw text and as ResultDictionary, so a reader of
    // either field sees both friends.
    friendsReply.ResultDictionary = page.dump();

    save->m_setting.AccountType = 1;
    // The sign-in has to come before the stage change, since the log-in stage uses the account and
    // token it finds.
    bridges.facebook.SignIn("fb-a", kTokenOfA);
    LoadingStageMachine::Next(LoadingStage::LoginAccount);
    ASSERT_TRUE(StepUntil([&] { return !driver->outcomes.empty(); }));
    EXPECT_EQ(driver->outcomes.front(), 0);
    const auto logins = ServerRequests(SprotoType::Login::Tag);
    // Guards the index below and shows that one log-in sent one request.
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_NE(logins[0].text.find("fb-a"), std::string::npos) << logins[0].text;
    const auto a = srv->FindAccount(account->m_user_id);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->accountType, 1);
    EXPECT_EQ(a->accountId, "fb-a");
    EXPECT_EQ(save->m_setting.LoginFB, 1);

    int waited = 0;
    FriendSystem* friends = FriendSystem::Instance;
    friends->OnFriendLoaded([&] { ++waited; });
    // The answer is scripted before the player load, which is what sends the friends query.
    bridges.facebook.AnswerPath(kFriendsPath, friendsReply);
    // Captured from here on, so the "already logged in" line has to come from the player load and
    // not from the first log-in.
    base::LogCapture log;
    player->LoadPlayer();
    ASSERT_TRUE(StepUntil([&] { return friends->m_loaded; }));
    EXPECT_TRUE(log.Contains("facebook already logged in"));
    const auto asked = ServerRequests(SprotoType::GetFriendsInfo::Tag);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find("fb-x"), std::string::npos) << asked[0].text;
    // Both Facebook ids stay in the id list, though just the friend with a player on the server
    // gets an entry in the map, keyed by the server's uid.
    EXPECT_EQ(friends->GetFriendAccountIds(), (std::vector<std::string>{"fb-b", "fb-x"}));
    ASSERT_EQ(friends->m_friend_player_id.size(), 1u) << "a friend who never played is left out";
    const auto& bea = friends->m_friend_player_id.at(b->uid);
    EXPECT_EQ(bea->m_account_name, "Bea");
    EXPECT_EQ(bea->m_level, 3);
    EXPECT_EQ(bea->m_medal, 40);
    EXPECT_EQ(waited, 1);

    auto* image = engine::GameObject::Create("FriendHead")->AddComponent<engine::RawImage>();
    friends->SetFriendIcon(image, b->uid);
    ASSERT_TRUE(StepUntil([&] { return image->texture != nullptr; }));
    // The texture is named after the last part of the picture's path, "/pic/b".
    EXPECT_EQ(image->texture->name(), "b");
    // Loading an icon must not report the friends as loaded a second time.
    EXPECT_EQ(waited, 1);

    // Three places are searched for the token: the SDK trace, the request texts the server kept,
    // and the files under the save folder.
    secrecy.AddLines(bridges.trace.Lines(), "SdkTrace");
    std::vector<std::string> received;
    for (const auto& r : srv->Requests()) received.push_back(r.text);
    secrecy.AddLines(received, "server");
    EXPECT_EQ(secrecy.Leaks(saves.Path()), std::vector<std::string>{});
}

TEST_F(FriendsServerTest, AnAcceptedBindingKeepsTheSocialAccountOnTheLoggedInAccount) {
    LoadingStageMachine::Next(LoadingStage::LoginAccount);
    ASSERT_TRUE(StepUntil([&] { return !driver->outcomes.empty(); }));
    const int64_t local = account->m_user_id;
    SprotoType::Bind::request bind;
    bind.account_type(1);
    bind.account_id("fb-local");
    bind.token(kTokenOfA);
    NetManager::Instance->Send(bind);
    // Two waits, because the request's arrival does not yet show that the server has stored the
    // binding; the second also makes the dereference below valid.
    ASSERT_TRUE(StepUntil([&] { return !ServerRequests(SprotoType::Bind::Tag).empty(); }));
    ASSERT_TRUE(StepUntil([&] { return srv->FindSdkAccount(1, "fb-local").has_value(); }));
    EXPECT_EQ(srv->FindSdkAccount(1, "fb-local")->uid, local);
    // This call would make a new account with another uid if the binding were not stored, so an
    // equal uid proves that it was found.
    EXPECT_EQ(srv->FindOrCreateSdkAccount(1, "fb-local")->uid, local) << "a later log-in reaches it";
    EXPECT_FALSE(srv->FindSdkAccount(1, "fb-other"));
}

}  // namespace
