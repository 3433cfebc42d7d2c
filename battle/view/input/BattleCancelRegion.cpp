/*
 * Tests whether a screen point falls inside the image of a cancel zone, using the UI camera when
 * there is one, and recolours that image as the pointer enters and leaves.
 */
#include "battle/view/input/BattleCancelRegion.h"

#include "core/ui/UIManager.h"
#include "engine/ui/RectTransform.h"

bool BattleCancelRegion::InRegion(engine::Vector2 screen) const {
    if (!Image) return false;
    const engine::Camera* camera = UIManager::Instance ? UIManager::Instance->UICamera() : nullptr;
    return engine::RectTransformUtility::RectangleContainsScreenPoint(Image->rectTransform(), screen, camera);
}

void BattleCancelRegion::OnPointerEnter(engine::PointerEventData&) {
    if (Image) Image->color = HighlightColor;
}

void BattleCancelRegion::OnPointerExit(engine::PointerEventData&) {
    if (Image) Image->color = NormalColor;
}
