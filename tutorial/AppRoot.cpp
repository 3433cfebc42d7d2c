/*
 * Enters GuideManager in the engine's component registry, under its type name.
 */
#include "tutorial/AppRoot.h"

#include "engine/ComponentRegistry.h"
#include "tutorial/GuideManager.h"

namespace tutorialapp {

void RegisterComponents() { engine::ComponentRegistry::Register<GuideManager>("GuideManager"); }

}  // namespace tutorialapp
