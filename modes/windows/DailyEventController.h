#pragma once
// The daily zones window (DailyEvent): a tab per zone of the day's list with its locks, plays and
// closed marks; a tab's click shows the zone's mode panel inside it. The window also carries the
// sweep note, the countdown to the daily reset and the sweep result window, which the daily zones
// manager's accepted sweep replies fill (the window is the manager's DailyZoneView while it lives).
#include <cstdint>
#include <vector>

#include "core/ui/PanelLinks.h"
#include "core/ui/UIController.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/windows/SweepWindow.h"
#include "modes/windows/UnlockSweepTips.h"

namespace engine {
class UINode;
}  // namespace engine

class DailyMode;

class DailyEventToggle : public engine::MonoBehaviour {
public:
    using DailyEventData = DailyInstanceZoneSystem::DailyEventData;

    DailyEventToggle() = default;
    DailyEventToggle(const DailyEventToggle&) = default;

    engine::Slot<engine::Text> TitleText{this, "Title"};
    engine::Slot<engine::Text> DescText{this, "Desc"};
    engine::Slot<engine::Text> Desc2Text{this, "Desc2"};
    engine::Slot<engine::Text> OpenDayDescText{this, "OpenDay"};
    engine::Slot<engine::GameObject> UnlockGo{this, "Unlock"};
    engine::Slot<engine::Text> NeedStarText{this, "Unlock/NeedStar"};
    engine::Slot<engine::Slider> StarSlider{this, "Unlock/StarSlider"};
    engine::Slot<engine::GameObject> LockByPveGo{this, "LockByPve"};
    engine::Slot<engine::Text> NeedPveText{this, "LockByPve/NeedPve"};
    engine::Slot<engine::GameObject> ClosedGo{this, "Closed"};
    engine::Slot<engine::GameObject> CloseGo1{this, "Close1"};
    engine::Slot<engine::Text> PlayTimesText{this, "PlayTimes"};
    engine::Slot<engine::Text> PlayTimesText1{this, "PlayTimes1"};
    engine::Slot<engine::Slider> PlayTimesSlider{this, "PlayTimesSlider"};
    engine::Slot<engine::Image> Icon{this, "Icon"};
    engine::Slot<engine::Button> DailyButton{this, "Button"};
    engine::Slot<engine::GameObject> DetailGo{this, "Detail"};
    std::vector<engine::GameObject*> ModeList;
    DailyEventData dailyData;
    engine::Slot<engine::Button> Button_Jump{this, "ButtonJump"};
    bool close = false;

    int32_t TotoalTimes() const;
    void Init(const DailyEventData& data);
    void OnclickButton();
    // The mode panel the last click showed; nullptr before one.
    DailyMode* ModePanel() const { return m_mode; }

    static void Build(engine::UINode& tab);

protected:
    void Awake() override;

private:
    DailyMode* m_mode = nullptr;
};

class DailyEventController : public UIController, public DailyZoneView {
public:
    DailyEventController() = default;
    DailyEventController(const DailyEventController&) = default;

    engine::Slot<DailyEventToggle> DailyTabTemplate{this, "Window/Tabs/Tab"};
    engine::Slot<engine::Text> EndTimeText{this, "Window/EndTime"};
    engine::Slot<::UnlockSweepTips> UnlockSweepTips{this, "Window/UnlockSweepTips"};
    engine::Slot<::SweepWindow> SweepWindow{this, "SweepWindow"};
    engine::Slot<engine::Button> CloseButton{this, "Window/ButtonClose"};

    void Open() override;
    void Close() override;

    // DailyZoneView
    bool IsOpen() const override;
    void Init() override;
    void FinishSweep(int32_t zoneId, int32_t grade, const SprotoType::InstanceZoneSweep::response& reply) override;

    // The tab of list entry i, once a fill made it.
    DailyEventToggle* Tab(int32_t i) const;

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void Update() override;

private:
    OffersView<&DailyInstanceZoneSystem::m_view> m_offersZones{this};
};

// The main screen's daily-event button ("BottomRight/Grid/ButtonDailyEvent" of the main panel, the
// path the tutorial points at): no operation of the main screen opens the zones window, so the
// button's own binding does. The main screen's template makes it with Build.
class DailyEventButton : public engine::MonoBehaviour {
public:
    static constexpr const char* kName = "ButtonDailyEvent";

    DailyEventButton() = default;
    DailyEventButton(const DailyEventButton&) = default;

    engine::Slot<engine::Button> Button{this, ""};

    // The button as a child of the main screen's grid.
    static void Build(engine::UINode& grid);

protected:
    void Awake() override;
};
