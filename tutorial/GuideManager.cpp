#include "tutorial/GuideManager.h"

#include "core/ui/UIManager.h"

void GuideManager::OnOpenedUI(UIPanel) {}

void GuideManager::Awake() {
    ManagerComponent::Awake();
    if (UIManager::Instance) UIManager::Instance->SetGuideListener(this);
}

void GuideManager::OnDestroy() {
    if (UIManager::Instance && UIManager::Instance->guideListener() == this)
        UIManager::Instance->SetGuideListener(nullptr);
    ManagerComponent::OnDestroy();
}
