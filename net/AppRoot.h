#pragma once
// The network library's part of the application root: its components by type name and the
// root's hooks into the connection.

namespace netapp {

// Registers "NetManager", "LoginManager", "AccountSystem", "OperationSystem",
// "AliyunOssController" and "OmbrelPing", installs the root's network hooks (client-log flush,
// send cache, restart of the connection's statistics, disconnect) and makes a connection lost for
// good restart the client (`NetManager::ReloadLevelHook` = `GameApp::ReloadLevel`).
void RegisterComponents();

}  // namespace netapp
