// The local account against the local test game server over real TCP: a fresh device creates its
// account and logs in, the next start logs in with the saved one, a refused log-in shows the
// dialog whose OK logs in again; the server's time is taken even when older than the clock.
#include <chrono>
#include <thread>

#include <gmock/gmock.h>

#include "net/NetConnection.h"
#include "server/TestGameServer.h"
#include "support/GameServerConnection.h"
#include "tests/net/login/AccountSupport.h"

namespace {

using namespace accounttest;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

class AccountServerTest : public AccountFixture {
protected:
    AccountServerTest() {
        srv = testsupport::StartFastGameServer();
        EXPECT_TRUE(testsupport::ConnectNetManager(*srv, [this] { kit.Step(); }));
    }
    ~AccountServerTest() override {
        testsupport::StopFastGameServer(srv, [this] { kit.Step(); });
    }
    std::vector<int> ServerTags() const {
        std::vector<int> tags;
        for (const auto& r : srv->Requests()) tags.push_back(r.tag);
        return tags;
    }
    std::unique_ptr<server::TestGameServer> srv;
};

TEST_F(AccountServerTest, AFreshDeviceCreatesItsAccountAndTheNextStartLogsInWithIt) {
    base::LogCapture log;
    GameTime::SetGameSystemTime(static_cast<int32_t>(srv->Now() + 86400));
    LoadingStageMachine::Next(LoadingStage::LoginAccount);
    ASSERT_TRUE(StepUntil([&] { return !driver->outcomes.empty(); }));
    EXPECT_THAT(driver->outcomes, ElementsAre(0));
    EXPECT_THAT(ServerTags(), ElementsAre(3, 2));
    EXPECT_EQ(AccountSystem::s_uid(), "1001");
    EXPECT_TRUE(account->m_new_account);
    EXPECT_THAT(funnel.steps, ElementsAre("9:0", "9:1.1f", "9:1.2f", "9:1.3f", "9:2.1f", "9:2.2f", "9:5", "9:6"));
    EXPECT_LE(std::abs(GameTime::GameSystemTime() - static_cast<int32_t>(srv->Now())), 2)
        << "the server's older time is the clock now";
    const std::string check = account->m_check_string;
    ASSERT_EQ(check.size(), 16u);
    EXPECT_EQ(FileText(AccountSystem::AccountFileName(0)).find(check), std::string::npos);

    // The next start: the saved account, no creation.
    engine::Object::DestroyImmediate(account);
    account = kit.root()->AddComponent<AccountSystem>();
    funnel.steps.clear();
    LoadingStageMachine::Next(LoadingStage::LoginAccount);
    ASSERT_TRUE(StepUntil([&] { return driver->outcomes.size() == 2; }));
    EXPECT_THAT(driver->outcomes, ElementsAre(0, 0));
    EXPECT_THAT(ServerTags(), ElementsAre(3, 2, 2));
    EXPECT_THAT(funnel.steps, ElementsAre("9:0", "9:2.1f", "9:2.2f", "9:5", "9:6"));
    EXPECT_FALSE(account->m_new_account);
    EXPECT_EQ(account->m_user_id, 1001);

    // A refused log-in (the check string does not match): step 7 and the dialog; its OK runs the
    // stage again, which logs in once the account file is right again.
    account->SaveLocalAccountInfo({1001, "zzzzzzzzzzzzzzzz"});
    funnel.steps.clear();
    LoadingStageMachine::Next(LoadingStage::LoginAccount);
    ASSERT_TRUE(StepUntil([&] { return driver->outcomes.size() == 3; }));
    EXPECT_EQ(driver->outcomes.back(), -1);
    EXPECT_THAT(funnel.steps, ElementsAre("9:0", "9:2.1f", "9:2.2f", "9:5", "9:7"));
    ASSERT_TRUE(StepUntil([] { return DialogOpen(); }));
    account->SaveLocalAccountInfo({1001, check});
    ASSERT_TRUE(kit.Click("WinOneButton/ButtonOK"));
    ASSERT_TRUE(StepUntil([&] { return driver->outcomes.size() == 4; }));
    EXPECT_EQ(driver->outcomes.back(), 0);
    EXPECT_FALSE(DialogOpen());
    for (const auto& r : srv->Requests()) EXPECT_EQ(r.text.find(check), std::string::npos) << r.text;
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(check), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("zzzzzzzzzzzzzzzz"), std::string::npos) << line.text;
    }
}

TEST_F(AccountServerTest, TheSecondPublishersGuestIsMadeOnTheDeviceAndLogsInAsTypeSix) {
    Setting::ChannelType = ChannelType::Tavro_Android;
    accounttest::ScriptedSdks::TavroAnswers("device-9", "");
    LoadingStageMachine::Next(LoadingStage::LoginAccount);
    EXPECT_THAT(driver->outcomes, ElementsAre(-1));
    EXPECT_EQ(views.tavro, 1) << "the choices, the partner SDK never having logged in";
    EXPECT_THAT(bridges.Calls(), ElementsAre("CS_GetDeviceAfDic"));
    account->LoginLocalTavroAccount();
    ASSERT_TRUE(StepUntil([&] { return driver->outcomes.size() == 2; }));
    EXPECT_EQ(driver->outcomes.back(), 0);
    EXPECT_EQ(save->m_setting.AccountType, 6);
    EXPECT_TRUE(account->m_new_account);
    EXPECT_EQ(bridges.AfEvents(), std::vector<std::string>{"af_login uid=" + AccountSystem::s_uid()});
    ASSERT_TRUE(srv->FindAccount(account->m_user_id));
    EXPECT_EQ(srv->FindAccount(account->m_user_id)->accountType, 6);
    // The next start's guest log-in is the same account.
    const int64_t uid = account->m_user_id;
    engine::Object::DestroyImmediate(account);
    account = kit.root()->AddComponent<AccountSystem>();
    LoadingStageMachine::Next(LoadingStage::LoginAccount);
    account->LoginLocalTavroAccount();
    ASSERT_TRUE(StepUntil([&] { return driver->outcomes.size() == 4; }));
    EXPECT_THAT(driver->outcomes, ElementsAre(-1, 0, -1, 0));
    EXPECT_EQ(account->m_user_id, uid);
    EXPECT_FALSE(account->m_new_account);
}

}  // namespace
