// The player manager's replies and pushes as the network hands them over, with the PvE mode
// manager's battle replies (start, both ends, sweep): the first byte picks one of their rows of
// the dispatch manifest (the player load, rename, monthly card, gift offer, head, frame, exchange
// code, day change, error notice, energy, the rows still empty, 150, 152, 153 and 165), the rest
// is its body. Whatever decodes goes through the row's generated thunk to the manager's handler on a
// loaded player, with the managers beside it present; nothing may crash. The next input starts
// from a freshly loaded player again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/Log.h"
#include "commerce/BattlePassSystem.h"
#include "config/Config.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "net/dispatch/DispatchTable.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/SprotoMessages.h"
#include "protocol/meta/profile.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "pvp/NoticeSystem.h"
#include "pvp/PvpSystem.h"
#include "services/ChannelSdks.h"

namespace {

// The player manager's rows and the PvE battle replies, in the manifest's order.
std::vector<const netdispatch::DispatchRow*> PlayerRows() {
    std::vector<const netdispatch::DispatchRow*> rows;
    for (const netdispatch::DispatchRow& row : netdispatch::DispatchTable()) {
        const bool pveBattle = row.managerId == netdispatch::PveSystemHandlers::kManagerId &&
                               (row.tag == 150 || row.tag == 152 || row.tag == 153 || row.tag == 165);
        if (row.managerId == netdispatch::PlayerSystemHandlers::kManagerId || pveBattle) rows.push_back(&row);
    }
    return rows;
}

struct World {
    World() {
        base::SetLogEcho(false);
        auto config = std::make_shared<table::Config>();
        table::CommonDefine common;
        common.DungenMaxCount = 3;
        common.ClimbingTowerMaxCount = 5;
        common.PvpChestBaseCount = 3;
        config->Common.push_back(common);
        ResManager::Config = config;
        root = engine::GameObject::Create("GameApp");
        root->AddComponent<LuaManager>()->RunConfigScript(
            "return { total_refresh_count = 5, total_purple_refresh_count = 3,"
            " RenameCost = function(n) return 1, 100 end, DailyoGemUpperLimit = function(s) return 50 end }");
        players = root->AddComponent<PlayerSystem>();
        root->AddComponent<ItemSystem>();
        pve = root->AddComponent<PveSystem>();
        root->AddComponent<PvpSystem>();
        root->AddComponent<MuseumSystem>();
        root->AddComponent<NoticeSystem>();
        root->AddComponent<BattlePassSystem>();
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
        SprotoType::player::Personal& personal = player->mutable_personal();
        personal.mutable_museum().level(2);
        personal.mutable_climbing_tower().count(1);
        SprotoType::LoadPlayer::response reply;
        reply.player(player);
        players->OnLoadPlayer(reply);
    }

    engine::Engine eng{std::make_shared<engine::ManualClock>()};
    engine::GameObject* root = nullptr;
    PlayerSystem* players = nullptr;
    PveSystem* pve = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    static const std::vector<const netdispatch::DispatchRow*> rows = PlayerRows();
    if (size < 1 || rows.empty()) return 0;
    const netdispatch::DispatchRow& row = *rows[data[0] % rows.size()];
    const sproto::MessageInfo* message = sproto::FindMessage(protocol::MessageTable(), row.tag);
    if (!message) __builtin_trap();  // the manifest names a tag the protocol lost
    const sproto::MessagePart& part = row.part == netdispatch::Part::Response ? message->response : message->request;
    if (!part.exists) __builtin_trap();
    // As the connection reads it: a part without fields arrives without a record.
    std::unique_ptr<sproto::SprotoTypeBase> record;
    if (part.hasFields) {
        try {
            record = part.make(std::span<const uint8_t>(data + 1, size - 1));
        } catch (const sproto::DecodeError&) {
            return 0;
        }
    }
    world.LoadFixture();
    netdispatch::ManagerHandlers& handlers =
        row.managerId == netdispatch::PveSystemHandlers::kManagerId ? static_cast<netdispatch::ManagerHandlers&>(*world.pve)
                                                                    : *world.players;
    row.call(handlers, record.get());
    // A second reply of the same kind on whatever the first one left.
    row.call(handlers, record.get());
    world.eng.RunFrame();
    return 0;
}
