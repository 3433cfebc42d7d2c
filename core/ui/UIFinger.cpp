/*
 * Resolves panel paths to objects under the root and reads back the window stack, which is empty
 * while there is no manager.
 */
#include "core/ui/UIFinger.h"

#include <string>

#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

engine::GameObject* UIFinger::Find(std::string_view path) const {
    engine::GameObject* uiRoot = engine::GameObject::Find("UIRoot");
    if (!uiRoot) return nullptr;
    engine::Transform* top = uiRoot->transform();
    if (path == "UIRoot") return uiRoot;
    if (path.starts_with("UIRoot/")) {
        // 7 is the length of "UIRoot/"; the rest is searched from the root alone, with no fallback
        // to the layers.
        engine::Transform* t = top->Find(path.substr(7));
        return t ? t->gameObject() : nullptr;
    }
    // The first layer with a match wins.
    for (const char* layer : {"UIpanel/", "SortedPanel/", "Guide/"}) {
        engine::Transform* t = top->Find(std::string(layer) + std::string(path));
        if (t) return t->gameObject();
    }
    return nullptr;
}

std::vector<UIPanel> UIFinger::Stack() const {
    return UIManager::Instance ? UIManager::Instance->opentable : std::vector<UIPanel>{};
}
