// The local test server's misbehaviour, seen by the client's own connection over real TCP.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/GameTime.h"
#include "core/Setting.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "net/NetConnection.h"
#include "protocol/meta/account.h"
#include "server/TestGameServer.h"
#include "support/ConnectionPump.h"

namespace {

using namespace std::chrono_literals;

class HooksTest : public ::testing::Test {
protected:
    HooksTest() : eng(std::make_shared<engine::ManualClock>()) {
        netconn::ConnectionSettings s;
        s.connectTimeout = 1000ms;
        s.handshakeTimeout = 1000ms;
        s.reconnectDelays = {20ms, 40ms, 80ms};
        NetConnection::ClientSettings() = s;
        conn.Settings = s;
        NetConnection::ResetReconnectStatistics();
        NetConnection::EnableMessageChecking(false);
        GameTime::SetGameSystemTime(1700000000);
        server::TestGameServer::Options o;
        o.game.settings = s;
        srv = std::make_unique<server::TestGameServer>(o);
        conn.RegisterHandler(1000, [this](const netconn::Incoming& in) {
            lags.push_back(static_cast<const SprotoType::Ping::response&>(*in.record).lag());
        });
        conn.RegisterHandler(1010, [this](const netconn::Incoming& in) { pushes.push_back(in.record->ToString()); });
        token = conn.OnNetworkError.Add([this] { ++errors; });
    }
    ~HooksTest() override {
        conn.Close();
        srv.reset();
        NetConnection::ResetReconnectStatistics();
        Setting::ResetDefaults();
    }
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
        return testsupport::PumpConnectionUntil(conn, done, limit);
    }
    void Start() {
        ASSERT_TRUE(srv->Start()) << srv->error();
        conn.Start("127.0.0.1", srv->port());
        ASSERT_TRUE(PumpUntil([&] { return conn.status() == NetConnection::Status::Live; }));
        sid = srv->raw().Sessions().at(0);
    }
    // Pings whose timestamps are 1000 + i seconds behind the server: the lags tell them apart.
    void Pings(int from, int to) {
        for (int i = from; i < to; ++i) {
            SprotoType::Ping::request p;
            p.timestamp(srv->Now() - 1000 - i);
            conn.SendToServer(&p, 1000);
        }
    }

    engine::Engine eng;
    std::unique_ptr<server::TestGameServer> srv;
    NetConnection conn;
    std::string sid;
    std::vector<int64_t> lags;
    std::vector<std::string> pushes;
    int errors = 0;
    base::EventToken token = 0;
};

TEST_F(HooksTest, ADropAfterSomeBytesResumesWithEveryResponseOnceAndInOrder) {
    Start();
    srv->raw().DropAfterBytes(sid, 7);  // inside the first response frame
    Pings(0, 5);
    ASSERT_TRUE(PumpUntil([&] { return lags.size() == 5; })) << lags.size();
    ASSERT_EQ(lags.size(), 5u);
    for (size_t i = 0; i < lags.size(); ++i) EXPECT_NEAR(lags[i], 1000 + static_cast<int64_t>(i), 2) << i;
    EXPECT_GE(NetConnection::ReconnectTotal(), 1);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(srv->Requests().size(), 5u);
}

TEST_F(HooksTest, ARefusedResumeRaisesTheNetworkErrorOnce) {
    Start();
    srv->raw().RefuseNextResume();
    srv->DropConnection(sid);
    ASSERT_TRUE(PumpUntil([&] { return errors > 0; }));
    PumpUntil([] { return false; }, 200ms);
    EXPECT_EQ(errors, 1);
}

TEST_F(HooksTest, AByteAtATimeAndManyFramesAtOnceBothArriveWhole) {
    Start();
    srv->raw().SetWriteChunk(1);
    Pings(0, 3);
    ASSERT_TRUE(PumpUntil([&] { return lags.size() == 3; }));
    srv->raw().SetWriteChunk(0);
    srv->raw().SetBatching(true);
    Pings(3, 10);
    ASSERT_TRUE(PumpUntil([&] { return srv->Requests().size() == 10; }));
    PumpUntil([] { return false; }, 100ms);
    EXPECT_EQ(lags.size(), 3u) << "held while batching";
    srv->raw().SetBatching(false);
    ASSERT_TRUE(PumpUntil([&] { return lags.size() == 10; }));
    for (size_t i = 0; i < lags.size(); ++i) EXPECT_NEAR(lags[i], 1000 + static_cast<int64_t>(i), 2) << i;
}

TEST_F(HooksTest, ADelayedTagAnswersLaterAndOthersGoOn) {
    Start();
    srv->DelayTag(1000, 300ms);
    const auto start = std::chrono::steady_clock::now();
    Pings(0, 1);
    SprotoType::OopsNotify::request oops;
    oops.code("E1");
    ASSERT_TRUE(srv->Push(sid, 1010, &oops));
    ASSERT_TRUE(PumpUntil([&] { return pushes.size() == 1; }));
    EXPECT_TRUE(lags.empty());
    ASSERT_TRUE(PumpUntil([&] { return lags.size() == 1; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
}

TEST_F(HooksTest, ACorruptFrameIsDroppedByTheClientAndTheStreamGoesOn) {
    Start();
    ASSERT_TRUE(srv->SendCorruptFrame(sid));
    Pings(0, 1);
    ASSERT_TRUE(PumpUntil([&] { return lags.size() == 1; }));
    EXPECT_EQ(errors, 0);
}

}  // namespace
