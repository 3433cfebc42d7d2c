/*
 * Connects the player managers to code that cannot include them. RegisterComponents puts the
 * managers in the component registry and hands out two adapters, one for GameApp's energy step and
 * one for AccountSystem. The adapters hold no state and look the managers up through their
 * Instance pointers on every call, so they can be handed over before any manager exists.
 */
#include "player/AppRoot.h"

#include "core/GameApp.h"
#include "core/ResManager.h"
#include "engine/ComponentRegistry.h"
#include "net/AccountBridges.h"
#include "net/AccountSystem.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "player/TechSystem.h"
#include "player/TowerSystem.h"
#include "player/WorkerSysten.h"

namespace playerapp {
namespace {

// The energy as the root's per-frame step sees it: the item count, the player model's last
// regeneration time, the common row of the loaded configuration.
class PlayerEnergy : public GameAppEnergy {
public:
    // Energy, ResumeTime and Regenerate use these pointers unchecked, so a caller must see true
    // here first. The tables are not covered: Common can still be null when this is true.
    bool Ready() const override {
        return PlayerSystem::Instance && PlayerSystem::Instance->m_player && ItemSystem::Instance;
    }
    int32_t Energy() const override { return ItemSystem::Instance->GetItemCount(static_cast<int32_t>(ItemId::Energy)); }
    int32_t ResumeTime() const override { return PlayerSystem::Instance->m_player->m_energy_resume_time; }
    const table::CommonDefine* Common() const override {
        return ResManager::Config ? ResManager::Config->GetCommon() : nullptr;
    }
    // The points are added to the item count first, then the player manager is told to resume the
    // energy.
    void Regenerate(int32_t points) override {
        ItemSystem::Instance->AddItem(static_cast<int32_t>(ItemId::Energy), points, false);
        PlayerSystem::Instance->ResumeEnergy();
    }
};

// The account manager's way to the player manager (net/ cannot include player/).
class PlayerSide : public AccountPlayerSide {
public:
    void LoadPlayer() override {
        if (PlayerSystem::Instance) PlayerSystem::Instance->LoadPlayer();
    }
    void CS_GetBindFriendInfo() override {
        if (PlayerSystem::Instance) PlayerSystem::Instance->CS_GetBindFriendInfo();
    }
    void SubscribePlayerLoaded(std::function<void()> handler, base::LifeToken owner) override {
        // Without a player manager the handler is dropped, not queued, so subscribing has to wait
        // until that manager exists.
        if (PlayerSystem::Instance) PlayerSystem::Instance->m_on_player_loaded.Add(std::move(handler), std::move(owner));
    }
};

}  // namespace

void RegisterComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<PlayerSystem>("PlayerSystem");
    ComponentRegistry::Register<CardSetSystem>("CardSetSystem");
    ComponentRegistry::Register<ItemSystem>("ItemSystem");
    ComponentRegistry::Register<TechSystem>("TechSystem");
    ComponentRegistry::Register<HeroSystem>("HeroSystem");
    ComponentRegistry::Register<TowerSystem>("TowerSystem");
    ComponentRegistry::Register<RuneSystem>("RuneSystem");
    ComponentRegistry::Register<WorkerSysten>("WorkerSysten");
    // Static, because its address is kept after this function returns; the same holds for the
    // player side below. A second call hands over the same objects.
    static PlayerEnergy energy;
    GameApp::SetEnergy(&energy);
    static PlayerSide side;
    AccountSystem::SetPlayerSide(&side);
}

}  // namespace playerapp
