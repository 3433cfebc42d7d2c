// Any bytes decoded as the player record and loaded into a player model over a loaded
// configuration and the managers the load hands parts to: a decode error or a model, never a
// crash. The gift, market and countdown operations the screens call afterwards run on it too.
//
// Every input starts from nothing, as every client start does: its own engine, Lua manager and
// managers, all freed by its end, and the process-wide state it touched put back. So one input
// cannot change the next, and what an input allocates it frees (libFuzzer's leak check stays on).
// Only the tables are made once: nothing the load does writes to them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "base/Log.h"
#include "core/GameTime.h"
#include "core/LuaManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "player/PlayerModel.h"
#include "protocol/SprotoError.h"
#include "services/ChannelSdks.h"
#include "tests/player/PlayerModelFixture.h"

namespace {

const table::Config& Tables() {
    static const table::Config* config = [] {
        base::SetLogEcho(false);  // the load logs every entry the tables lack
        return player_model_fixture::MakeConfig().release();
    }();
    if (!config) __builtin_trap();  // the fixture's tables must load
    return *config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const table::Config& config = Tables();
    std::shared_ptr<SprotoType::player::Player> record;
    try {
        record = std::make_shared<SprotoType::player::Player>(std::span<const uint8_t>(data, size));
    } catch (const sproto::DecodeError&) {
        return 0;
    }
    {
        engine::Engine eng(std::make_shared<engine::ManualClock>());
        GameTime::SetGameSystemTime(player_model_fixture::kNow);
        engine::GameObject::Create("Lua")->AddComponent<LuaManager>();
        (void)LuaManager::Instance->RunConfigScript(player_model_fixture::kLuaConfig);
        engine::GameObject* managers = engine::GameObject::Create("Managers");
        player_model_fixture::AddLoadManagers(*managers);
        PlayerModel model;
        model.Init(record, config);
        model.FilterIntroduceGift();
        (void)model.GetLatestTime();
        if (record->personal()) {
            model.InitBlackShop(record->personal()->purple_coin_black_market());
            model.InitMonthlyCard(record->personal());
        }
    }
    engine::Object::DestroyImmediate(managers);
    GameTime::Reset();
    return 0;
}
