/*
 * Enters the commerce managers in the engine's component registry, each under a string key equal
 * to its class name.
 */
#include "commerce/AppRoot.h"

#include "commerce/AchievementSystem.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/DownloadTexture.h"
#include "commerce/PaymentSystem.h"
#include "commerce/SignSystem.h"
#include "commerce/StorePurchaseBridge.h"
#include "commerce/TaskSystem.h"
#include "engine/ComponentRegistry.h"

namespace commerceapp {

// The compiler does not tie a key to its class: renaming a class leaves its string as it was, and
// a lookup under the new name would then miss it.
void RegisterComponents() {
    engine::ComponentRegistry::Register<StorePurchaseBridge>("StorePurchaseBridge");
    engine::ComponentRegistry::Register<AchievementSystem>("AchievementSystem");
    engine::ComponentRegistry::Register<SignSystem>("SignSystem");
    engine::ComponentRegistry::Register<PaymentSystem>("PaymentSystem");
    engine::ComponentRegistry::Register<DownloadTexture>("DownloadTexture");
    engine::ComponentRegistry::Register<BattlePassSystem>("BattlePassSystem");
    engine::ComponentRegistry::Register<TaskSystem>("TaskSystem");
}

}  // namespace commerceapp
