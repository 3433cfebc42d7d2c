/*
 * Briefly activates a registered panel's inactive object so that its slots bind, and hands out the
 * controller only if they did.
 */
#include "core/ui/PanelWake.h"

#include <string>

#include "base/Log.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"

UIController* WakePanel(UIPanel panel) {
    UIManager* ui = UIManager::Instance;
    if (!ui || !ui->IsRegistered(panel)) return nullptr;
    UIController* controller = ui->GetUI(panel);
    engine::GameObject* go = controller ? controller->gameObject() : nullptr;
    if (!go) return nullptr;
    if (!go->activeSelf()) {
        // The wake-up runs inside this call, so SlotsBound can be read right after it.
        go->SetActive(true);
        go->SetActive(false);
    }
    if (!controller->SlotsBound()) {
        base::LogError("WakePanel: " + std::string(UIPanelName(panel)) + " does not wake: " + controller->SlotError());
        return nullptr;
    }
    return controller;
}
