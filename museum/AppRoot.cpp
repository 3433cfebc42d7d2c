/*
 * Registers the museum manager's component type under the name "MuseumSystem".
 */
#include "museum/AppRoot.h"

#include "engine/ComponentRegistry.h"
#include "museum/MuseumSystem.h"

namespace museumapp {

void RegisterComponents() { engine::ComponentRegistry::Register<MuseumSystem>("MuseumSystem"); }

}  // namespace museumapp
