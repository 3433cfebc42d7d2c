#pragma once
// The item cell shown everywhere for rewards, costs, attachments and goods (ItemIcon): the item's
// picture (a hero portrait with quality frame and stars for hero items, a head picture for heads
// and frames), its amount, optionally its name and description and a press-and-hold description
// box (ItemIconTips). CommonIcon is the simpler cell for things that are not items: a picture,
// two finished texts, an optional quality frame and a click action.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/ItemModel.h"
#include "core/ui/ItemPicture.h"
#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class ItemIconTips : public engine::MonoBehaviour {
public:
    ItemIconTips() = default;
    ItemIconTips(const ItemIconTips&) = default;

    engine::Slot<engine::Text> ItemName{this};
    engine::Slot<engine::Text> ItemContent{this};
    engine::Slot<engine::GameObject> TotalGo{this};
    engine::Slot<engine::GameObject> IncludeGo{this};

    // Item 0 and items without a row change nothing; the amount is not shown.
    void UpdateTips(int32_t itemId, int32_t count = 0);
    void UpdateTips(const ItemModel& model) { UpdateTips(model.m_id, model.m_count); }
};

class ItemIcon final : public engine::MonoBehaviour {
public:
    ItemIcon() = default;
    ItemIcon(const ItemIcon&) = default;

    engine::Slot<engine::Image> m_image_icon{this};
    engine::Slot<engine::Image> Image_Hero{this};
    engine::Slot<engine::Text> m_text_count{this};
    engine::Slot<engine::Text> m_text_name{this};
    engine::Slot<engine::Text> m_text_info{this};
    engine::Slot<engine::Image> HeadImage{this};
    engine::Slot<engine::GameObject> HeroStarGo{this};
    engine::Slot<engine::Image> Image_HeroQuility{this};
    engine::Slot<::ItemIconTips> ItemIconTips{this};
    int32_t m_item_id = 0;
    int32_t m_item_count = 0;

    // An item id without a row (a server reward may carry one) shows the amount and no picture,
    // logged.
    void UpdateIcon(int32_t item_id, int32_t count);
    void UpdateIcon(const ItemModel& model) { UpdateIcon(model.m_id, model.m_count); }
    // Only the amount, as "x{0}".
    void UpdateCount(int32_t count);

protected:
    void Awake() override;
};

class CommonIcon : public engine::MonoBehaviour {
public:
    CommonIcon() = default;
    CommonIcon(const CommonIcon&) = default;

    engine::Slot<engine::Image> m_image_icon{this};
    engine::Slot<engine::Image> Image_Quality{this};
    engine::Slot<engine::Image> Image_Lock{this};
    engine::Slot<engine::Text> m_text_name{this};
    engine::Slot<engine::Text> m_text_info{this};
    engine::Slot<engine::Button> m_button_icon{this};
    std::function<void()> on_click_button;

    // `name` is the quality frame's sprite; "" leaves the frame as it is.
    void Init(std::string_view icon_name, std::string_view text, std::string_view info, std::function<void()> action,
              std::string_view name);

protected:
    void Awake() override;
};
