/*
 * Makes GMSystem known to the engine's component registry by its type name.
 */
#include "devtools/AppRoot.h"

#include "devtools/GMSystem.h"
#include "engine/ComponentRegistry.h"

namespace devtoolsapp {

void RegisterComponents() { engine::ComponentRegistry::Register<GMSystem>("GMSystem"); }

}  // namespace devtoolsapp
