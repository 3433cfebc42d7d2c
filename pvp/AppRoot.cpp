/*
 * Ties four manager types to the names under which the engine's component registry knows them,
 * each name spelled like its type.
 */
#include "pvp/AppRoot.h"

#include "engine/ComponentRegistry.h"
#include "pvp/FriendSystem.h"
#include "pvp/MailSystem.h"
#include "pvp/NoticeSystem.h"
#include "pvp/PvpSystem.h"

namespace pvpapp {

void RegisterComponents() {
    engine::ComponentRegistry::Register<PvpSystem>("PvpSystem");
    engine::ComponentRegistry::Register<MailSystem>("MailSystem");
    engine::ComponentRegistry::Register<FriendSystem>("FriendSystem");
    engine::ComponentRegistry::Register<NoticeSystem>("NoticeSystem");
}

}  // namespace pvpapp
