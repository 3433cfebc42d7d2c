#pragma once
// One gift of the battle pass's gift list: the item's picture (a hero's portrait with its stars,
// a head or frame as the head picture, anything else its icon; no quality frame) and its count.
#include "core/ItemModel.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine

class GiftsItem : public engine::MonoBehaviour {
public:
    GiftsItem() = default;
    GiftsItem(const GiftsItem&) = default;

    engine::Slot<engine::Image> Image_God{this, "God"};
    engine::Slot<engine::Image> Image_Icon{this, "Icon"};
    engine::Slot<engine::Text> Text_Num{this, "Num"};
    engine::Slot<engine::GameObject> HeroStarGo{this, "Stars/Star"};
    engine::Slot<engine::Image> HeadImage{this, "Head"};

    void UpdateShow(const ItemModel& item);

    static void Build(engine::UINode& cell);
};
