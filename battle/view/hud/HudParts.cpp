/*
 * Null-tolerant helpers that let HUD widgets update optional parts without checking for them
 * first.
 */
#include "battle/view/hud/HudParts.h"

#include <memory>
#include <utility>

#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace battlehud {

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void ShowSprite(engine::Image* image, const std::string& name) {
    if (!image) return;
    std::shared_ptr<engine::Sprite> sprite = UIManager::Instance ? UIManager::Instance->GetSprite(name) : nullptr;
    if (sprite)
        image->SetSprite(std::move(sprite));
    else
        image->SetSpriteName(name);
}

// A null list, or one without a RectTransform, is left alone. The layout is only marked here, so
// the new positions are not there yet on return.
void Relayout(engine::GameObject* list) {
    if (auto* rect = list ? list->GetComponent<engine::RectTransform>() : nullptr)
        engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
}

}  // namespace battlehud
