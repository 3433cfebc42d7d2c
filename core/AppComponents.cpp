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

// Holds the creation slot of a manager whose class is not linked into this program; one type per
// slot, so each name finds only its own.
template <int Slot>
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
    if (!ComponentRegistry::Has("UIAutoFree")) ComponentRegistry::Register<PendingManager<44>>("UIAutoFree");
    if (!ComponentRegistry::Has("UIPool")) ComponentRegistry::Register<PendingManager<45>>("UIPool");
}

}  // namespace coreapp
