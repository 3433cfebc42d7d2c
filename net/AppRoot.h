#pragma once
// The network library's part of the application root: its components by type name and the
// root's hooks into the connection.
#include <functional>

class NetConnection;

namespace netapp {

// Registers "NetManager", "LoginManager", "AccountSystem", "OperationSystem" and
// "AliyunOssController" and installs the root's network hooks (client-log flush, send cache,
// restart of the connection's statistics, disconnect).
void RegisterComponents();

// A failed connection (the last reconnect, a refused resume) restarts the client.
// `restart` is GameApp::ReloadLevel in the client.
void WireNetworkError(NetConnection& connection, std::function<void()> restart);

}  // namespace netapp
