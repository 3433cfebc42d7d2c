// Any bytes decoded as the player record and loaded into a player model over a loaded
// configuration and the managers the load hands parts to: a decode error or a model, never a
// crash. The gift, market and countdown operations the screens call afterwards run on it too.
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

struct Fixture {
    std::unique_ptr<table::Config> config = player_model_fixture::MakeConfig();
    std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>(std::make_shared<engine::ManualClock>());

    Fixture() {
        base::SetLogEcho(false);  // the load logs every entry the tables lack
        GameTime::SetGameSystemTime(player_model_fixture::kNow);
        engine::GameObject::Create("Lua")->AddComponent<LuaManager>();
        (void)LuaManager::Instance->RunConfigScript(player_model_fixture::kLuaConfig);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture* fixture = new Fixture();
    if (!fixture->config) {
        __builtin_trap();  // the fixture's tables must load
    }
    std::shared_ptr<SprotoType::player::Player> record;
    try {
        record = std::make_shared<SprotoType::player::Player>(std::span<const uint8_t>(data, size));
    } catch (const sproto::DecodeError&) {
        return 0;
    }
    // New managers for every record, as at every client start.
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    player_model_fixture::AddLoadManagers(*managers);
    {
        PlayerModel model;
        model.Init(record, *fixture->config);
        model.FilterIntroduceGift();
        (void)model.GetLatestTime();
        if (record->personal()) {
            model.InitBlackShop(record->personal()->purple_coin_black_market());
            model.InitMonthlyCard(record->personal());
        }
    }
    engine::Object::DestroyImmediate(managers);
    return 0;
}
