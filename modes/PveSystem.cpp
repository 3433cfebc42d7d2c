#include "modes/PveSystem.h"

#include "core/ui/UIManager.h"

void PveSystem::Awake() {
    BoundManager::Awake();
    if (UIManager::Instance) UIManager::Instance->SetMapTouchSource(this);
}

void PveSystem::OnDestroy() {
    if (UIManager::Instance) UIManager::Instance->SetMapTouchSource(nullptr);
    BoundManager::OnDestroy();
}
