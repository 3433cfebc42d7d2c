#include "core/AppComponents.h"

#include "core/AudioManager.h"
#include "core/GameApp.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIPools.h"
#include "core/ui/WidgetRegistry.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/ComponentRegistry.h"

namespace coreapp {

void RegisterComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<ResManager>("ResManager");
    ComponentRegistry::Register<UIManager>("UIManager");
    ComponentRegistry::Register<Corvane::UILocalize>("Corvane.UILocalize");
    ComponentRegistry::Register<LuaManager>("LuaManager");
    ComponentRegistry::Register<SaveManager>("SaveManager");
    ComponentRegistry::Register<AudioManager>("AudioManager");
    // The widgets by type name, the two pool managers of the root among them.
    RegisterWidgetComponents();
    RegisterDialogPanels();
    // A restart returns every pooled panel object before the scenes go.
    GameApp::Hooks().clearSpawnPools = [] { UISpawnPool::ResetAll(); };
}

}  // namespace coreapp
