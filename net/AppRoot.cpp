/*
 * Joins the network code to the application root: component types are registered by name,
 * GameApp's hooks get their network side, and the two log-in panels get their build functions. The
 * hooks look NetManager up when they are called, so they can be installed before one exists and
 * keep working when it is replaced.
 */
#include "net/AppRoot.h"

#include "core/GameApp.h"
#include "core/ui/PanelTemplates.h"
#include "engine/ComponentRegistry.h"
#include "net/AccountSystem.h"
#include "net/AliyunOssController.h"
#include "net/LoadingController.h"
#include "net/LoginManager.h"
#include "net/NetConnection.h"
#include "net/NetManager.h"
#include "net/OmbrelPing.h"
#include "net/OperationSystem.h"

namespace netapp {

void RegisterComponents() {
    engine::ComponentRegistry::Register<NetManager>("NetManager");
    engine::ComponentRegistry::Register<LoginManager>("LoginManager");
    engine::ComponentRegistry::Register<AccountSystem>("AccountSystem");
    engine::ComponentRegistry::Register<OperationSystem>("OperationSystem");
    engine::ComponentRegistry::Register<AliyunOssController>("AliyunOssController");
    OmbrelPing::RegisterType();
    NetManager::ReloadLevelHook = [] { GameApp::ReloadLevel(); };
    auto& hooks = GameApp::Hooks();
    hooks.processLog = [] { AliyunOssController::ProcessLog(); };
    hooks.hasNetManager = [] { return NetManager::Instance != nullptr; };
    // With no network manager nothing can be waiting to be sent, so the answer is true.
    hooks.isSendCacheEmpty = [] { return !NetManager::Instance || NetManager::Instance->IsSendCacheEmpty(); };
    // Message checking stays off from here until LoadingController::ConnectRoutine turns it on for
    // the next connection.
    hooks.resetConnection = [] {
        NetConnection::ResetReconnectStatistics();
        NetConnection::EnableMessageChecking(false);
    };
    hooks.disconnect = [] {
        if (NetManager::Instance) NetManager::Instance->DisConnect();
    };
    PanelTemplates::Register(UIPanel::Loading, PanelRootKind::Sorted, LoadingController::Build);
    PanelTemplates::Register(UIPanel::LoginNotice, PanelRootKind::Sorted, LoginNoticeController::Build);
    LoadingController::InstallHooks();
}

}  // namespace netapp
