/*
 * Ties the login manager into the network, resource and settings layers while it lives.
 */
#include "net/LoginManager.h"

#include "core/ResManager.h"
#include "core/Setting.h"

void LoginManager::Awake() {
    Instance = this;
    if (NetManager::Instance) NetManager::Instance->BindOperations<LoginManager>("LoginManager", this, {{"SCCheckVersion", &LoginManager::SCCheckVersion}});
    if (ResManager::Instance) ResManager::Instance->SetDataListSource(this);
    // The lambda holds a bare this, so OnDestroy must clear it.
    Setting::DataListRepVersion = [this]() -> std::optional<std::string> {
        if (!DataList) return std::nullopt;
        return DataList->rep_version;
    };
}

void LoginManager::SCCheckVersion(const netconn::Incoming&) {}

void LoginManager::OnDestroy() {
    if (NetManager::Instance) NetManager::Instance->RemoveOperations("LoginManager");
    if (ResManager::Instance && ResManager::Instance->dataListSource() == this) ResManager::Instance->SetDataListSource(nullptr);
    // When a later instance has taken over, its Instance and version hook must survive this one's
    // destruction.
    if (Instance != this) return;
    Instance = nullptr;
    Setting::DataListRepVersion = nullptr;
}
