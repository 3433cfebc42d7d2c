#pragma once
// The services library's part of the application root: its components by type name and the
// root's channel SDK steps.
namespace servicesapp {

// Registers "FBManager", "GPManager", "GCManager", "ShareManager", "DataAnalytics",
// "PlatformServiceManager", "NotificationManager", "FireBaseController", "AdsController" and
// "AppsFlyerHandle", "TavroEventHandle", "BrevikEventHandle" (components of the loaded scene, not
// created by the root), installs the account system's SDK bridges and the root's hooks: the game analytics SDK, the channels' SDKs at creation, the mobile analytics
// service before the first frame and the channels' log-out after a restart.
void RegisterComponents();

}  // namespace servicesapp
