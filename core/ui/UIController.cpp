/*
 * Gives panels their default open, close and argument handling. Open and Close run the one-shot
 * callbacks before refreshing the backdrops, while CloseSelf and the back key go through UIManager
 * instead of calling Close directly.
 */
#include "core/ui/UIController.h"

#include "base/Log.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIModelController.h"
#include "engine/GameObject.h"

void UIController::Open() {
    OnOpened.RunAndClear();
    UIManager::RefreshBlur();
}

void UIController::Close() {
    OnClosed.RunAndClear();
    if (BlurGo) BlurGo->SetActive(false);
    UIManager::RefreshBlur();
}

void UIController::UI_Close() { gameObject()->SetActive(false); }

void UIController::OnClickEscape() {
    UIManager::Close(this);
    if (UIManager::Instance) UIManager::Instance->SetActivePurchaseWaiting(false);
}

void UIController::CloseSelf() { UIManager::Close(this); }

bool UIController::TakeArgs(const UIObjects& objs, std::string& why) {
    for (const std::any& value : objs)
        if (value.has_value() && value.type() != typeid(std::nullptr_t)) {
            why = "it takes no arguments";
            return false;
        }
    return true;
}

bool UIController::TakeTypedArgs(const std::any&, const UIObjects& loose, std::string& why) {
    return TakeArgs(loose, why);
}

void UIModelController::Open() {
    base::LogInfo("UIModelController open");
    UIController::Open();
    // Close makes the matching call with true and the same list, so an override of either must
    // keep the pair balanced.
    if (UIManager::Instance) UIManager::Instance->SetOpenedUIVisible(false, {this});
}

void UIModelController::Close() {
    base::LogInfo("UIModelController close");
    UIController::Close();
    if (UIManager::Instance) UIManager::Instance->SetOpenedUIVisible(true, {this});
}
