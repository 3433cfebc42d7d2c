// The network manager over the local test server (real TCP on 127.0.0.1): every row of the dispatch
// manifest reaching the typed handler of its manager, the send cache, disconnecting, the restart on
// a lost connection, the game clock, the latency meter and the account manager's clock sync.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/ClientApp.h"
#include "base/Log.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "net/NetManager.h"
#include "net/OmbrelPing.h"
#include "net/dispatch/DispatchTable.h"
#include "net/dispatch/Probes.h"
#include "net/login/AccountSystem.h"
#include "protocol/SprotoMessages.h"
#include "protocol/meta/account.h"
#include "pvp/PvpSystem.h"
#include "server/TestGameServer.h"
#include "tests/net/NetTestSupport.h"
#include "tests/protocol/PlayerFixture.h"

namespace {

using namespace nettest;
using netdispatch::DispatchRow;
using netdispatch::DispatchTable;
using netdispatch::ManagerHandlers;

const sproto::MessageInfo* Info(int tag) { return sproto::FindMessage(protocol::MessageTable(), tag); }

// The packed form of a record with every field absent.
constexpr uint8_t kEmptyRecord[2] = {0, 0};
std::unique_ptr<sproto::SprotoTypeBase> EmptyRecord(const sproto::MessagePart& part) {
    return part.make(std::span<const uint8_t>(kEmptyRecord));
}

std::string TypeName(const sproto::SprotoTypeBase& record) { return typeid(record).name(); }

class NetManagerConnectionTest : public NetFixture {
protected:
    NetManagerConnectionTest() {
        // Every manager by type name, as the client registers them.
        clientapp::RegisterComponents();
        server::TestGameServer::Options o;
        o.game.settings = FastSettings();
        srv = std::make_unique<server::TestGameServer>(std::move(o));
        EXPECT_TRUE(srv->Start()) << srv->error();
        root = engine::GameObject::Create("GameApp");
        net = root->AddComponent<NetManager>();
        net->SetClientLogSink(ClientLogSink());
    }
    ~NetManagerConnectionTest() override {
        engine::Object::DestroyImmediate(root);
        srv.reset();
    }
    // Runs whole engine frames (the manager's Update among them) until `done` or the time is up.
    bool FramesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
        return testsupport::StepUntil([this] { eng.RunFrame(); }, done, limit);
    }
    void FramesFor(std::chrono::milliseconds d) {
        FramesUntil([] { return false; }, d);
    }
    bool Live() const { return net->connection() && net->connection()->status() == NetConnection::Status::Live; }
    void ConnectLive() {
        net->Connect("127.0.0.1", srv->port());
        ASSERT_TRUE(FramesUntil([&] { return Live(); }));
    }
    std::string Sid() const { return srv->raw().Sessions().at(0); }
    size_t RequestsOf(int tag) const {
        size_t n = 0;
        for (const auto& r : srv->Requests()) n += r.tag == tag;
        return n;
    }
    // The managers of every row, created by type name as the root does.
    void AddManagers() {
        std::set<std::string_view> done;
        for (const DispatchRow& row : DispatchTable())
            if (done.insert(row.manager).second) {
                ASSERT_NE(engine::ComponentRegistry::Add(*root, row.manager), nullptr) << row.manager;
            }
    }
    // Binds a handler set in place of its manager's; kept here, so that it outlives the network
    // manager.
    template <class H>
    H& BindInstead(std::unique_ptr<H> handlers) {
        H& bound = *handlers;
        net->Bind(bound);
        instead.push_back(std::move(handlers));
        return bound;
    }
    // The message `tag` arriving as its server sends it: a reply to a request the manager sends
    // (the test server answering with `reply`, or an empty record), else a push of `push` (or an
    // empty request record).
    void Arrive(int tag, const sproto::SprotoTypeBase* reply = nullptr, const sproto::SprotoTypeBase* push = nullptr) {
        const sproto::MessageInfo* info = Info(tag);
        ASSERT_NE(info, nullptr) << tag;
        if (info->response.exists) {
            const std::vector<uint8_t> bytes =
                reply ? reply->encode() : std::vector<uint8_t>(std::begin(kEmptyRecord), std::end(kEmptyRecord));
            bool answered = false;
            server::ForEachAnswerType([&]<class M>() {
                if constexpr (requires { typename M::response; }) {
                    if (server::AnswerSlot<M>::kTag != tag) return;
                    answered = true;
                    srv->Answer<M>([bytes](const server::Request&, const auto&...) {
                        return typename M::response(std::span<const uint8_t>(bytes));
                    });
                }
            });
            ASSERT_TRUE(answered) << tag;
            net->SendToServer(nullptr, tag);
        } else {
            const auto empty = EmptyRecord(info->request);
            ASSERT_TRUE(srv->Push(Sid(), tag, push ? push : empty.get()));
        }
    }

    std::unique_ptr<server::TestGameServer> srv;
    engine::GameObject* root = nullptr;
    NetManager* net = nullptr;
    std::vector<std::unique_ptr<ManagerHandlers>> instead;
    RecordingRoot app;
};

// The manifest's first row is the attribution component's; each manager binds its handler set
// while it lives and a new one of its kind binds again.
TEST_F(NetManagerConnectionTest, EachManagerBindsItsHandlerSetWhileItLives) {
    const auto rows = DispatchTable();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].tag, 1550);
    EXPECT_EQ(rows[0].manager, "AppsFlyerHandle");
    EXPECT_EQ(rows[0].operation, "SC_GetDeviceAfDic");
    AddManagers();
    for (const DispatchRow& row : rows) {
        const ManagerHandlers* bound = net->BoundHandlers(row.managerId);
        ASSERT_NE(bound, nullptr) << row.manager;
        EXPECT_EQ(bound->managerName(), row.manager);
    }
    auto* pvp = PvpSystem::Instance;
    ASSERT_NE(pvp, nullptr);
    EXPECT_EQ(net->BoundHandlers(netdispatch::PvpSystemHandlers::kManagerId), static_cast<ManagerHandlers*>(pvp));
    engine::Object::DestroyImmediate(pvp);
    EXPECT_EQ(PvpSystem::Instance, nullptr);
    EXPECT_FALSE(net->IsBound(netdispatch::PvpSystemHandlers::kManagerId));
    EXPECT_TRUE(net->IsBound(netdispatch::MailSystemHandlers::kManagerId));
    root->AddComponent<PvpSystem>();
    EXPECT_EQ(net->BoundHandlers(netdispatch::PvpSystemHandlers::kManagerId),
              static_cast<ManagerHandlers*>(PvpSystem::Instance));
}

// Every row's part, filled in every field, sent by the test server as a real frame (the reply to
// the request the client sends, or a push), reaches exactly the typed override of the row's
// operation on its manager's handler set, as the part's class with the same content. Tags without
// a row write their message-log line and reach nothing; an unknown tag and a throwing handler are
// each logged once and the next frame is dispatched.
TEST_F(NetManagerConnectionTest, EveryRowReachesTheTypedHandlerOfItsManager) {
    struct Got {
        int managerId;
        std::string operation;
        std::string type;
        std::string text;
        bool operator==(const Got&) const = default;
    };
    std::vector<Got> got;
    for (auto& set : netdispatch::probe::MakeRecorders(
             [&got](int managerId, std::string_view operation, const sproto::SprotoTypeBase&record) {
                 got.push_back({managerId, std::string(operation), TypeName(record), record.ToString()});
             }))
        BindInstead(std::move(set));
    for (int id = 0; id < netdispatch::kManagerCount; ++id) ASSERT_TRUE(net->IsBound(id));
    ConnectLive();

    base::LogCapture capture;
    base::SetLogEcho(false);
    std::map<int, Got> expected;  // by tag: replies and pushes can cross
    netdispatch::probe::ForEachRowType([&]<class R>(const DispatchRow& row) {
        const R full = player_fixture::MakeFull<R>(row.tag);
        expected[row.tag] = {row.managerId, std::string(row.operation), TypeName(full), full.ToString()};
        if (row.part == netdispatch::Part::Response)
            Arrive(row.tag, &full);
        else
            Arrive(row.tag, nullptr, &full);
    });
    ASSERT_EQ(expected.size(), DispatchTable().size());

    const std::vector<int> unhandled = {102, 103, 104, 105, 110, 111, 112, 113,  114,  151,  154, 159,
                                        161, 164, 175, 180, 183, 185, 300, 1505, 1414, 1415, 122, 142};
    std::vector<int> withoutRow = unhandled;
    for (const auto& m : protocol::MessageTable())  // the other museum messages have no row either
        if (m.name.find("Museum") != std::string_view::npos && m.tag != 1409) withoutRow.push_back(m.tag);
    EXPECT_GT(withoutRow.size(), unhandled.size());
    for (int tag : withoutRow) Arrive(tag);

    ASSERT_TRUE(
        FramesUntil([&] { return got.size() >= expected.size() && net->connection()->OutstandingRequests() == 0; }));
    FramesFor(50ms);
    ASSERT_EQ(got.size(), expected.size());
    for (const DispatchRow& row : DispatchTable()) {
        auto it = std::find_if(got.begin(), got.end(), [&](const Got& g) {
            return g.managerId == row.managerId && g.operation == row.operation;
        });
        ASSERT_NE(it, got.end()) << row.tag << " " << row.manager << "." << row.operation << " was not reached";
        EXPECT_EQ(*it, expected.at(row.tag)) << row.tag;
    }
    for (const auto& l : capture.Lines()) EXPECT_LT(l.level, base::LogLevel::Warning) << l.text;
    for (int tag : withoutRow) {
        const std::string line =
            "<color=green>Receive : " + std::string(Info(tag)->name) + " " + std::to_string(tag) + " ";
        const auto lines = capture.Lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.text.starts_with(line); }))
            << tag;
    }

    // An unknown tag, then a push whose handler throws, then one that does not.
    capture.Clear();
    got.clear();
    struct BrokenMailbox : netdispatch::MailSystemHandlers {
        void SCMailNotify(const SprotoType::MailNotify::request&) override {
            throw std::runtime_error("mailbox broke");
        }
    };
    BindInstead(std::make_unique<BrokenMailbox>());
    SprotoType::package unknown;
    unknown.type(9999);
    ASSERT_TRUE(srv->raw().Send(Sid(), unknown, nullptr));
    Arrive(109);
    Arrive(500);
    ASSERT_TRUE(FramesUntil([&] { return !got.empty(); }));
    FramesFor(30ms);
    base::SetLogEcho(true);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].operation, "OnSCNoticeInfo");
    std::vector<std::string> errors;
    for (const auto& l : capture.Lines())
        if (l.level == base::LogLevel::Error) errors.push_back(l.text);
    ASSERT_EQ(errors.size(), 2u) << testing::PrintToString(errors);
    EXPECT_EQ(errors[0], "Error when parse data or handle message: unknown message 9999 push");
    EXPECT_EQ(errors[1], "Error when parse data or handle message: (109, MailNotify) mailbox broke");
    EXPECT_TRUE(Live());
}

// A message that comes as the other part than its row takes (here a push of a message whose row
// takes the reply) is dropped with one warning naming tag and message, its message-log line
// written as for any frame.
TEST_F(NetManagerConnectionTest, AMessageThatComesAsTheOtherPartIsDroppedWithAWarning) {
    std::vector<std::string> reached;
    BindInstead(std::make_unique<netdispatch::probe::PlayerSystemRecorder>(
        [&](int, std::string_view operation, const sproto::SprotoTypeBase&) { reached.emplace_back(operation); }));
    ConnectLive();
    base::LogCapture capture;
    base::SetLogEcho(false);
    SprotoType::LoadPlayer::request asked;
    asked.uid(7);
    ASSERT_TRUE(srv->Push(Sid(), SprotoType::LoadPlayer::Tag, &asked));
    SprotoType::OopsNotify::request oops;
    oops.code("E-1");
    ASSERT_TRUE(srv->Push(Sid(), SprotoType::OopsNotify::Tag, &oops));
    ASSERT_TRUE(FramesUntil([&] { return !reached.empty(); }));
    base::SetLogEcho(true);
    EXPECT_EQ(reached, std::vector<std::string>{"SCOopsNotify"});
    std::vector<std::string> warnings;
    bool logged = false;
    for (const auto& l : capture.Lines()) {
        if (l.level >= base::LogLevel::Warning) warnings.push_back(l.text);
        logged |= l.text.starts_with("<color=green>Receive : LoadPlayer 100 0 {uid:7;}");
    }
    EXPECT_TRUE(logged);
    EXPECT_EQ(warnings,
              std::vector<std::string>{
                  "NetManager: (100, LoadPlayer) came as a push, but its handler takes the response; dropped"});
}

TEST_F(NetManagerConnectionTest, TheSendCacheDisconnectingAndTheRestartOnALostConnection) {
    auto* account = root->AddComponent<AccountSystem>();
    // No client yet: nothing is sent and nothing reported.
    base::LogCapture capture;
    base::SetLogEcho(false);
    EXPECT_TRUE(net->IsSendCacheEmpty());
    account->SyncTime();
    base::SetLogEcho(true);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(ClientLogStarting("[sendMsg]").empty());

    net->Connect("127.0.0.1", srv->port());
    account->SyncTime();
    EXPECT_FALSE(net->IsSendCacheEmpty()) << "waits while it connects";
    ASSERT_TRUE(FramesUntil([&] { return RequestsOf(14) == 1 && net->IsSendCacheEmpty(); }));
    EXPECT_EQ(srv->Requests().back().text, "{timestamp:" + std::to_string(GameTime::GameSystemTime()) + ";}");

    // A request made while the connection reconnects goes out once, after the resume.
    srv->DropConnection(Sid());
    ASSERT_TRUE(FramesUntil([&] { return !Live(); }));
    account->SyncTime();
    EXPECT_FALSE(net->IsSendCacheEmpty());
    ASSERT_TRUE(FramesUntil([&] { return RequestsOf(14) == 2 && Live() && net->IsSendCacheEmpty(); }));
    FramesFor(100ms);
    EXPECT_EQ(RequestsOf(14), 2u);
    EXPECT_EQ(app.restarts, 0);

    // After DisConnect a dead socket brings neither a reconnect nor a restart.
    const int32_t attempts = NetConnection::ReconnectTotal();
    net->DisConnect();
    EXPECT_EQ(net->connection(), nullptr);
    EXPECT_TRUE(net->IsSendCacheEmpty());
    srv->DropConnection(Sid());
    account->SyncTime();
    FramesFor(300ms);
    EXPECT_EQ(NetConnection::ReconnectTotal(), attempts);
    EXPECT_EQ(RequestsOf(14), 2u);
    EXPECT_EQ(app.restarts, 0);

    // Connected again, then the server goes for good: the last failed reconnect restarts once.
    ConnectLive();
    srv.reset();
    ASSERT_TRUE(FramesUntil([&] { return app.restarts > 0; }));
    FramesFor(200ms);
    EXPECT_EQ(app.restarts, 1);
    EXPECT_EQ(net->connection()->status(), NetConnection::Status::Failed);
}

// A restart that disconnects from inside the network-error event (as the root's does) is safe:
// the connection goes at the next frame.
TEST_F(NetManagerConnectionTest, ARestartThatDisconnectsFromTheErrorEventIsSafe) {
    app.onRestart = [this] { net->DisConnect(); };
    ConnectLive();
    srv.reset();
    ASSERT_TRUE(FramesUntil([&] { return app.restarts > 0; }));
    FramesFor(100ms);
    EXPECT_EQ(app.restarts, 1);
    EXPECT_EQ(net->connection(), nullptr);
}

// A frame header as old as the clock or older leaves it; a newer one moves it to its value.
TEST_F(NetManagerConnectionTest, OnlyANewerHeaderMovesTheClock) {
    ConnectLive();
    const int32_t now = 1900000000;
    GameTime::SetGameSystemTime(now);
    int seen = 0;
    BindInstead(std::make_unique<netdispatch::probe::MailSystemRecorder>(
        [&](int, std::string_view operation, const sproto::SprotoTypeBase&) { seen += operation == "SCMailNotify"; }));
    struct Case {
        int64_t header;
        int32_t after;
    };
    for (const Case& c :
         {Case{now, now}, Case{now - 5, now}, Case{0, now}, Case{now + 7, now + 7}, Case{now + 3, now + 7}}) {
        SprotoType::package h;
        h.type(109);
        h.timestamp(c.header);
        ASSERT_TRUE(srv->raw().Send(Sid(), h, nullptr));
        const int want = seen + 1;
        ASSERT_TRUE(FramesUntil([&] { return seen == want; }));
        EXPECT_EQ(GameTime::GameSystemTime(), c.after) << "header " << c.header;
    }
}

// An account made, logged in, bound and its password changed through the manager: the device's id,
// the token the server hands out, the password and the bound token never reach an engine-log or
// client-log line, in either direction; the account manager's handlers get the exact records.
TEST_F(NetManagerConnectionTest, TokensAndPasswordsReachTheHandlersButNoLogLine) {
    AddManagers();
    ConnectLive();
    std::unique_ptr<SprotoType::CreateAccount::response> made;
    std::vector<SprotoType::Login::response> logins;
    int binds = 0;
    struct Account : netdispatch::AccountSystemHandlers {
        std::unique_ptr<SprotoType::CreateAccount::response>* made;
        std::vector<SprotoType::Login::response>* logins;
        int* binds;
        void SCCreateAccount(const SprotoType::CreateAccount::response& reply) override {
            *made = std::make_unique<SprotoType::CreateAccount::response>(reply);
        }
        void OnLogin(const SprotoType::Login::response& reply) override { logins->push_back(reply); }
        void SCBind(const SprotoType::Bind::response&) override { ++*binds; }
    };
    auto account = std::make_unique<Account>();
    account->made = &made;
    account->logins = &logins;
    account->binds = &binds;
    BindInstead(std::move(account));

    base::LogCapture capture;
    base::SetLogEcho(false);
    SprotoType::CreateAccount::request ca;
    const std::string deviceId = "DEVICE-5e71aa";
    ca.device_id(deviceId);
    net->Send(ca);
    ASSERT_TRUE(FramesUntil([&] { return made != nullptr; }));
    const std::string token = made->check_string();
    ASSERT_EQ(token.size(), 16u);
    auto login = [&] {
        SprotoType::Login::request r;
        r.account_type(0);
        r.account_id(std::to_string(made->uid()));
        r.token(token);
        net->Send(r);
    };
    login();
    ASSERT_TRUE(FramesUntil([&] { return logins.size() == 1; }));
    EXPECT_EQ(logins[0].errcode(), 0);
    const std::string bindToken = "BINDTOKEN-93ab07";
    SprotoType::Bind::request bind;
    bind.account_type(2);
    bind.account_id("sdk-7");
    bind.token(bindToken);
    net->Send(bind);
    const std::string password = "PASSWORD-c4c4";
    SprotoType::ChangePassword::request change;
    change.password(password);
    net->Send(change);
    // The test server keeps only a digest of the password: a game server that sends it back is
    // played by a handler of the test's own.
    srv->Answer<SprotoType::Login>([&](const server::Request&, const SprotoType::Login::request&) {
        SprotoType::Login::response r;
        r.errcode(0);
        r.uid(made->uid());
        r.password(password);
        return r;
    });
    login();
    ASSERT_TRUE(FramesUntil([&] { return binds == 1 && logins.size() == 2; }));
    FramesFor(20ms);
    base::SetLogEcho(true);
    ASSERT_TRUE(logins[1].HasPassword());
    EXPECT_EQ(logins[1].password(), password) << "the handler gets the exact record";

    const auto lines = capture.Lines();
    bool sentLogin = false, receivedLogin = false;
    for (const auto& l : lines) {
        sentLogin |=
            l.text.starts_with("<color=green>Send : Login 2 ") && l.text.find("token:***;") != std::string::npos;
        receivedLogin |=
            l.text.starts_with("<color=green>Receive : Login 2 ") && l.text.find("password:***;") != std::string::npos;
        for (const std::string& secret : {token, bindToken, password, deviceId})
            EXPECT_EQ(l.text.find(secret), std::string::npos) << l.text;
    }
    EXPECT_TRUE(sentLogin);
    EXPECT_TRUE(receivedLogin);
    const auto sends = ClientLogStarting("[sendMsg]");
    int hidden = 0;
    for (const auto& l : sends) hidden += l.ends_with(" data:<hidden>");
    EXPECT_EQ(hidden, 5) << "the account's creation, two log-ins, the binding and the password change";
    std::lock_guard lock(logMutex);
    for (const auto& l : clientLog)
        for (const std::string& secret : {token, bindToken, password, deviceId})
            EXPECT_EQ(l.find(secret), std::string::npos) << l;
}

// Within one frame a received message is dispatched before the queue goes to the socket: a
// request its handler makes leaves in the same frame.
TEST_F(NetManagerConnectionTest, ARequestMadeByAHandlerLeavesInTheSameFrame) {
    ConnectLive();
    auto* account = root->AddComponent<AccountSystem>();
    bool handled = false;
    BindInstead(std::make_unique<netdispatch::probe::MailSystemRecorder>(
        [&](int, std::string_view, const sproto::SprotoTypeBase&) {
            handled = true;
            account->SyncTime();
        }));
    SprotoType::package h;
    h.type(109);
    ASSERT_TRUE(srv->raw().Send(Sid(), h, nullptr));
    NetConnection& conn = *net->connection();
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!handled && std::chrono::steady_clock::now() < end) {
        const uint64_t before = conn.sentTotal();
        conn.Update();
        if (handled) {
            EXPECT_GT(conn.sentTotal(), before) << "the handler's request waited for the next frame";
        }
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(handled);
    ASSERT_TRUE(FramesUntil([&] { return RequestsOf(14) == 1; }));
}

// The latency meter pings by itself and keeps the round trip; its pings keep bytes arriving, so
// a slow reply is never taken for a dead connection, while a withheld ping is.
TEST_F(NetManagerConnectionTest, TheLatencyMeterReportsALagAndItsWithheldPingMakesTheConnectionResume) {
    NetConnection::ClientSettings().livenessTimeout = 600ms;
    AddManagers();
    int onScPing = 0;
    ConnectLive();
    BindInstead(std::make_unique<netdispatch::probe::NoticeSystemRecorder>(
        [&](int, std::string_view operation, const sproto::SprotoTypeBase&) { onScPing += operation == "OnSCPing"; }));
    ASSERT_TRUE(NetConnection::MessageCheckingEnabled());
    auto* ping = static_cast<OmbrelPing*>(engine::ComponentRegistry::Add(*root, "OmbrelPing"));
    ASSERT_NE(ping, nullptr);
    ping->Interval = 50ms;
    ASSERT_TRUE(FramesUntil([&] { return ping->LagMs().has_value(); }));
    EXPECT_GE(*ping->LagMs(), 0);
    EXPECT_LT(*ping->LagMs(), 5000);
    EXPECT_GE(onScPing, 1) << "the notice manager's handler of the tag gets it too";

    // A slow reply on a connection the pings keep busy: nothing is dropped.
    srv->WithholdTag(200);
    net->SendToServer(nullptr, 200);
    FramesFor(1500ms);
    EXPECT_EQ(NetConnection::ReconnectTotal(), 0);
    srv->ReleaseTag(200);

    // The pings withheld: the connection is found silent and resumed.
    srv->WithholdTag(1000);
    ASSERT_TRUE(FramesUntil([&] { return NetConnection::ReconnectTotal() >= 1 && Live(); }));
    srv->ReleaseTag(1000);
    bool resumed = false;
    for (const auto& l : srv->raw().Lines()) resumed |= l.starts_with("RESUME ");
    EXPECT_TRUE(resumed);
    EXPECT_EQ(app.restarts, 0);
}

}  // namespace
