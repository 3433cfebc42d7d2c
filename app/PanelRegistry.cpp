/*
 * Registers a template for the controllers in CLIENT_PANEL_LIST and checks that list while
 * compiling. The list is expanded twice with different macros: first into assertions that compare
 * a line's Args with the struct its controller takes, then, inside RegisterPanelTemplates, into
 * registration calls. Both passes name the controller classes themselves, so a controller added to
 * the list also needs its header included here.
 */
#include "app/PanelRegistry.h"

#include <type_traits>

#include "core/ui/PanelTemplates.h"
// Each panel floor's header declares its controllers.
#include "battle/session/panels/BattleController.h"
#include "battle/session/panels/BattleEndController.h"
#include "battle/session/panels/BattleEndInvadeContinueController.h"
#include "battle/session/panels/BattleEndPvpReplayController.h"
#include "battle/session/panels/BattleLoadController.h"
#include "battle/session/panels/BattleReplayLoadController.h"
#include "battle/session/panels/ScenesLoadController.h"
#include "commerce/panels/BuyDialogs.h"
#include "commerce/panels/ChestController.h"
#include "commerce/panels/EventController.h"
#include "commerce/panels/Package.h"
#include "commerce/panels/ShopController.h"
#include "commerce/panels/ShopGoodsInfo.h"
#include "commerce/panels/ShopInfo2Controller.h"
#include "commerce/panels/TaskController.h"
#include "core/ui/panels/Dialogs.h"
#include "devtools/console/panels/GmController.h"
#include "modes/windows/DailyEventController.h"
#include "modes/windows/PrepareClimbController.h"
#include "modes/windows/PrepareLadderController.h"
#include "modes/windows/PveBranchController.h"
#include "modes/windows/PveController.h"
#include "modes/windows/PveCrystalController.h"
#include "modes/windows/PveInvadeController.h"
#include "modes/windows/PvePrepareController.h"
#include "museum/panels/MuseumController.h"
#include "museum/panels/MuseumPopups.h"
#include "net/panels/LoadingController.h"
#include "net/panels/LoginNoticeController.h"
#include "player/panels/CorvaneController.h"
#include "player/panels/InfoPlayerController.h"
#include "player/panels/RenameController.h"
#include "player/panels/WorkerListController.h"
#include "pvp/panels/ArenaPopups.h"
#include "pvp/panels/MailController.h"
#include "pvp/panels/PvpController.h"
#include "pvp/panels/PvpPairController.h"
#include "pvp/panels/PvpPrepareController.h"
#include "pvp/panels/RankController.h"
#include "screens/heroes/HeroListController.h"
#include "screens/heroes/HeroPopups.h"
#include "screens/heroes/InfoHeroController.h"
#include "screens/heroes/InfoTowerController.h"
#include "screens/heroes/RuneController.h"
#include "screens/heroes/RuneWeaponController.h"
#include "screens/heroes/TechController.h"
#include "screens/heroes/TowerRunePopups.h"
#include "screens/main/MainController.h"
#include "screens/pokedex/PokedexController.h"
#include "screens/settings/SettingController.h"

namespace clientapp {

namespace {

// The struct a controller's open takes: its ArgsPanel's, else none.
template <class C>
struct ControllerArgs {
    using type = NoArgs;
};
// Chosen over the general template when the controller has a member type named Args. Without one
// the constraint is merely false, not a compile error, and the type stays NoArgs, so that
// controller's list line has to say NoArgs too.
template <class C>
    requires requires { typename C::Args; }
struct ControllerArgs<C> {
    using type = typename C::Args;
};

// Each line's Args is what its controller takes, so that an open by the struct reaches a panel
// that can take it.
#define CLIENT_CHECK_PANEL_ARGS(Name, Value, Root, Controller, Args)      \
    static_assert(std::is_same_v<ControllerArgs<Controller>::type, Args>, \
                  "the panel list's line of " #Name " names another Args than what " #Controller " takes");
// A list line of only a name and a value has no controller to compare, so it expands to nothing.
#define CLIENT_SKIP_PANEL_ARGS(Name, Value)
// The assertions cost nothing at run time: a line whose Args differs from its controller's stops
// the build with both names in the message.
CLIENT_PANEL_LIST(CLIENT_CHECK_PANEL_ARGS, CLIENT_SKIP_PANEL_ARGS)
#undef CLIENT_CHECK_PANEL_ARGS
#undef CLIENT_SKIP_PANEL_ARGS

}  // namespace

// Goes through the list first, then adds the one template that has no line in it.
void RegisterPanelTemplates() {
// Only the controller is passed on; the line's value, root and Args are dropped here.
#define CLIENT_REGISTER_PANEL(Name, Value, Root, Controller, Args) PanelTemplates::Register<Controller>();
#define CLIENT_SKIP_PANEL(Name, Value)
    // This is the list the assertions above went through, so a controller registered here has had
    // its Args compared.
    CLIENT_PANEL_LIST(CLIENT_REGISTER_PANEL, CLIENT_SKIP_PANEL)
#undef CLIENT_REGISTER_PANEL
#undef CLIENT_SKIP_PANEL
    // The arena hub has no panel value: its template goes by name.
    ArenaController::RegisterTemplate();
}

}  // namespace clientapp
