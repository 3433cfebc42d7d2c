#pragma once
// What the connection's tests share: a client connection pumped against the local game server
// over real TCP, the server's echo of the test messages, and the client-log lines.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/GameTime.h"
#include "core/Setting.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "net/NetConnection.h"
#include "net/connection/ClientLog.h"
#include "server/GameServer.h"
#include "tests/net/SprotoMessages.h"
#include "tests/net/schema/wire.h"
#include "tests/support/ConnectionPump.h"
#include "tests/support/RecordingRoot.h"

namespace nettest {

using testsupport::RecordingRoot;

using namespace std::chrono_literals;

// Short times so that the failure paths finish quickly.
inline netconn::ConnectionSettings FastSettings() { return testsupport::FastConnectionSettings(); }

// The server's side of the tests: answers every Echo with its number and pushes a Counted with
// the same number; numbers in `withheld` are not answered until Release.
struct EchoServer {
    explicit EchoServer(server::GameServer::Options options = {}) : server(std::move(options)) {
        server.SetHandler([this](server::GameServer& s, const server::GameServer::Received& r) { OnFrame(s, r); });
    }
    void OnFrame(server::GameServer& s, const server::GameServer::Received& r) {
        if (r.frame.header.type() != SprotoType::Echo::Tag) return;
        const auto req = r.frame.DecodeBody<SprotoType::Echo::request>();
        {
            std::lock_guard lock(mutex);
            if (withheld.contains(req.n())) {
                held.push_back({r.sid, r.frame.header.session(), req.n()});
                return;
            }
        }
        Answer(s, r.sid, r.frame.header.session(), req.n());
    }
    static void Answer(server::GameServer& s, const std::string& sid, int64_t session, int64_t n) {
        SprotoType::package h;
        h.type(SprotoType::Echo::Tag);
        h.session(session);
        h.timestamp(1700000000);
        SprotoType::Echo::response resp;
        resp.n(n);
        s.Send(sid, h, &resp);
        Push(s, sid, n);
    }
    static void Push(server::GameServer& s, const std::string& sid, int64_t n) {
        SprotoType::package p;
        p.type(SprotoType::Counted::Tag);
        p.timestamp(1700000000);
        SprotoType::Counted::request push;
        push.n(n);
        s.Send(sid, p, &push);
    }
    void Withhold(int64_t n) {
        std::lock_guard lock(mutex);
        withheld.insert(n);
    }
    void Release() {
        std::vector<Held> h;
        {
            std::lock_guard lock(mutex);
            h.swap(held);
            withheld.clear();
        }
        for (const auto& x : h) Answer(server, x.sid, x.session, x.n);
    }
    size_t HeldCount() {
        std::lock_guard lock(mutex);
        return held.size();
    }
    // The Echo numbers the server received, in order.
    std::vector<int64_t> EchoNumbers() const {
        std::vector<int64_t> out;
        for (const auto& r : server.ReceivedFrames())
            if (r.frame.header.type() == SprotoType::Echo::Tag)
                out.push_back(r.frame.DecodeBody<SprotoType::Echo::request>().n());
        return out;
    }

    struct Held {
        std::string sid;
        int64_t session;
        int64_t n;
    };
    std::mutex mutex;
    std::set<int64_t> withheld;
    std::vector<Held> held;
    // Last, so that its thread stops before the rest goes.
    server::GameServer server;
};

// A client connection over the test messages (or another table), recording what it got.
struct Client {
    explicit Client(std::span<const sproto::MessageInfo> table = tests::net::MessageTable()) : conn(table) {
        conn.RegisterHandler(SprotoType::Echo::Tag, [this](const netconn::Incoming& in) {
            ASSERT_TRUE(in.isResponse);
            responses.push_back(static_cast<const SprotoType::Echo::response&>(*in.record).n());
        });
        conn.RegisterHandler(SprotoType::Counted::Tag, [this](const netconn::Incoming& in) {
            ASSERT_FALSE(in.isResponse);
            pushes.push_back(static_cast<const SprotoType::Counted::request&>(*in.record).n());
        });
        errorToken = conn.OnNetworkError.Add([this] { ++errors; });
    }
    void Echo(int64_t n, size_t pad = 24) {
        SprotoType::Echo::request r;
        r.n(n);
        r.pad(std::string(pad, 'p'));
        conn.SendToServer(&r, SprotoType::Echo::Tag);
    }
    // Runs the client's per-frame update until `done` or the time is up.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
        return testsupport::PumpConnectionUntil(conn, done, limit);
    }
    void PumpFor(std::chrono::milliseconds d) {
        PumpUntil([] { return false; }, d);
    }
    bool Live() const { return conn.status() == NetConnection::Status::Live; }

    NetConnection conn;
    std::vector<int64_t> responses;
    std::vector<int64_t> pushes;
    int errors = 0;
    base::EventToken errorToken = 0;
};

class NetFixture : public ::testing::Test {
protected:
    NetFixture() : eng(std::make_shared<engine::ManualClock>()) {
        NetConnection::ClientSettings() = FastSettings();
        NetConnection::ResetReconnectStatistics();
        NetConnection::EnableMessageChecking(false);
        GameTime::SetGameSystemTime(1700000000);
    }
    ~NetFixture() override {
        NetConnection::EnableMessageChecking(false);
        NetConnection::ResetReconnectStatistics();
        Setting::ResetDefaults();
    }
    // The client log of a connection given it (from any thread): into clientLog.
    netconn::ClientLogSink ClientLogSink() {
        return [this](std::string_view line) {
            std::lock_guard lock(logMutex);
            clientLog.emplace_back(line);
        };
    }
    std::vector<std::string> ClientLogStarting(std::string_view prefix) {
        std::lock_guard lock(logMutex);
        std::vector<std::string> out;
        for (const auto& l : clientLog)
            if (l.starts_with(prefix)) out.push_back(l);
        return out;
    }

    engine::Engine eng;
    std::mutex logMutex;
    std::vector<std::string> clientLog;
};

inline std::vector<int64_t> Range(int64_t from, int64_t to) {
    std::vector<int64_t> v;
    for (int64_t i = from; i < to; ++i) v.push_back(i);
    return v;
}

}  // namespace nettest
