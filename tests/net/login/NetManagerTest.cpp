// The send road to the game server and the login manager's side of the data files.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ResManager.h"
#include "core/Setting.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "net/NetManager.h"
#include "net/login/LoginManager.h"
#include "protocol/battle/climbing_tower.h"
#include "protocol/battle/invasion.h"
#include "protocol/meta/profile.h"
#include "protocol/player/possessions.h"
#include "support/ClientParts.h"

namespace {

// Records what would go to the connection.
struct RecordingSink : NetSendSink {
    struct Sent {
        int32_t tag;
        std::string text;  // the record's text form; "" without a record
        // Empty without a record, so a header-only send can be told from a record by its bytes as
        // well as its text.
        std::vector<uint8_t> bytes;
    };
    std::vector<Sent> sent;
    bool waiting = false;
    void SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) override {
        // Text and bytes are taken during the call, so the recording does not depend on the
        // request outliving the send. A null request is a message of its tag alone and must not be
        // dereferenced.
        sent.push_back({tag, request ? request->ToString() : "", request ? request->encode() : std::vector<uint8_t>{}});
    }
    bool IsSendCacheEmpty() const override { return !waiting; }
};

class NetTest : public ::testing::Test {
protected:
    // The engine member is constructed before this body runs, so it already stands when the root
    // object is created.
    NetTest() : eng(std::make_shared<engine::ManualClock>()) { root = engine::GameObject::Create("GameApp"); }
    // Setting is static state that outlives a test, and the data list test changes what RepVersion
    // reads, so each test puts the defaults back.
    ~NetTest() override { Setting::ResetDefaults(); }
    engine::Engine eng;
    engine::GameObject* root = nullptr;
};

TEST_F(NetTest, WithoutASinkNothingIsSentAndWithOneEveryRequestReachesIt) {
    auto* net = root->AddComponent<NetManager>();
    EXPECT_EQ(NetManager::Instance, net);
    SprotoType::player::Item item;
    item.id(101);
    item.count(3);
    net->SendToServer(&item, 139);
    // The request sent without a sink is dropped, not queued: the sink attached below ends up with
    // two records, not three.
    EXPECT_TRUE(net->IsSendCacheEmpty());

    RecordingSink sink;
    net->SetSink(&sink);
    net->SendToServer(&item, 139);
    net->SendToServer(nullptr, 163);
    ASSERT_EQ(sink.sent.size(), 2u);
    EXPECT_EQ(sink.sent[0].tag, 139);
    EXPECT_EQ(sink.sent[0].bytes, item.encode());
    EXPECT_EQ(sink.sent[1].tag, 163);
    EXPECT_EQ(sink.sent[1].text, "");
    // With a sink attached, the answer about the send cache is the sink's own.
    sink.waiting = true;
    EXPECT_FALSE(net->IsSendCacheEmpty());
    // Detaching returns the manager to its first state: the third send goes nowhere and the sink's
    // count stays at 2.
    net->SetSink(nullptr);
    net->SendToServer(&item, 139);
    EXPECT_EQ(sink.sent.size(), 2u);
    engine::Object::DestroyImmediate(net);
    EXPECT_EQ(NetManager::Instance, nullptr);
}

// A request goes under its own message's tag; a message without request fields by its class alone.
TEST_F(NetTest, TypedSendingTakesTheTagFromTheRequest) {
    auto* net = root->AddComponent<NetManager>();
    RecordingSink sink;
    net->SetSink(&sink);
    net->Send(SprotoType::LoadPlayer::request({.uid = 42}));
    // Without a request object the tag comes from the template argument, and the sink gets a null
    // request, hence the empty text.
    net->Send<SprotoType::BuyClimbCount>();
    net->Send<SprotoType::InvadeReborn>();  // a response only: the header alone too
    ASSERT_EQ(sink.sent.size(), 3u);
    EXPECT_EQ(sink.sent[0].tag, 100);
    EXPECT_EQ(sink.sent[0].text, "{uid:42;}");
    EXPECT_EQ(sink.sent[1].tag, 1430);
    EXPECT_EQ(sink.sent[1].text, "");
    EXPECT_EQ(sink.sent[2].tag, 163);
    // The sink is a local and goes before the fixture's engine and objects, so the manager must
    // let go of it first.
    net->SetSink(nullptr);
}

TEST_F(NetTest, TheLoginManagerLendsItsDataListToTheResourceManagerWhileItLives) {
    testsupport::MakeManagers<LoginManager>(*root);
    auto* res = ResManager::Instance;
    auto* login = LoginManager::Instance;
    EXPECT_EQ(LoginManager::Instance, login);
    EXPECT_EQ(res->dataListSource(), login);
    EXPECT_EQ(Setting::RepVersion(), "0") << "no data list yet";
    // An entry in ResDic is not enough by itself: the file counts as read from the download only
    // once a DataList is present as well.
    login->ResDic["Config.bin"] = true;
    EXPECT_FALSE(res->IsReadFromDownload("Config.bin"));
    login->DataList = DataUpdateList{};
    login->DataList->rep_version = "12";
    EXPECT_EQ(Setting::RepVersion(), "12");
    EXPECT_TRUE(res->IsReadFromDownload("Config.bin"));
    // Destroying the login manager has to withdraw the lent data list, or the resource manager
    // would keep a pointer to a dead object. The version falls back to "0" and Config.bin no
    // longer counts as downloaded.
    engine::Object::DestroyImmediate(login);
    EXPECT_EQ(LoginManager::Instance, nullptr);
    EXPECT_EQ(res->dataListSource(), nullptr);
    EXPECT_EQ(Setting::RepVersion(), "0");
    EXPECT_FALSE(res->IsReadFromDownload("Config.bin"));
}

}  // namespace
