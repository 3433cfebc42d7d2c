#pragma once
// A drop zone of the battle screen that cancels a dragged battle item, skill or tower card: its
// image is the region, highlighted while the pointer is over it. The drags ask InRegion at their
// release; the screen shows and hides the regions while a drag runs.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

class BattleCancelRegion : public engine::MonoBehaviour,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerExitHandler {
public:
    BattleCancelRegion() = default;
    BattleCancelRegion(const BattleCancelRegion&) = default;

    engine::Color HighlightColor{1, 0.3f, 0.3f, 1};
    engine::Color NormalColor = engine::Color::white();
    engine::Slot<engine::Image> Image{this, "", engine::SlotKind::Optional};

    // Whether a screen point lies in the region's image, seen by the UI's camera.
    bool InRegion(engine::Vector2 screen) const;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
};
