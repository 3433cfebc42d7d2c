#pragma once
// The notice-shop goods cell: one offer of a notice shop on the events panel (the item sold and
// its count, the price, the purchases left, the owned-skin mark). Buying checks the offer, asks
// for confirmation (UIPanel::ShopInfo2) and then buys client first: the price is spent and the
// item credited at once, and the notices' manager tells the server (BuyNoticeSell, 1428); a
// refusal gives the price back and takes the item again.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine

class SellItemIcon : public engine::MonoBehaviour {
public:
    SellItemIcon() = default;
    SellItemIcon(const SellItemIcon&) = default;

    int32_t ID = 0;
    int32_t noticeId = 0;
    int32_t BuyLeftCount = 0;
    int32_t ItemCount = 0;
    int32_t ItemId = 0;
    int32_t CostItemId = 0;
    int32_t CostItemCount = 0;

    engine::Slot<engine::Text> Text_LeftCount{this, "LeftCount"};
    engine::Slot<engine::Text> Text_Name{this, "Name"};
    engine::Slot<engine::Image> Image_Icon{this, "Icon"};
    engine::Slot<engine::Image> Image_God{this, "God", engine::SlotKind::Optional};
    engine::Slot<engine::Text> Text_IconCount{this, "IconCount"};
    engine::Slot<engine::Image> Image_CostIcon{this, "Cost/Icon"};
    engine::Slot<engine::Text> Text_CostNum{this, "Cost/Num"};
    engine::Slot<engine::Button> Button_Buy{this, "ButtonBuy"};
    engine::Slot<engine::GameObject> Obj_OwnSkin{this, "OwnSkin"};
    engine::Slot<engine::GameObject> Obj_Cost{this, "Cost"};
    engine::Slot<engine::Image> HeadImage{this, "Head", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> HeroStarGo{this, "Stars/Star", engine::SlotKind::Optional};
    engine::Slot<engine::Image> Image_HeroQuality{this, "Quality", engine::SlotKind::Optional};

    // One offer: what is sold (item and count), for what (currency item and amount), how many
    // purchases are left.
    void UpdateItemInfo(int32_t noticeId, int32_t id, int32_t buyleftCount, int32_t buyItemId, int32_t buyItemNum,
                        int32_t costItemid, int32_t costItemNum);
    // The buy button: sold out, an owned skin (or a piece of one) and a short price refuse with a
    // red tip, in that order; otherwise the confirmation opens with the purchase.
    void OnClickBuy();
    // The purchase itself, client first.
    void Buy();
    // The item is a skin the player holds, or a piece of one (a piece without a skin row is not).
    bool OwnsSkin() const { return OwnsSkinItem(ItemId); }
    static bool OwnsSkinItem(int32_t itemId);

    // The cell's parts as the slots name them (the god picture with its stars and quality frame
    // and the head picture included), then the cell itself.
    static void Build(engine::UINode& cell);

protected:
    void Awake() override;

private:
    void ShowLeftCount();
};
