// The replies and pushes of the managers that no other target reaches, as the network hands them
// over: the first byte picks a row of the dispatch manifest among those of the PvP, notice,
// daily-zone, sign-in, payment, battle, account, log-in, museum, console and friend managers (in
// that order, each in the manifest's order), the rest is its body. Whatever decodes goes through
// the row's generated thunk to its manager, on a loaded player with every manager beside it
// present, twice (the second on what the first left), then a frame runs; nothing may crash (a
// handler's exception is caught as the connection's guard catches it). The
// saves go to a temporary persistent folder, removed with the run.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/PaymentSystem.h"
#include "commerce/SignSystem.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "devtools/console/GMSystem.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "net/dispatch/DispatchTable.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoginManager.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "player/TechSystem.h"
#include "player/TowerSystem.h"
#include "player/WorkerSysten.h"
#include "protocol/SprotoMessages.h"
#include "protocol/meta/profile.h"
#include "protocol/player/player.h"
#include "pvp/FriendSystem.h"
#include "pvp/MailSystem.h"
#include "pvp/NoticeSystem.h"
#include "pvp/PvpSystem.h"
#include "tests/fuzz/ManagerInputs.h"
#include "tests/support/ClientParts.h"
#include "tools/tablewriter/ConfigFile.h"

namespace {

struct World {
    World() {
        base::SetLogEcho(false);
        table::ConfigTables t;
        table::CommonDefine& common = t.Common.emplace_back();
        common.DungenMaxCount = 3;
        common.ClimbingTowerMaxCount = 5;
        common.PvpChestBaseCount = 3;
        t.Hero.emplace_back().id = 1001;
        t.Hero.back().LevelMax = 5;
        for (int32_t id : {1, 5, 9, 502}) {
            table::ItemDefine& item = t.Item.emplace_back();
            item.id = id;
            item.StackCount = 99999;
        }
        auto loaded = table::ConfigFromBin(table::WriteConfigBin(t));
        if (!loaded) __builtin_trap();  // the fixture's own tables must load
        ResManager::Config = std::shared_ptr<const table::Config>(std::move(loaded).Value());
        root = engine::GameObject::Create("GameApp");
        testsupport::MakeManagers<SaveManager, LuaManager, HeroSystem, PvpSystem, NoticeSystem, DailyInstanceZoneSystem,
                                  SignSystem, PaymentSystem, BattleSystem, AccountSystem, LoginManager, MuseumSystem,
                                  GMSystem, FriendSystem, MailSystem, BattlePassSystem, CardSetSystem, RuneSystem,
                                  TechSystem, TowerSystem, WorkerSysten, TaskSystem>(*root);
        LuaManager::Instance->RunConfigScript("return { total_refresh_count = 5 }");
        players = PlayerSystem::Instance;
        Add(PvpSystem::Instance, netdispatch::PvpSystemHandlers::kManagerId);
        Add(NoticeSystem::Instance, netdispatch::NoticeSystemHandlers::kManagerId);
        Add(DailyInstanceZoneSystem::Instance, netdispatch::DailyInstanceZoneSystemHandlers::kManagerId);
        Add(SignSystem::Instance, netdispatch::SignSystemHandlers::kManagerId);
        Add(PaymentSystem::Instance, netdispatch::PaymentSystemHandlers::kManagerId);
        Add(BattleSystem::Instance, netdispatch::BattleSystemHandlers::kManagerId);
        Add(AccountSystem::Instance, netdispatch::AccountSystemHandlers::kManagerId);
        Add(LoginManager::Instance, netdispatch::LoginManagerHandlers::kManagerId);
        Add(MuseumSystem::Instance, netdispatch::MuseumSystemHandlers::kManagerId);
        Add(GMSystem::Instance, netdispatch::GMSystemHandlers::kManagerId);
        Add(FriendSystem::Instance, netdispatch::FriendSystemHandlers::kManagerId);
    }
    void Add(netdispatch::ManagerHandlers* handlers, int managerId) {
        for (const netdispatch::DispatchRow& row : netdispatch::DispatchTable())
            if (row.managerId == managerId) rows.push_back({&row, handlers});
    }
    // A small returning player, loaded as the reply of 100 would load it.
    void LoadFixture() {
        auto player = std::make_shared<SprotoType::player::Player>();
        player->uid(7);
        SprotoType::player::Basic& basic = player->mutable_basic();
        basic.name("Fuzz");
        basic.medal(20);
        auto crystal = std::make_shared<SprotoType::player::Item>();
        crystal->id(1);
        crystal->count(300);
        basic.mutable_items()[1] = crystal;
        player->mutable_personal().mutable_museum().level(2);
        SprotoType::LoadPlayer::response reply;
        reply.player(player);
        players->OnLoadPlayer(reply);
    }

    struct Row {
        const netdispatch::DispatchRow* row;
        netdispatch::ManagerHandlers* handlers;
    };
    fuzzsupport::PersistentFolder folder{"/tmp/fuzz-managers-XXXXXX"};
    engine::Engine eng{std::make_shared<engine::ManualClock>()};
    engine::GameObject* root = nullptr;
    PlayerSystem* players = nullptr;
    std::vector<Row> rows;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    if (size < 1 || world.rows.empty()) return 0;
    const World::Row& picked = world.rows[data[0] % world.rows.size()];
    const netdispatch::DispatchRow& row = *picked.row;
    std::unique_ptr<sproto::SprotoTypeBase> record;
    if (!fuzzsupport::ReadRowRecord(row, std::span<const uint8_t>(data + 1, size - 1), record)) return 0;
    world.LoadFixture();
    // A handler may refuse what it cannot take by throwing (a relay push before any match): the
    // connection's guard logs and drops it, and so does this one.
    for (int i = 0; i < 2; ++i) {
        try {
            row.call(*picked.handlers, record.get());
        } catch (const std::exception&) {}
    }
    world.eng.RunFrame();
    return 0;
}
