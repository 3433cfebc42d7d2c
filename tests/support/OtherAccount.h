#pragma once
// Another player of the local test game server: an account made, logged in and loaded over a
// connection of its own, whose requests a test sends and whose answers it reads. Header only: the
// tests that include it link the network library and the test server themselves.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "net/NetConnection.h"
#include "protocol/meta/account.h"
#include "protocol/meta/profile.h"
#include "server/TestGameServer.h"
#include "support/ConnectionPump.h"

namespace testsupport {

struct OtherAccount {
    explicit OtherAccount(const server::TestGameServer& srv, std::vector<int> tags = {}) {
        tags.insert(tags.end(), {2, 3, 100});
        for (int tag : tags)
            conn.RegisterHandler(tag, [this, tag](const netconn::Incoming& in) {
                if (in.record) got[tag].push_back(in.record->encode());
            });
        conn.Start("127.0.0.1", srv.port());
        EXPECT_TRUE(Pump([&] { return conn.status() == NetConnection::Status::Live; }));
        auto made = Call<SprotoType::CreateAccount::response>(3, SprotoType::CreateAccount::request());
        uid = made.uid();
        SprotoType::Login::request login;
        login.account_type(0);
        login.account_id(std::to_string(uid));
        login.token(made.check_string());
        EXPECT_EQ(Call<SprotoType::Login::response>(2, login).errcode(), 0);
        Call<SprotoType::LoadPlayer::response>(100, SprotoType::LoadPlayer::request());
    }
    ~OtherAccount() { conn.Close(); }
    OtherAccount(const OtherAccount&) = delete;
    OtherAccount& operator=(const OtherAccount&) = delete;

    bool Pump(const std::function<bool()>& done) {
        return PumpConnectionUntil(conn, done, std::chrono::milliseconds(5000));
    }
    // Sends the request and waits for the answer of its tag (registered at construction).
    template <class R>
    R Call(int tag, const sproto::SprotoTypeBase& request) {
        const size_t before = got[tag].size();
        conn.SendToServer(&request, tag);
        EXPECT_TRUE(Pump([&] { return got[tag].size() > before; })) << "no answer to tag " << tag;
        return got[tag].size() > before ? R(got[tag].back()) : R();
    }

    NetConnection conn;
    std::map<int, std::vector<std::vector<uint8_t>>> got;
    int64_t uid = 0;
};

}  // namespace testsupport
