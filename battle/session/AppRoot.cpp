/*
 * Registers the session managers with the engine's component registry, each under its own type
 * name, so RegisterComponents must run before code that relies on finding them by those names.
 */
#include "battle/session/AppRoot.h"

#include "battle/session/BattleSystem.h"
#include "battle/session/EnterBattleTips.h"
#include "battle/session/PropSystem.h"
#include "battle/session/StatSystem.h"
#include "engine/ComponentRegistry.h"

namespace sessionapp {

void RegisterComponents() {
    engine::ComponentRegistry::Register<BattleSystem>("BattleSystem");
    engine::ComponentRegistry::Register<StatSystem>("StatSystem");
    engine::ComponentRegistry::Register<PropSystem>("PropSystem");
    engine::ComponentRegistry::Register<EnterBattleTips>("EnterBattleTips");
}

}  // namespace sessionapp
