#pragma once
// The level window's dungeon block (PrepareDungen: the time to the day's reset, the fights left,
// the energy of a fight) and the extra-attempt purchase placed in it and in the climbing tower's
// panel (BuyTicket). The purchase is client-first: the counters and crystals change at once and
// the server's answer is not read.
#include <cstdint>
#include <vector>

#include "core/ui/PanelLinks.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "modes/PveSystem.h"

namespace engine {
class UINode;
}  // namespace engine

class BuyTicket : public engine::MonoBehaviour {
public:
    enum class TicketType : int32_t { Climb = 0, Dungen = 1 };

    BuyTicket() = default;
    BuyTicket(const BuyTicket&) = default;

    TicketType ticketType = TicketType::Climb;
    engine::Slot<engine::Button> BuyTicketCountButton{this, "ButtonBuy"};
    engine::Slot<engine::GameObject> BuyTicketGo{this, "Box"};
    engine::Slot<engine::Text> BuyTicketCostCrysalText{this, "Box/Crystal/Cost"};
    engine::Slot<engine::Text> BuyTicketCountLeftTimeText{this, "Box/Left"};
    engine::Slot<engine::Button> BuyTicketCancleButton{this, "Box/ButtonCancel"};
    engine::Slot<engine::Button> BuyTicketConfirmButton{this, "Box/ButtonConfirm"};
    engine::Slot<engine::GameObject> BuyTicketCrystalGo{this, "Box/Crystal"};

    int32_t TotalCount() const;
    int32_t NowCount() const;
    // The next purchase's price; 0 for another kind or a count the list has no price for.
    int32_t CostCrystal() const;

    void OnclickBuyTicketCount();
    void OnclickBuyTicketCancle();
    void OnclickBuyTicketConfirm();

    static void Build(engine::UINode& node, TicketType type);

protected:
    void Awake() override;

private:
    const std::vector<int32_t>* Prices() const;
    // The counts of the screen this purchase sits in, shown again.
    void RefreshCounts();
    // A purchase the server refused has been undone: the counts shown follow.
    Follows<&PveSystem::OnTicketRefunded> m_followsRefunds{this, [](BuyTicket& c, bool dungeon) {
                                                               if (dungeon == (c.ticketType == TicketType::Dungen))
                                                                   c.RefreshCounts();
                                                           }};
    // A purchase is offered only for a count inside the price list (a negative count from the
    // server would index before it).
    bool CanBuy() const;
};

class PrepareDungen : public engine::MonoBehaviour {
public:
    PrepareDungen() = default;
    PrepareDungen(const PrepareDungen&) = default;

    engine::Slot<engine::Text> ResetText{this, "ResetTime"};
    engine::Slot<engine::Text> PlayTimes{this, "PlayTimes"};
    engine::Slot<engine::Slider> PlaySlider{this, "PlaySlider"};
    engine::Slot<engine::Text> Text_CostEnergy{this, "Energy/Cost"};
    engine::Slot<::BuyTicket> BuyTicket{this, "BuyTicket"};

    void Init();
    void UpdatePlayTimes();
    void UpdateResetTime();

    static void Build(engine::UINode& node);

protected:
    void Update() override;
};
