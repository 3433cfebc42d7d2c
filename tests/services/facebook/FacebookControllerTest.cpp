// The test panel's wrapper of the social network SDK over the scripted SDK, and the friend page
// records and token masking it shares with the bridge.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/MainThreadQueue.h"
#include "services/facebook/FacebookController.h"
#include "support/FacebookDouble.h"

namespace {

using testsupport::FacebookDouble;

class FacebookControllerTest : public ::testing::Test {
protected:
    static void Frame() { engine::MainThreadQueue::RunPending(); }
    FacebookDouble sdk;
    SdkService<facebook::FacebookSdk>::Install use{sdk};
    FacebookController controller;
    base::LogCapture log;
};

TEST_F(FacebookControllerTest, LogInHandsBackTheUserIdOnlyForAnAnswer) {
    facebook::Result cancelledWithId = FacebookDouble::Cancelled();
    cancelledWithId.RawResult = R"({"user_id":"u1"})";
    facebook::Result failed = FacebookDouble::Failed("denied");
    failed.RawResult = R"({"user_id":"u1"})";
    struct Case {
        const char* name;
        facebook::Result answer;
        std::optional<std::string> got;
    };
    const Case cases[] = {
        {"an error", failed, std::nullopt},
        {"cancelled", cancelledWithId, std::nullopt},
        {"an empty reply", FacebookDouble::Raw(""), ""},
        {"a user id", FacebookDouble::Raw(R"({"user_id":"u-42","access_token":"t"})"), "u-42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk.AnswerLogIn(c.answer);
        std::optional<std::string> got;
        controller.login([&](const std::string& id) { got = id; });
        Frame();
        EXPECT_EQ(got, c.got);
    }
    // A second log-in before the answer: the answer reaches the second callback.
    sdk.AnswerLogIn(FacebookDouble::Raw(R"({"user_id":"first"})"));
    sdk.AnswerLogIn(FacebookDouble::Raw(R"({"user_id":"second"})"));
    std::vector<std::string> got;
    controller.login([&](const std::string& id) { got.push_back("a " + id); });
    controller.login([&](const std::string& id) { got.push_back("b " + id); });
    Frame();
    EXPECT_EQ(got, (std::vector<std::string>{"b first", "b second"}));
    EXPECT_TRUE(log.Lines().empty()) << "the log-in writes no line";
}

TEST_F(FacebookControllerTest, TheFriendsPageIsLoggedMaskedAndReadWithItsDefaults) {
    const std::string page = R"({"data":[{"id":"1","name":"Ann","picture":{"data":{"height":50,"is_silhouette":true,)"
                             R"("url":"https://p.invalid/1.png","width":"wide"}}},{"id":"2"}],)"
                             R"("paging":{"next":"https://graph.invalid/me/friends?access_token=SECRET-T&after=x"},)"
                             R"("access_token":"SECRET-U"})";
    facebook::Result answer = FacebookDouble::Raw(page);
    answer.ResultDictionary = page;
    sdk.AnswerPath("/me/friends?limit=20&fields=id,name,picture", answer);
    std::optional<facebook::FBFriendsCallBack> got;
    controller.loadFriends([&](const facebook::FBFriendsCallBack& p) { got = p; });
    Frame();
    ASSERT_TRUE(got && got->data);
    ASSERT_EQ(got->data->size(), 2u);
    const facebook::FBFriend& ann = (*got->data)[0];
    EXPECT_EQ(ann.name, "Ann");
    ASSERT_TRUE(ann.picture && ann.picture->data);
    EXPECT_EQ(ann.picture->data->url, "https://p.invalid/1.png");
    EXPECT_EQ(ann.picture->data->height, 50);
    EXPECT_TRUE(ann.picture->data->is_silhouette);
    EXPECT_EQ(ann.picture->data->width, 0) << "a member of the wrong kind keeps the default";
    EXPECT_FALSE((*got->data)[1].picture);
    EXPECT_EQ((*got->data)[1].name, "");
    ASSERT_TRUE(got->paging);
    EXPECT_FALSE(got->paging->cursors);
    bool logged = false;
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
        logged |= line.text.rfind("FriendsCallback : ", 0) == 0;
    }
    EXPECT_TRUE(logged);

    // A cancelled or failed reply reaches nobody and logs nothing.
    log.Clear();
    got.reset();
    sdk.AnswerPath("/me/friends?limit=20&fields=id,name,picture", FacebookDouble::Cancelled());
    controller.loadFriends([&](const facebook::FBFriendsCallBack& p) { got = p; });
    Frame();
    EXPECT_FALSE(got);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FacebookControllerTest, FriendLinesOnePerFriendOrNoneWithoutAList) {
    facebook::FBFriendsCallBack page;
    page.data.emplace();
    controller.LoadFriends(page);
    EXPECT_TRUE(log.Lines().empty()) << "an empty list writes nothing";
    page.data->push_back({"7", "Bo", std::nullopt});
    controller.LoadFriends(page);
    EXPECT_TRUE(log.Contains("friend id = 7 name = Bo"));
    controller.LoadFriends(facebook::FBFriendsCallBack{});
    EXPECT_TRUE(log.Contains("LoadFriends None"));
}

TEST(FriendPagesTest, MaskTokensHidesQueryAndMemberTokens) {
    EXPECT_EQ(facebook::MaskTokens("https://g.invalid/x?access_token=abc&after=1"),
              "https://g.invalid/x?access_token=***&after=1");
    EXPECT_EQ(facebook::MaskTokens(R"({"access_token": "abc", "n": "access_token"})"),
              R"({"access_token": "***", "n": "access_token"})");
    EXPECT_EQ(facebook::MaskTokens("x?access_token=abc"), "x?access_token=***");
    EXPECT_EQ(facebook::ReadFriendsPage("not json").data, std::nullopt);
}

}  // namespace
