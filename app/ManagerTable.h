#pragma once
// The client's managers in their creation order, one row each: its type, the name the client looks
// it up by, and its peers, the managers whose state it takes as given (made before it, so that they
// stand whenever it does). The panel manager and the network manager, which nearly every manager
// reaches, and the saves manager, which reads the device's files, are not listed as peers: a test
// names them where it wants them.
//
// The application root makes the managers from this table; a test that wants a part of the client
// makes the managers it names and their peers from the same table, in the same order
// (tests/support/ClientParts.h).
#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "app/ManagerEntry.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/PropSystem.h"
#include "battle/session/StatSystem.h"
#include "commerce/AchievementSystem.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/DownloadTexture.h"
#include "commerce/PaymentSystem.h"
#include "commerce/SignSystem.h"
#include "commerce/StorePurchaseBridge.h"
#include "commerce/TaskSystem.h"
#include "core/AudioManager.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIPools.h"
#include "devtools/console/GMSystem.h"
#include "engine/GameObject.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "net/NetManager.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoginManager.h"
#include "net/login/OperationSystem.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "player/TechSystem.h"
#include "player/TowerSystem.h"
#include "player/WorkerSysten.h"
#include "pvp/FriendSystem.h"
#include "pvp/MailSystem.h"
#include "pvp/NoticeSystem.h"
#include "pvp/PvpSystem.h"
#include "services/DataAnalytics.h"
#include "services/FBManager.h"
#include "services/GCManager.h"
#include "services/GPManager.h"
#include "services/PlatformServiceManager.h"
#include "services/ShareManager.h"
#include "services/push/NotificationManager.h"
#include "tutorial/GuideManager.h"

namespace clientmanagers {

template <class T>
engine::Component* Add(engine::GameObject& root) {
    return root.AddComponent<T>();
}
template <class T>
bool Alive() {
    // Most managers keep their instance in a field; the few that hand it out through a call.
    if constexpr (std::is_invocable_v<decltype(&T::Instance)>)
        return T::Instance() != nullptr;
    else
        return T::Instance != nullptr;
}
template <class T>
bool Is(const engine::Component* c) {
    return dynamic_cast<const T*>(c) != nullptr;
}

// A row: the manager's type and peers once, its name once.
template <class T, class... Peers>
struct Row {
    std::string_view name;
    static constexpr std::array<TypeKey, sizeof...(Peers)> kPeers{Key<Peers>()...};
    constexpr operator Entry() const { return {name, &Add<T>, &Alive<T>, &Is<T>, Key<T>(), kPeers}; }
};

// Each manager may rely on every one above it.
inline constexpr auto kManagers = std::to_array<Entry>({
    Row<ResManager>{"ResManager"},
    Row<UIManager>{"UIManager"},
    Row<NetManager>{"NetManager"},
    Row<Corvane::UILocalize>{"Corvane.UILocalize"},
    Row<LoginManager, ResManager>{"LoginManager"},
    Row<LuaManager>{"LuaManager"},
    Row<SaveManager>{"SaveManager"},
    Row<AudioManager>{"AudioManager"},
    Row<GuideManager>{"GuideManager"},
    Row<FBManager>{"FBManager"},
    Row<GPManager>{"GPManager"},
    Row<GCManager>{"GCManager"},
    Row<ShareManager>{"ShareManager"},
    Row<DataAnalytics>{"DataAnalytics"},
    Row<PlatformServiceManager>{"PlatformServiceManager"},
    Row<StorePurchaseBridge>{"StorePurchaseBridge"},
    Row<NotificationManager>{"NotificationManager"},
    Row<AccountSystem>{"AccountSystem"},
    Row<AchievementSystem>{"AchievementSystem"},
    Row<PlayerSystem>{"PlayerSystem"},
    Row<PveSystem, PlayerSystem>{"PveSystem"},
    Row<PvpSystem, PlayerSystem>{"PvpSystem"},
    Row<CardSetSystem, PlayerSystem>{"CardSetSystem"},
    Row<ItemSystem, PlayerSystem>{"ItemSystem"},
    Row<TechSystem, PlayerSystem, ItemSystem>{"TechSystem"},
    Row<HeroSystem, PlayerSystem, ItemSystem>{"HeroSystem"},
    Row<TowerSystem, PlayerSystem>{"TowerSystem"},
    Row<BattleSystem, PlayerSystem>{"BattleSystem"},
    Row<OperationSystem>{"OperationSystem"},
    Row<StatSystem, PlayerSystem>{"StatSystem"},
    Row<GMSystem>{"GMSystem"},
    Row<MailSystem, PlayerSystem>{"MailSystem"},
    Row<FriendSystem>{"FriendSystem"},
    Row<PropSystem, ItemSystem>{"PropSystem"},
    Row<RuneSystem, PlayerSystem, ItemSystem>{"RuneSystem"},
    Row<MuseumSystem, PlayerSystem, ItemSystem>{"MuseumSystem"},
    Row<WorkerSysten, PlayerSystem, ItemSystem>{"WorkerSysten"},
    Row<SignSystem, PlayerSystem, ItemSystem>{"SignSystem"},
    Row<PaymentSystem, PlayerSystem>{"PaymentSystem"},
    Row<DownloadTexture>{"DownloadTexture"},
    Row<NoticeSystem, PlayerSystem>{"NoticeSystem"},
    Row<BattlePassSystem>{"BattlePassSystem"},
    Row<DailyInstanceZoneSystem, PlayerSystem, PveSystem>{"DailyInstanceZoneSystem"},
    Row<UIAutoFree>{"UIAutoFree"},
    Row<UIPool, ResManager, UIAutoFree>{"UIPool"},
    Row<TaskSystem, PlayerSystem>{"TaskSystem"},
});

// The row of a manager type; kManagers.size() for a type the table lacks.
constexpr size_t IndexOf(TypeKey key) {
    for (size_t i = 0; i < kManagers.size(); ++i)
        if (kManagers[i].key == key) return i;
    return kManagers.size();
}
template <class T>
constexpr size_t IndexOf() {
    return IndexOf(Key<T>());
}

// True when every peer has a row above its manager's.
constexpr bool PeersComeFirst() {
    for (size_t i = 0; i < kManagers.size(); ++i)
        for (TypeKey peer : kManagers[i].peers)
            if (IndexOf(peer) >= i) return false;
    return true;
}
static_assert(PeersComeFirst(), "a manager's peers are made before it");

}  // namespace clientmanagers
