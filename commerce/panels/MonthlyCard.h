#pragma once
// The monthly cards on screen: the shop's card cells (MonthlyCard with its daily collection,
// MonthlyCardTimes without one) and the main screen's badge (MonthlyCardStatus). They hold no
// state of their own: every drawing reads the player's record of the card, found by the card
// row's goods id, so a record replaced by a reply is the one drawn next.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ui/ItemIcon.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "player/PlayerSystem.h"
#include "protocol/SprotoTypeFwd.h"

namespace engine {
class GameObject;
class Transform;
class UINode;
}  // namespace engine
namespace table {
struct MonthlyCardDefine;
struct ShopDefine;
}  // namespace table
class PlayerModel;
class SpriteBlink;

// What both card cells share: the card row and its goods, the record, the state groups, buying.
class MonthlyCardCell : public engine::MonoBehaviour {
public:
    MonthlyCardCell() = default;
    MonthlyCardCell(const MonthlyCardCell&) = default;

    int32_t MonthlyCardId = 0;  // the card row's ID, layout data of the shop
    engine::Slot<engine::Button> BuyButton{this, "BeforePurch/BuyButton"};
    engine::Slot<engine::Text> PriceText{this, "BeforePurch/BuyButton/Price", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> BeforePurch{this, "BeforePurch"};
    engine::Slot<engine::GameObject> AfterReceive{this, "AfterReceive"};
    engine::Slot<engine::Text> ShopCardTip5{this, "DaysLeft"};
    const table::MonthlyCardDefine* monthlyCardDef = nullptr;
    std::shared_ptr<SprotoType::player::MonthlyCard> monthlyCard;

    PlayerModel* player() const;
    bool Purched() const;
    int64_t CardState() const;
    int64_t LeftDay() const;
    int64_t GetTs() const;

    virtual void Init() = 0;
    void OnClickBuy();
    // The purchase's reply, whatever its code: code 0 presents the rewards, puts the server's
    // record of the card in place (a reply without one keeps the old) and draws again.
    void OnPayed(const SprotoType::PayProduct::response& msg);

protected:
    void Awake() override;
    // The row, its goods and the record; false when the row or its goods is missing.
    bool FindRecord();
    const table::ShopDefine* Goods() const;
    // The store price in PriceText, when there is one.
    void ShowPrice();
    virtual void AfterPayed() {}

private:
    Follows<&PlayerSystem::on_monthly_card_change> m_followsCards{this, [](MonthlyCardCell& c) { c.Init(); }};
};

class MonthlyCard : public MonthlyCardCell {
public:
    MonthlyCard() = default;
    MonthlyCard(const MonthlyCard&) = default;

    engine::Slot<engine::Button> ReceiveButton{this, "ReceiveButton"};
    engine::Slot<engine::Text> ReceiveLeftTimeText{this, "ReceiveButton/LeftTime"};
    engine::Slot<engine::Transform> ItemParent{this, "Items"};
    engine::Slot<ItemIcon> ItemIcon_{this, "Items/ItemIcon"};
    engine::Slot<engine::GameObject> BeforeReceive{this, "BeforeReceive"};
    engine::Slot<engine::Text> Text_GetScore{this, "BeforePurch/GetScore"};

    void Init() override;
    // Collecting: only a card whose reward is ready asks the server (134); nothing changes here,
    // the reply's handler redraws every cell.
    void OnClickReceive();

    static void Build(engine::UINode& cell);

protected:
    void Awake() override;
    // A collected card counts down to its next reward and turns ready on screen when it is due
    // (the server is not told: the next collection asks it).
    void Update() override;
};

class MonthlyCardTimes : public MonthlyCardCell {
public:
    MonthlyCardTimes() = default;
    MonthlyCardTimes(const MonthlyCardTimes&) = default;

    void Init() override;

    static void Build(engine::UINode& cell);

protected:
    // The PvP chest grooves the active cards add open at once.
    void AfterPayed() override;
};

// The main screen's badge: an icon per card (rows 1, 3, 2 in that order), gleaming while the card
// is active, grey while it is not; its button opens the shop on the card tab.
class MonthlyCardStatus : public engine::MonoBehaviour {
public:
    static constexpr int32_t kCardIds[3] = {1, 3, 2};

    MonthlyCardStatus() = default;
    MonthlyCardStatus(const MonthlyCardStatus&) = default;

    engine::Slot<engine::Button> FuncButton{this, "", engine::SlotKind::Optional};
    engine::Slot<engine::Image> Icon0{this, "Icon0"};
    engine::Slot<engine::Image> Icon1{this, "Icon1"};
    engine::Slot<engine::Image> Icon2{this, "Icon2"};
    std::vector<engine::Image*> Icons;
    std::vector<SpriteBlink*> sbList;  // each icon's gloss, none for an icon without one

    void Refresh();

    static void Build(engine::UINode& badge);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
