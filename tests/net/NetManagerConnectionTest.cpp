// The network manager over the local test server (real TCP on 127.0.0.1): the tag table reaching
// the managers' operations, the send cache, disconnecting, the restart on a lost connection, the
// game clock, the latency meter and the account manager's clock sync.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/ClientApp.h"
#include "base/Log.h"
#include "core/GameApp.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "net/AccountSystem.h"
#include "net/MsgHandlerTable.h"
#include "net/NetManager.h"
#include "net/OmbrelPing.h"
#include "protocol/SprotoMessages.h"
#include "pvp/PvpSystem.h"
#include "protocol/meta/account.h"
#include "server/TestGameServer.h"
#include "tests/net/NetTestSupport.h"

namespace {

using namespace nettest;

const sproto::MessageInfo* Info(int tag) { return sproto::FindMessage(protocol::MessageTable(), tag); }

// The packed form of a record with every field absent.
constexpr uint8_t kEmptyRecord[2] = {0, 0};
std::unique_ptr<sproto::SprotoTypeBase> EmptyRecord(const sproto::MessagePart& part) {
    return part.make(std::span<const uint8_t>(kEmptyRecord));
}

std::string TypeName(const sproto::SprotoTypeBase* record) {
    if (!record) return "";
    const sproto::SprotoTypeBase& r = *record;
    return typeid(r).name();
}

class NetManagerConnectionTest : public NetFixture {
protected:
    NetManagerConnectionTest() {
        // Every manager by type name, as the client registers them.
        clientapp::RegisterComponents();
        NetManager::ReloadLevelHook = [this] { ++reloads; };
        OmbrelPing::Interval = 50ms;
        server::TestGameServer::Options o;
        o.game.settings = FastSettings();
        srv = std::make_unique<server::TestGameServer>(std::move(o));
        EXPECT_TRUE(srv->Start()) << srv->error();
        root = engine::GameObject::Create("GameApp");
        net = root->AddComponent<NetManager>();
    }
    ~NetManagerConnectionTest() override {
        engine::Object::DestroyImmediate(root);
        NetManager::ReloadLevelHook = {};
        GameApp::Hooks() = {};
        OmbrelPing::Interval = std::chrono::milliseconds(5000);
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
        for (const auto& row : MsgHandlerTable())
            if (done.insert(row.manager).second) {
                ASSERT_NE(engine::ComponentRegistry::Add(*root, row.manager), nullptr) << row.manager;
            }
    }

    std::unique_ptr<server::TestGameServer> srv;
    engine::GameObject* root = nullptr;
    NetManager* net = nullptr;
    int reloads = 0;
};

// What the table says, checked against the protocol and the managers.
TEST_F(NetManagerConnectionTest, EveryRowNamesAKnownMessageOnceAndTheManagersBindEveryOperation) {
    const auto rows = MsgHandlerTable();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].tag, 1550);
    EXPECT_EQ(rows[0].manager, "AppsFlyerHandle");
    EXPECT_EQ(rows[0].operation, "SC_GetDeviceAfDic");
    std::set<int32_t> tags;
    for (const auto& row : rows) {
        EXPECT_TRUE(tags.insert(row.tag).second) << "tag twice: " << row.tag;
    }
    AddManagers();
    for (const auto& row : rows) EXPECT_TRUE(net->HasOperation(row.manager, row.operation)) << row.manager << "." << row.operation;
    // A manager that goes unbinds its operations; the next one of its name binds them again.
    auto* pvp = PvpSystem::Instance;
    ASSERT_NE(pvp, nullptr);
    engine::Object::DestroyImmediate(pvp);
    EXPECT_EQ(PvpSystem::Instance, nullptr);
    EXPECT_FALSE(net->HasOperation("PvpSystem", "SCPvpMatch"));
    EXPECT_TRUE(net->HasOperation("MailSystem", "SCLoadMail"));
    root->AddComponent<PvpSystem>();
    EXPECT_TRUE(net->HasOperation("PvpSystem", "SCPvpMatch"));
}

// Each listed tag, as a response (its request sent through the manager) or as a push, reaches
// exactly its row's operation with its decoded record; the tags listed without a handler reach
// nothing and log nothing; an unknown tag and a throwing operation are each logged once and the
// next frame is dispatched.
TEST_F(NetManagerConnectionTest, TheDispatchTableTakesEachTagToItsNamedOperation) {
    AddManagers();
    ConnectLive();
    struct Got {
        std::string operation;
        int tag;
        bool response;
        std::string type;
        std::string text;
        bool operator==(const Got&) const = default;
    };
    std::vector<Got> got;
    for (const auto& row : MsgHandlerTable()) {
        const std::string op = std::string(row.manager) + "." + std::string(row.operation);
        net->SetOperation(row.manager, row.operation, [&got, op](const netconn::Incoming& in) {
            got.push_back({op, in.message->tag, in.isResponse, TypeName(in.record.get()),
                           in.record ? in.record->ToString() : ""});
        });
    }
    const std::vector<int> unhandled = {102, 103, 104, 105, 110, 111, 112, 113, 114, 151, 154, 159, 161, 164, 175,
                                        180, 183, 185, 300, 1505, 1414, 1415, 1429, 1430, 122, 142};
    std::vector<int> museum;  // the other museum messages have no handler either
    for (const auto& m : protocol::MessageTable())
        if (m.name.find("Museum") != std::string_view::npos && m.tag != 1409) museum.push_back(m.tag);
    EXPECT_FALSE(museum.empty());

    base::LogCapture capture;
    base::SetLogEcho(false);
    // Responses carry a record made by the test server; pushes the request record of the tag.
    auto roundTrip = [&](int tag) {
        const sproto::MessageInfo* info = Info(tag);
        if (!info) return;
        if (info->response.exists) {
            srv->SetTagHandler(tag, [info](const server::TestGameServer::Request&, const sproto::SprotoTypeBase*) {
                return EmptyRecord(info->response);
            });
            net->SendToServer(nullptr, tag);
        } else {
            const auto record = EmptyRecord(info->request);
            ASSERT_TRUE(srv->Push(Sid(), tag, record.get()));
        }
    };
    std::vector<Got> expected;
    for (const auto& row : MsgHandlerTable()) {
        const sproto::MessageInfo* info = Info(row.tag);
        if (!info) continue;  // a message whose schema has not landed: its frames are dropped as unknown
        const bool response = info->response.exists;
        const sproto::MessagePart& part = response ? info->response : info->request;
        std::string type, text;
        if (part.hasFields) {
            const auto r = EmptyRecord(part);
            type = TypeName(r.get());
            text = r->ToString();
        }
        expected.push_back({std::string(row.manager) + "." + std::string(row.operation), row.tag, response, type, text});
        roundTrip(row.tag);
    }
    for (int tag : unhandled) roundTrip(tag);
    for (int tag : museum) roundTrip(tag);
    ASSERT_TRUE(FramesUntil([&] { return got.size() >= expected.size() && net->connection()->OutstandingRequests() == 0; }));
    FramesFor(50ms);
    EXPECT_EQ(got.size(), expected.size());
    // Responses and pushes can cross; each row's arrival is checked by its tag.
    std::map<int, Got> byTag;
    for (const auto& g : got) EXPECT_TRUE(byTag.emplace(g.tag, g).second) << "twice: " << g.tag;
    for (const auto& e : expected) {
        ASSERT_TRUE(byTag.contains(e.tag)) << e.operation;
        const Got& g = byTag.at(e.tag);
        EXPECT_EQ(g.operation, e.operation) << e.tag;
        EXPECT_EQ(g.response, e.response) << e.tag;
        EXPECT_EQ(g.type, e.type) << e.tag;
        EXPECT_EQ(g.text, e.text) << e.tag;
    }
    for (const auto& l : capture.Lines()) EXPECT_NE(l.level, base::LogLevel::Error) << l.text;

    // An unknown tag, then a push whose operation throws, then one that does not.
    capture.Clear();
    got.clear();
    net->SetOperation("MailSystem", "SCMailNotify", [](const netconn::Incoming&) { throw std::runtime_error("mailbox broke"); });
    SprotoType::package unknown;
    unknown.type(9999);
    ASSERT_TRUE(srv->raw().Send(Sid(), unknown, nullptr));
    roundTrip(109);
    roundTrip(500);
    ASSERT_TRUE(FramesUntil([&] { return !got.empty(); }));
    FramesFor(30ms);
    base::SetLogEcho(true);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].operation, "NoticeSystem.OnSCNoticeInfo");
    std::vector<std::string> errors;
    for (const auto& l : capture.Lines())
        if (l.level == base::LogLevel::Error) errors.push_back(l.text);
    ASSERT_EQ(errors.size(), 2u) << testing::PrintToString(errors);
    EXPECT_EQ(errors[0], "Error when parse data or handle message: unknown message 9999 push");
    EXPECT_EQ(errors[1], "Error when parse data or handle message: (109, MailNotify) mailbox broke");
    EXPECT_TRUE(Live());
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
    EXPECT_EQ(reloads, 0);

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
    EXPECT_EQ(reloads, 0);

    // Connected again, then the server goes for good: the last failed reconnect restarts once.
    ConnectLive();
    srv.reset();
    ASSERT_TRUE(FramesUntil([&] { return reloads > 0; }));
    FramesFor(200ms);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(net->connection()->status(), NetConnection::Status::Failed);
}

// A restart that disconnects from inside the network-error event (as the root's does) is safe:
// the connection goes at the next frame.
TEST_F(NetManagerConnectionTest, ARestartThatDisconnectsFromTheErrorEventIsSafe) {
    NetManager::ReloadLevelHook = [this] {
        ++reloads;
        net->DisConnect();
    };
    ConnectLive();
    srv.reset();
    ASSERT_TRUE(FramesUntil([&] { return reloads > 0; }));
    FramesFor(100ms);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(net->connection(), nullptr);
}

// A frame header as old as the clock or older leaves it; a newer one moves it to its value.
TEST_F(NetManagerConnectionTest, OnlyANewerHeaderMovesTheClock) {
    ConnectLive();
    const int32_t now = 1900000000;
    GameTime::SetGameSystemTime(now);
    int seen = 0;
    net->SetOperation("MailSystem", "SCMailNotify", [&](const netconn::Incoming&) { ++seen; });
    struct Case {
        int64_t header;
        int32_t after;
    };
    for (const Case& c : {Case{now, now}, Case{now - 5, now}, Case{0, now}, Case{now + 7, now + 7}, Case{now + 3, now + 7}}) {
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
// client-log line, in either direction; the managers' operations get the exact records.
TEST_F(NetManagerConnectionTest, TokensAndPasswordsReachTheOperationsButNoLogLine) {
    AddManagers();
    ConnectLive();
    std::unique_ptr<SprotoType::CreateAccount::response> made;
    std::vector<SprotoType::Login::response> logins;
    int binds = 0;
    net->SetOperation("AccountSystem", "SCCreateAccount", [&](const netconn::Incoming& in) {
        made = std::make_unique<SprotoType::CreateAccount::response>(static_cast<const SprotoType::CreateAccount::response&>(*in.record));
    });
    net->SetOperation("AccountSystem", "OnLogin", [&](const netconn::Incoming& in) {
        logins.push_back(static_cast<const SprotoType::Login::response&>(*in.record));
    });
    net->SetOperation("AccountSystem", "SCBind", [&](const netconn::Incoming&) { ++binds; });

    base::LogCapture capture;
    base::SetLogEcho(false);
    SprotoType::CreateAccount::request ca;
    const std::string deviceId = "DEVICE-5e71aa";
    ca.device_id(deviceId);
    net->SendToServer(&ca, SprotoType::CreateAccount::Tag);
    ASSERT_TRUE(FramesUntil([&] { return made != nullptr; }));
    const std::string token = made->check_string();
    ASSERT_EQ(token.size(), 16u);
    auto login = [&] {
        SprotoType::Login::request r;
        r.account_type(0);
        r.account_id(std::to_string(made->uid()));
        r.token(token);
        net->SendToServer(&r, SprotoType::Login::Tag);
    };
    login();
    ASSERT_TRUE(FramesUntil([&] { return logins.size() == 1; }));
    EXPECT_EQ(logins[0].errcode(), 0);
    const std::string bindToken = "BINDTOKEN-93ab07";
    SprotoType::Bind::request bind;
    bind.account_type(2);
    bind.account_id("sdk-7");
    bind.token(bindToken);
    net->SendToServer(&bind, SprotoType::Bind::Tag);
    const std::string password = "PASSWORD-c4c4";
    SprotoType::ChangePassword::request change;
    change.password(password);
    net->SendToServer(&change, SprotoType::ChangePassword::Tag);
    // The test server keeps only a digest of the password: a game server that sends it back is
    // played by a handler of the test's own.
    srv->SetTagHandler(SprotoType::Login::Tag, [&](const server::TestGameServer::Request&, const sproto::SprotoTypeBase*) {
        auto r = std::make_unique<SprotoType::Login::response>();
        r->errcode(0);
        r->uid(made->uid());
        r->password(password);
        return r;
    });
    login();
    ASSERT_TRUE(FramesUntil([&] { return binds == 1 && logins.size() == 2; }));
    FramesFor(20ms);
    base::SetLogEcho(true);
    ASSERT_TRUE(logins[1].HasPassword());
    EXPECT_EQ(logins[1].password(), password) << "the operation gets the exact record";

    const auto lines = capture.Lines();
    bool sentLogin = false, receivedLogin = false;
    for (const auto& l : lines) {
        sentLogin |= l.text.starts_with("<color=green>Send : Login 2 ") && l.text.find("token:***;") != std::string::npos;
        receivedLogin |= l.text.starts_with("<color=green>Receive : Login 2 ") && l.text.find("password:***;") != std::string::npos;
        for (const std::string& secret : {token, bindToken, password, deviceId}) EXPECT_EQ(l.text.find(secret), std::string::npos) << l.text;
    }
    EXPECT_TRUE(sentLogin);
    EXPECT_TRUE(receivedLogin);
    const auto sends = ClientLogStarting("[sendMsg]");
    int hidden = 0;
    for (const auto& l : sends) hidden += l.ends_with(" data:<hidden>");
    EXPECT_EQ(hidden, 5) << "the account's creation, two log-ins, the binding and the password change";
    std::lock_guard lock(logMutex);
    for (const auto& l : clientLog)
        for (const std::string& secret : {token, bindToken, password, deviceId}) EXPECT_EQ(l.find(secret), std::string::npos) << l;
}

// Within one frame a received message is dispatched before the queue goes to the socket: a
// request its handler makes leaves in the same frame.
TEST_F(NetManagerConnectionTest, ARequestMadeByAHandlerLeavesInTheSameFrame) {
    ConnectLive();
    auto* account = root->AddComponent<AccountSystem>();
    bool handled = false;
    net->SetOperation("MailSystem", "SCMailNotify", [&](const netconn::Incoming&) {
        handled = true;
        account->SyncTime();
    });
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
    NetConnection::Settings.livenessTimeout = 600ms;
    AddManagers();
    int onScPing = 0;
    ConnectLive();
    net->SetOperation("NoticeSystem", "OnSCPing", [&](const netconn::Incoming&) { ++onScPing; });
    ASSERT_TRUE(NetConnection::MessageCheckingEnabled());
    auto* ping = static_cast<OmbrelPing*>(engine::ComponentRegistry::Add(*root, "OmbrelPing"));
    ASSERT_NE(ping, nullptr);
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
    EXPECT_EQ(reloads, 0);
}

}  // namespace
