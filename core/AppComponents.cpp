#include "core/AppComponents.h"

#include "core/AudioManager.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/ComponentRegistry.h"

namespace coreapp {
namespace {

// Holds a creation slot of a manager whose class is not linked into this program.
class PendingManager : public engine::MonoBehaviour {};

}  // namespace

void RegisterComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<ResManager>("ResManager");
    ComponentRegistry::Register<UIManager>("UIManager");
    ComponentRegistry::Register<Corvane::UILocalize>("Corvane.UILocalize");
    ComponentRegistry::Register<LuaManager>("LuaManager");
    ComponentRegistry::Register<SaveManager>("SaveManager");
    ComponentRegistry::Register<AudioManager>("AudioManager");
    for (const char* name : {"UIAutoFree", "UIPool"})
        if (!ComponentRegistry::Has(name)) ComponentRegistry::Register<PendingManager>(name);
}

}  // namespace coreapp
