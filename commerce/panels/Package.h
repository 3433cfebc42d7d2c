#pragma once
// The gift packages on screen: the package panel (UIPanel::Package) with one tab per running offer
// (PackageToggle), and the main screen's entry (PackageEnter) that shows one offer at a time in
// two sliding slots (PackageIcon), changing every 10 s. The offers are the player model's
// (IntroduceGiftList, filtered before each use); a tab or slot keeps a copy of its offer, so a
// filter that drops offers never leaves one pointing into the list.
//
// Pictures: a built-in texture by name, or, for an address beginning with "http", the default
// picture until the downloader announces the one of that address (DownloadTexture::DownloadEvent).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "commerce/CommercePanelArgs.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "protocol/SprotoTypeFwd.h"

namespace engine {
class GameObject;
class Texture2D;
class Transform;
class UINode;
}  // namespace engine

namespace commerce {
// Above this length (900 days) an offer is permanent: no remaining time is shown.
inline constexpr int64_t kPermanentOffer = 77760000;
// The same offer: its row, group and start.
bool SameOffer(const PlayerModel::IntroduceGift& a, const PlayerModel::IntroduceGift& b);
}  // namespace commerce

// One tab of the package panel.
class PackageToggle : public engine::MonoBehaviour {
public:
    PackageToggle() = default;
    PackageToggle(const PackageToggle&) = default;

    engine::Slot<engine::Text> PackageName{this, "Name"};
    engine::Slot<engine::Text> LeftTimeText{this, "LeftTime"};
    engine::Slot<engine::RawImage> IconImage{this, "Icon"};
    std::shared_ptr<engine::Texture2D> DefaultIcon;
    int64_t endTs = 0;  // in 64 bits: a long offer's end passes the 32-bit range
    PlayerModel::IntroduceGift Package;

    void Init(const PlayerModel::IntroduceGift& pack, int64_t end);
    void SetEndTs(int64_t end);
    // The remaining time; hidden for a permanent offer and once the end has passed.
    void ShowLeftTime();

    static void Build(engine::UINode& tab);

protected:
    void Awake() override;
    void Update() override;
};

class PackageController : public ArgsPanel<PackageArgs> {
public:
    PackageController() = default;
    PackageController(const PackageController&) = default;

    engine::Slot<engine::Transform> ToggleParent{this, "Tabs"};
    engine::Slot<PackageToggle> PackageToggle_{this, "Tabs/Tab"};
    engine::Slot<engine::ToggleGroup> ToggleGroup{this, "Tabs"};
    engine::Slot<engine::Transform> ItemParent{this, "Items"};
    engine::Slot<ItemIcon> Item{this, "Items/ItemIcon"};
    engine::Slot<engine::Text> PackageName{this, "Name"};
    engine::Slot<engine::Text> PackageInfo{this, "Info"};
    engine::Slot<engine::Button> BuyButton{this, "BuyButton"};
    engine::Slot<engine::Text> PriceText{this, "BuyButton/Price"};
    engine::Slot<engine::Text> TimeLeftText{this, "TimeLeft"};
    engine::Slot<engine::Text> PriceBeforeText{this, "Discount/PriceBefore"};
    engine::Slot<engine::Text> DiscountText{this, "Discount/Rate"};
    engine::Slot<engine::GameObject> DiscountGo{this, "Discount"};
    engine::Slot<engine::RawImage> BgImage{this, "Bg"};
    engine::Slot<engine::Text> Text_GetScore{this, "GetScore"};
    engine::Slot<engine::Button> CloseButton{this, "CloseButton"};

    // The offer shown; no row while none is.
    PlayerModel::IntroduceGift package;
    // Downloaded backgrounds by address, kept while the panel is open.
    std::map<std::string, std::shared_ptr<engine::Texture2D>> Textures;
    std::vector<engine::Toggle*> Toggles;

    void Open() override;
    void Close() override;
    // The rebuild: one tab per running offer, then the shown offer again (or the first when it
    // went; the panel closes itself when none is left).
    void Init();
    void OnToggleChanged(bool isOn);
    void InitOneGift(const PlayerModel::IntroduceGift& pack);
    void OnClickBuy();
    // The purchase's reply, whatever its code.
    void OnPayed(const SprotoType::PayProduct::response& msg);

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void Update() override;

private:
    void InitAllGift();
    Follows<&PlayerSystem::on_package_change> m_followsPackages{this, [](PackageController& c) { c.Init(); }};
    // Selects the tab of `wanted` (the first without it or when it is not listed); none: closes.
    void OpenToggle(const PlayerModel::IntroduceGift& wanted);
    void ShowBackground(const std::string& url, const std::shared_ptr<engine::Texture2D>& picture);
};

// One slot of the main screen's entry.
class PackageIcon : public engine::MonoBehaviour {
public:
    PackageIcon() = default;
    PackageIcon(const PackageIcon&) = default;

    engine::Slot<engine::RawImage> BgImage{this, ""};
    engine::Slot<engine::Text> NameText{this, "Name"};
    engine::Slot<engine::Text> LeftTimeText{this, "LeftTime"};
    engine::Slot<engine::Button> IconButton{this, ""};
    std::shared_ptr<engine::Texture2D> DefaultIcon;
    PlayerModel::IntroduceGift pack;

    // Seconds left of the offer, in 64 bits.
    int64_t LeftTime() const;
    void Init(const PlayerModel::IntroduceGift& gift);

    static void Build(engine::UINode& slot);

protected:
    void Awake() override;
    void Update() override;
};

// The main screen's entry: its own copy of the running offers, one shown at a time.
class PackageEnter : public engine::MonoBehaviour {
public:
    static constexpr float kShowSeconds = 10;
    static constexpr float kSlideSeconds = 1;
    static constexpr float kSlotStep = 100;

    PackageEnter() = default;
    PackageEnter(const PackageEnter&) = default;

    engine::Slot<PackageIcon> Icon0{this, "Icon0"};
    engine::Slot<PackageIcon> Icon1{this, "Icon1"};
    std::vector<PackageIcon*> PackageIconGo;  // the two slots
    float time = kShowSeconds;
    int32_t dataIndex = 0;
    int32_t iconIndex = 0;
    std::vector<PlayerModel::IntroduceGift> giftList;

    // Called by the main screen whenever it opens, and on the package-changed event.
    void Init();

    static void Build(engine::UINode& entry);

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowNext();
    Follows<&PlayerSystem::on_package_change> m_followsPackages{this, [](PackageEnter& c) { c.Init(); }};
};
