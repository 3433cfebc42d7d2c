#pragma once
// Small widgets placed on screens and configured where they are placed: the red dot of a mode's
// entry button (TipsRed), the energy bar with its regeneration countdown and purchase button
// (EnergyBar), and the decorative assistant figure (Assistant). Nothing makes them at run time;
// a screen's template builds them with their Build functions.
#include <cstdint>

#include "core/ui/PanelLinks.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "modes/PveMapViews.h"
#include "player/ItemSystem.h"

namespace engine {
class Animation;
class UINode;
}  // namespace engine

// A polled flag: recomputed on one frame in 20, so it lags a change by at most 20 frames.
class TipsRed : public engine::MonoBehaviour, public PveMapRedDotView {
public:
    enum class TipsType : int32_t { ShopMonthlyCard = 0, DailyEvent = 1, Dungen = 2, Pvp = 3, ClimbingTower = 4 };

    TipsRed() = default;
    TipsRed(const TipsRed&) = default;

    TipsType tipsType = TipsType::ShopMonthlyCard;
    engine::Slot<engine::GameObject> RedPointGo{this, "New", engine::SlotKind::Optional};
    // What the last computation found.
    bool lit = false;

    void UpdateRedState();
    // PveMapRedDotView
    void SetWidgetEnabled(bool enabled) override { SetEnabled(enabled); }
    void HideRedPoint() override;
    // Whether the kind has something to collect or play now; a kind the game does not have is
    // always lit.
    static bool IsLit(TipsType type);

    static void Build(engine::UINode& node, TipsType type);

protected:
    void Update() override;
};

class EnergyBar : public engine::MonoBehaviour {
public:
    EnergyBar() = default;
    EnergyBar(const EnergyBar&) = default;

    engine::Slot<engine::Button> BuyButton{this, "ButtonBuy"};
    engine::Slot<engine::Text> TimeText{this, "Time"};
    engine::Slot<engine::Text> EnergyText{this, "Energy"};
    engine::Slot<engine::Slider> EnergySlider{this, "Slider", engine::SlotKind::Optional};
    // Seconds to the next countdown text.
    float SecondTimeA = 1;

    // The count against the cap, the bar, the countdown shown only below the cap.
    void Refresh();

    static void Build(engine::UINode& node);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    FollowsItem m_followsEnergy{this, ItemId::Energy, &EnergyBar::Refresh};
};

class Assistant : public engine::MonoBehaviour {
public:
    Assistant() = default;
    Assistant(const Assistant&) = default;

    engine::Animation* anim = nullptr;
    // The wait of the last beckon, in whole seconds (0: none yet), and whether it still runs.
    int32_t lastWait = 0;
    bool beckoning = false;

    static void Build(engine::UINode& node);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // Waits, then ends: no beckon animation follows yet.
    engine::Routine Beckon();
};
