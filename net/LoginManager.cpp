#include "net/LoginManager.h"

#include "core/ResManager.h"
#include "core/Setting.h"

void LoginManager::Awake() {
    Instance = this;
    if (ResManager::Instance) ResManager::Instance->SetDataListSource(this);
    Setting::DataListRepVersion = [this]() -> std::optional<std::string> {
        if (!DataList) return std::nullopt;
        return DataList->rep_version;
    };
}

void LoginManager::OnDestroy() {
    if (ResManager::Instance && ResManager::Instance->dataListSource() == this) ResManager::Instance->SetDataListSource(nullptr);
    if (Instance != this) return;
    Instance = nullptr;
    Setting::DataListRepVersion = nullptr;
}
