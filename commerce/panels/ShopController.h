#pragma once
// The shop panel (UIPanel::Shop): the player's currencies, the goods sections (ShopGroup, one per
// ShowGroup the layout names), the two rotating markets with their countdowns and refreshes, and
// the tabs (ShopToggle). Goods cells other than real-money ones buy through the confirm dialog
// (UIPanel::ShopInfo). Its open arguments: [0] the tab (ShopToggle, or its number; Chest by
// default), [1] the panel to open again when the shop closes (UIPanel, or its number), [2] the
// scene object to show again then, only when [1] is the rune-weapon panel.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commerce/CommercePanelArgs.h"
#include "commerce/ShopToggle.h"
#include "commerce/panels/MarketShopIcon.h"
#include "commerce/panels/MonthlyCard.h"
#include "commerce/panels/ShopGoods.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/UIPanel.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "player/HeroSystem.h"
#include "player/PlayerSystem.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine
namespace table {
class Config;
struct ShopDefine;
}  // namespace table

// One section of goods: the rows of the Shop table whose ShowGroup is `group`, in table order,
// found once per loaded configuration and kept; one cell each, copied from the template.
class ShopGroup : public engine::MonoBehaviour {
public:
    ShopGroup() = default;
    ShopGroup(const ShopGroup&) = default;

    int32_t group = 0;
    engine::Slot<engine::GameObject> GoodsParent{this, "Goods"};
    engine::Slot<ShopGoods> ShopGoodsModel{this, "Goods/Cell"};
    std::vector<const table::ShopDefine*> goodsList;

    void Init();
    // The section's cells in order (the active ones are the rows').
    std::vector<ShopGoods*> Cells() const;

private:
    // The configuration goodsList points into, held: a restart loads another while this panel
    // stays, and the rows are found again in it.
    std::shared_ptr<const table::Config> m_listedFrom;
};

class ShopController : public ArgsPanel<ShopArgs> {
public:
    ShopController() = default;
    ShopController(const ShopController&) = default;

    engine::Slot<engine::Text> Text_CrystalNum{this, "Res/Crystal"};
    engine::Slot<engine::Text> Text_GemStoneNum{this, "Res/GemStone"};
    engine::Slot<engine::Text> Text_IronNumText{this, "Res/Iron"};
    engine::Slot<engine::Text> Text_StardustNum{this, "Res/Stardust"};
    engine::Slot<engine::Text> Text_CoinNum{this, "Res/Coin"};
    engine::Slot<engine::Text> PurpleCntText{this, "Pages/PupleShop/Coin"};
    engine::Slot<engine::Text> TowerCommonPieceCountText{this, "Res/TowerPiece"};
    engine::Slot<engine::Text> TextKey{this, "Res/Key"};
    engine::Slot<engine::Text> TextHeroKey{this, "Res/HeroKey"};
    engine::Slot<engine::Button> AddGemStone{this, "Res/AddGemStone"};
    engine::Slot<engine::Button> AddCrystal{this, "Res/AddCrystal"};
    engine::Slot<engine::Button> CloseButton{this, "CloseButton"};
    engine::Slot<engine::Button> Button_Refresh{this, "Pages/BlackShop/ButtonRefresh"};
    engine::Slot<engine::Button> Button_RefreshPurple{this, "Pages/PupleShop/ButtonRefresh"};
    engine::Slot<engine::ToggleGroup> ToggleGroup{this, "Toggles"};
    engine::Slot<engine::Toggle> Toggle_Crystal{this, "Toggles/Crystal"};
    engine::Slot<engine::Text> Text_RefreshTime{this, "Pages/BlackShop/RefreshTime"};
    engine::Slot<BlackShopIcon> BlackShopModel{this, "Pages/BlackShop/List/Cell"};
    engine::Slot<engine::Text> Text_RefreshPurpleTime{this, "Pages/PupleShop/RefreshTime"};
    engine::Slot<PurpleShopIcon> PurpleShopModel{this, "Pages/PupleShop/List/Cell"};

    // In ShopToggle order.
    std::vector<engine::Toggle*> Toggles;
    std::vector<ShopGroup*> ShopGroupList;
    std::vector<BlackShopIcon*> BlackShopIconList;
    std::vector<PurpleShopIcon*> PurpleShopIconList;
    // The card tab's cells (the layout names their cards).
    std::vector<MonthlyCard*> MonthlyCard_;
    MonthlyCardTimes* MonthlyCardTimes_ = nullptr;
    int32_t stardust = 0;

    void Open() override;
    void Close() override;

    // The buy action of every goods cell that is not real money: the confirm dialog.
    void BuyGoods(ShopGoods& goods);
    // Both markets again (a skin change marks owned skins).
    void UpdateShop();
    void InitBlackShop();
    void InitPrupleShop();
    // The refreshes of the markets (0 black, 1 purple) and their replies.
    void OnClickRefresh(int32_t marketType);
    void SplashResult(bool success);
    void SplashPurpleResult(bool success);
    void OnToggleCrystalChange(bool on);
    // Opens the shop on its crystal tab, with the panel to go back to when there is one.
    static void OpenCrystalTab(std::optional<UIPanel> back);

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void Update() override;

private:
    // The tabs' pages, in ShopToggle order.
    std::vector<engine::GameObject*> m_pages;
    Follows<&PlayerSystem::on_blackmarket_change> m_followsBlackMarket{this, &ShopController::InitBlackShop};
    Follows<&PlayerSystem::on_purplemarket_change> m_followsPurpleMarket{this, &ShopController::InitPrupleShop};
    Follows<&HeroSystem::Event_HeroSkinChange> m_followsSkins{this, &ShopController::UpdateShop};
    void ShowResources();
    void SelectTab();
    void OnRefreshConfirmed(int32_t marketType, int32_t cost);
    engine::Routine NeedCrystal();
};
