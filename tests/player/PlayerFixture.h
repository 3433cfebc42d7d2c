#pragma once
// The player manager among the managers it reaches, on the panel test kit (panel manager, network
// manager with a recording sink, texts): the sample configuration script in real Lua, a small
// configuration built in code, and one ordered trace of what the stand-ins were asked (their
// SdkTrace lines, the requests sent and the test's own event handlers).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/ChestHelper.h"
#include "commerce/SignSystem.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "core/GameTime.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "net/login/AccountSystem.h"
#include "player/CardSetSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/TechSystem.h"
#include "protocol/meta/profile.h"
#include "protocol/player/possessions.h"
#include "pvp/NoticeSystem.h"
#include "pvp/PvpSystem.h"
#include "services/AppsFlyerHandle.h"
#include "services/ChannelSdks.h"
#include "services/FBManager.h"
#include "services/GCManager.h"
#include "services/GPManager.h"
#include "services/PlatformServiceManager.h"
#include "services/SdkEventHandles.h"
#include "services/log/AliyunOssController.h"
#include "support/ClientParts.h"
#include "support/PassPoints.h"
#include "support/TaskPoints.h"
#include "support/ui/PanelKit.h"
#include "support/ui/TipsLine.h"
#include "tests/config/ConfigFixture.h"

namespace playertest {

// The root is CLIENT_SOURCE_DIR, or the working directory when that is not set:
// "data/sample/ClientConfig.lua" then becomes "./data/sample/ClientConfig.lua".
inline std::string SourcePath(const std::string& relative) {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + relative;
}

// A file that can't be opened fails the test but doesn't stop it, and the caller gets an empty
// string. Binary mode keeps the bytes as they are on disk, line ends included.
inline std::string ReadSource(const std::string& relative) {
    std::ifstream in(SourcePath(relative), std::ios::binary);
    EXPECT_TRUE(in) << relative;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Item ids of the fixture's tables.
inline constexpr int32_t kCrystal = 1;
// Monthly card goods and their rule rows.
inline constexpr int32_t kCardGoods = 2030;

// The network sink of the trace: every request as "send <tag>".
class TraceSink : public NetSendSink {
public:
    // The trace gets the tag alone, to be compared in order with other calls, while the body goes
    // to `sent`. A null request is allowed and is kept as empty text.
    void SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) override {
        SdkTrace::Add("send " + std::to_string(tag));
        sent.push_back({tag, request ? request->ToString() : std::string()});
    }
    bool IsSendCacheEmpty() const override { return true; }
    // The text is made at the moment of sending, so a later change to the request object doesn't
    // show in it.
    struct Sent {
        int32_t tag;
        std::string text;
    };
    std::vector<Sent> sent;
};

class PlayerFixture : public ::testing::Test {
protected:
    PlayerFixture() {
        base::SetLogEcho(false);
        GameTime::SetGameSystemTime(1714571107);  // 2024-05-01 13:45:07 UTC
        ResManager::Config = tabletest::Prepared([](table::ConfigTables& t) {
            testsupport::AddBattlePassRows(t);
            testsupport::AddTaskRows(t);
            auto& common = t.Common.emplace_back();
            common.DungenMaxCount = 3;
            common.ClimbingTowerMaxCount = 5;
            common.PvpChestBaseCount = 3;
            // Limits of 10 and 100 medals leave the 30 medals of Record between the two, so a test
            // can cross either one.
            for (auto [id, level, medals] : {std::tuple{1, 1, 10}, {2, 2, 100}}) {
                auto& arena = t.Arena.emplace_back();
                arena.id = id;
                arena.Level = level;
                arena.LimitMedalNumber = medals;
            }
            for (int32_t id : {1, 5, 9, 14001, 15001}) {
                auto& item = t.Item.emplace_back();
                item.id = id;
                item.StackCount = 9999999;  // gem stones are held at it
            }
            auto& server = t.Servers.emplace_back();
            server.id = 7;
            server.Name = "Harbour";
        });
        // The kit is given this panel's builder before LoadPanels is called. The builder sets the
        // controller's fields by hand, so a field the controller newly reads has to be set here
        // too.
        kit.Register(UIPanel::WinOops, PanelRootKind::Sorted, [](engine::UINode& root) {
            auto* c = root.Add<WinOopsController>();
            c->m_text_content = root.Text("Content").Get<engine::Text>();
            c->m_button_ok = root.Button("ButtonOK", "", "OK").Size(200, 80).Pos(0, -200).Get<engine::Button>();
        });
        kit.LoadPanels();
        MakeTips();
        // The manager is given the address of a member of this fixture, so the destructor has to
        // take it away again.
        NetManager::Instance->SetSink(&sink);

        engine::GameObject* root = kit.root();
        lua = root->AddComponent<LuaManager>();
        // EXPECT, since googletest's fatal ASSERT macros can't be used in a constructor: a failed
        // script is reported and the set-up goes on.
        EXPECT_TRUE(lua->RunConfigScript(ReadSource("data/sample/ClientConfig.lua")));
        testsupport::MakeManagers<AccountSystem, CardSetSystem, DailyInstanceZoneSystem, SignSystem, TechSystem,
                                  TaskSystem, PvpSystem, MuseumSystem, NoticeSystem, BattlePassSystem, FBManager,
                                  GPManager, GCManager, PlatformServiceManager>(*root);
        // Taken once the managers stand. A manager replaced during a test would not be seen
        // through these pointers.
        account = AccountSystem::Instance;
        players = PlayerSystem::Instance;
        pve = PveSystem::Instance;
        pvp = PvpSystem::Instance;
        items = ItemSystem::Instance;
        museum = MuseumSystem::Instance;
        root->AddComponent<AppsFlyerHandle>();
        oss = root->AddComponent<AliyunOssController>();
        tavro = root->AddComponent<TavroEventHandle>();
    }
    ~PlayerFixture() override {
        // The destructor's body runs before the members are destroyed, so the sink is detached
        // while it still exists.
        NetManager::Instance->SetSink(nullptr);
        ResManager::Config = nullptr;
        // The constructor doesn't set the channel, so without this a test that switches it would
        // hand its choice to the next one.
        Setting::ChannelType = ChannelType::Tavro_Android;
        GameTime::Reset();
        base::SetLogEcho(true);
    }

    void MakeTips() { tipsController = testsupport::MakeTipsBar(kit); }
    std::vector<std::string> RedTips() const { return testsupport::RedTipsOf(*tipsController); }

    // A returning player: uid 4242 named "Ann", 30 medals, rename count `renames`, 500 crystals,
    // a museum of level 3, created at 1700000000.
    static std::shared_ptr<SprotoType::player::Player> Record(int64_t renames = 1) {
        auto player = std::make_shared<SprotoType::player::Player>();
        player->uid(4242);
        player->create_ts(1700000000);
        SprotoType::player::Basic& basic = player->mutable_basic();
        basic.name("Ann");
        basic.medal(30);
        auto crystal = std::make_shared<SprotoType::player::Item>();
        crystal->id(kCrystal);
        crystal->count(500);
        // The map key repeats the id inside the item; a test that adds items should keep the two
        // equal.
        basic.mutable_items()[kCrystal] = crystal;
        SprotoType::player::Personal& personal = player->mutable_personal();
        personal.rename_count(renames);
        personal.mutable_museum().level(3);
        personal.buy_dungen_count(2);
        return player;
    }
    // Loads the record as the reply of 100 would.
    void Load(const std::shared_ptr<SprotoType::player::Player>& player, bool newborn = false) {
        // The reply goes straight to the handler, so this helper itself puts no request in the
        // trace.
        SprotoType::LoadPlayer::response reply;
        reply.player(player);
        reply.newborn(newborn);
        players->OnLoadPlayer(reply);
    }
    // The trace without the requests of the tags given.
    std::vector<std::string> Trace(const std::vector<int32_t>& ignoredTags = {}) const {
        std::vector<std::string> out;
        for (const std::string& line : trace.Lines()) {
            bool ignored = false;
            // Whole lines are compared: ignoring tag 10 drops "send 10" and leaves "send 100". The
            // other lines keep their order and repeats.
            for (int32_t tag : ignoredTags) ignored |= line == "send " + std::to_string(tag);
            if (!ignored) out.push_back(line);
        }
        return out;
    }

    // Made first: it records every stand-in's call of the fixture's life.
    SdkTrace trace;
    // Members are destroyed in reverse order: the sink first, then the kit, and the trace last, so
    // calls made while the kit is torn down still have a trace to land in.
    testsupport::PanelKit kit;
    TraceSink sink;
    // Borrowed pointers, set in the constructor and not deleted by the fixture.
    TipsController* tipsController = nullptr;
    LuaManager* lua = nullptr;
    AccountSystem* account = nullptr;
    PlayerSystem* players = nullptr;
    PveSystem* pve = nullptr;
    PvpSystem* pvp = nullptr;
    ItemSystem* items = nullptr;
    MuseumSystem* museum = nullptr;
    AliyunOssController* oss = nullptr;
    TavroEventHandle* tavro = nullptr;
};

}  // namespace playertest
