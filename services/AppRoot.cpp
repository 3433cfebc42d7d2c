/*
 * Connects the services library to the application root through three channels: component types
 * registered by name, the account system's bridges and the root's hook functions. Registration
 * only stores types and callbacks; the SDK steps run when the root calls its hooks, so this has to
 * come before the root needs any of them.
 */
#include "services/AppRoot.h"

#include "core/GameApp.h"
#include "engine/ComponentRegistry.h"
#include "net/AccountSystem.h"
#include "services/AppsFlyerHandle.h"
#include "services/ChannelSdks.h"
#include "services/DataAnalytics.h"
#include "services/FBManager.h"
#include "services/GCManager.h"
#include "services/GPManager.h"
#include "services/NotificationManager.h"
#include "services/PlatformBridges.h"
#include "services/PlatformServiceManager.h"
#include "services/SdkAccountBridges.h"
#include "services/SdkEventHandles.h"
#include "services/ShareManager.h"

namespace servicesapp {

void RegisterComponents() {
    using engine::ComponentRegistry;
    // The text is the key by which a type is looked up, so it must match the name used by the root
    // or the scene exactly.
    ComponentRegistry::Register<FBManager>("FBManager");
    ComponentRegistry::Register<GPManager>("GPManager");
    ComponentRegistry::Register<GCManager>("GCManager");
    ComponentRegistry::Register<ShareManager>("ShareManager");
    ComponentRegistry::Register<DataAnalytics>("DataAnalytics");
    ComponentRegistry::Register<PlatformServiceManager>("PlatformServiceManager");
    ComponentRegistry::Register<NotificationManager>("NotificationManager");
    ComponentRegistry::Register<FireBaseController>("FireBaseController");
    ComponentRegistry::Register<AdsController>("AdsController");
    // Not created by the root: the loaded scene adds it by this name.
    ComponentRegistry::Register<AppsFlyerHandle>("AppsFlyerHandle");
    ComponentRegistry::Register<TavroEventHandle>("TavroEventHandle");
    ComponentRegistry::Register<BrevikEventHandle>("BrevikEventHandle");
    // Static because the account system is handed its address: the object has to outlive this
    // function, and a second call passes the same one.
    static SdkAccountBridges accountBridges;
    AccountSystem::SetBridges(&accountBridges);
    auto& hooks = GameApp::Hooks();
    hooks.initAnalytics = [] { GameAnalytics::Initialize(); };
    hooks.initChannelSdks = [](int32_t channel) { channelsdk::InitChannelSdks(channel); };
    hooks.startMobileAnalytics = [](int32_t channel) { channelsdk::StartMobileAnalytics(channel); };
    hooks.afterRestart = [](int32_t channel) { channelsdk::AfterRestart(channel); };
}

}  // namespace servicesapp
