// A reply of the game server that does not decode during the start-up: its request is closed and
// nothing else would come, so the stage says so at once and offers itself again (over real TCP
// against the local test game server).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "protocol/SprotoPack.h"
#include "server/TestGameServer.h"
#include "support/GameServerConnection.h"
#include "tests/net/login/AccountSupport.h"

namespace {

using namespace accounttest;

class StartupReplyTest : public AccountFixture {
protected:
    StartupReplyTest() {
        srv = testsupport::StartFastGameServer();
        EXPECT_TRUE(testsupport::ConnectNetManager(*srv, [this] { kit.Step(); }));
    }
    ~StartupReplyTest() override {
        testsupport::StopFastGameServer(srv, [this] { kit.Step(); });
    }
    std::unique_ptr<server::TestGameServer> srv;
};

TEST_F(StartupReplyTest, ALogInReplyThatDoesNotDecodeIsReportedAtOnceAndItsRetryLogsIn) {
    base::LogCapture log;
    // The first log-in is answered with a body that claims more fields than it holds; the proper
    // answer is held back.
    srv->WithholdTag(SprotoType::Login::Tag);
    std::atomic<int> garbled{0};
    srv->Watch<SprotoType::Login>([&](const server::Request& req, const SprotoType::Login::request&) {
        if (garbled++ != 0) return;
        SprotoType::package h;
        h.type(SprotoType::Login::Tag);
        h.session(req.session);
        std::vector<uint8_t> plain = h.encode();
        plain.insert(plain.end(), {0xff, 0x7f, 0x00, 0x00});
        srv->raw().SendPayload(req.sid, sproto::Pack(plain), SprotoType::Login::Tag, req.session);
    });
    LoadingStageMachine::Next(LoadingStage::LoginAccount);
    ASSERT_TRUE(StepUntil([] { return DialogOpen(); })) << "the stage waited with nothing outstanding";
    EXPECT_TRUE(log.Contains("the server's reply could not be read"));
    EXPECT_TRUE(driver->outcomes.empty());

    // Its button runs the stage again, which logs in.
    srv->ReleaseTag(SprotoType::Login::Tag);
    ASSERT_TRUE(kit.Click("WinOneButton/ButtonOK"));
    ASSERT_TRUE(StepUntil([&] { return !driver->outcomes.empty(); }));
    EXPECT_EQ(driver->outcomes.back(), 0);
    EXPECT_EQ(garbled.load(), 2);
    EXPECT_FALSE(DialogOpen());
}

}  // namespace
