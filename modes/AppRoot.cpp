/*
 * Ties each modes manager type to a name string in the component registry; renaming a class leaves
 * its string unchanged.
 */
#include "modes/AppRoot.h"

#include "engine/ComponentRegistry.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"

namespace modesapp {

void RegisterComponents() {
    engine::ComponentRegistry::Register<PveSystem>("PveSystem");
    engine::ComponentRegistry::Register<DailyInstanceZoneSystem>("DailyInstanceZoneSystem");
}

}  // namespace modesapp
