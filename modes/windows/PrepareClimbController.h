#pragma once
// The climbing tower's prepare screen (PrepareClimb): a tower of level cells in a recycling list
// (two placeholders below floor 1, the floors up to five past the next one, two placeholders
// above), the shown floor's rewards, the attempts left, the time to the day's reset, the energy of
// a fight and the list of the tower's big rewards. A fight opens the level window on the floor;
// the battle and what it spends are the window's.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ui/UIController.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "modes/windows/PrepareDungen.h"

namespace engine {
class UINode;
}  // namespace engine
class ItemIcon;
class PrepareClimbController;

// One cell of the tower list; ids outside 1 to N are placeholders.
struct ClimbingTowerLevelData {
    int32_t id = 0;
    int32_t idx = 0;
    bool passed = false;
    bool first = false;
    bool last = false;
    bool selected = false;
    bool canFight = false;
};

class ClimbingTowerLevel : public engine::MonoBehaviour {
public:
    ClimbingTowerLevel() = default;
    ClimbingTowerLevel(const ClimbingTowerLevel&) = default;

    engine::Slot<engine::Text> LevelNameText{this, "LevelName"};
    engine::Slot<engine::GameObject> LineGo{this, "Line"};
    engine::Slot<engine::GameObject> FinalGo{this, "Final"};
    engine::Slot<engine::GameObject> PassGo{this, "Pass"};
    engine::Slot<engine::GameObject> SelectedGo{this, "Selected"};
    engine::Slot<engine::Button> CellButton{this, "Button"};
    std::shared_ptr<ClimbingTowerLevelData> data;
    PrepareClimbController* controller = nullptr;

    void Init(PrepareClimbController* owner, std::shared_ptr<ClimbingTowerLevelData> cell);

    static void Build(engine::UINode& cell);

protected:
    void Awake() override;
    void Update() override;
};

class ClimbTowerOneRewards : public engine::MonoBehaviour {
public:
    ClimbTowerOneRewards() = default;
    ClimbTowerOneRewards(const ClimbTowerOneRewards&) = default;

    engine::Slot<engine::GameObject> Geted{this, "Geted"};
    engine::Slot<ItemIcon> ItemTemplate{this, "Items/Item"};
    engine::Slot<engine::Text> LevelText{this, "Level"};

    void Init(int32_t climbId, int32_t lastPassId);
};

class ClimbTowerRewards : public engine::MonoBehaviour {
public:
    ClimbTowerRewards() = default;
    ClimbTowerRewards(const ClimbTowerRewards&) = default;

    engine::Slot<ClimbTowerOneRewards> OneRewards{this, "BigRewards/List/Row"};
    std::vector<ClimbTowerOneRewards*> rewardsList;

    // The floors of big rewards, highest first.
    static std::vector<int32_t> GetRewardsList();
    void Init(int32_t lastPassId);
};

class PrepareClimbController : public UIController {
public:
    PrepareClimbController() = default;
    PrepareClimbController(const PrepareClimbController&) = default;

    static constexpr float kJumpOffset = 500;

    std::vector<std::shared_ptr<ClimbingTowerLevelData>> levelList;
    engine::Slot<ItemIcon> ItemTemplate{this, "Window/Details/Rewards/Item"};
    engine::Slot<engine::Text> ResetTimeText{this, "Window/ResetTime"};
    engine::Slot<engine::Text> PlayCntText{this, "Window/PlayCount"};
    engine::Slot<engine::Slider> PlayCntSlider{this, "Window/PlayCountSlider"};
    engine::Slot<::BuyTicket> BuyTicket{this, "Window/BuyTicket"};
    engine::Slot<engine::GameObject> EnergyGo{this, "Window/Energy"};
    engine::Slot<engine::Text> EnergyCostText{this, "Window/Energy/Cost"};
    engine::Slot<engine::RecycleListView> loopListView{this, "Window/Tower"};
    engine::Slot<engine::Button> FightButton{this, "Window/Details/ButtonFight"};
    engine::Slot<engine::Button> PassedButton{this, "Window/Details/ButtonPassed"};
    float JumpOffset = kJumpOffset;
    engine::Slot<engine::GameObject> PassedGo{this, "Window/Details/Passed"};
    engine::Slot<engine::GameObject> UnPassGo{this, "Window/Details/UnPass"};
    engine::Slot<engine::Button> RewardsButton{this, "Window/ButtonRewards"};
    engine::Slot<engine::Button> CloseButton{this, "Window/ButtonClose"};
    engine::Slot<::ClimbTowerRewards> Rewards{this, ""};
    int32_t climbingTowerId = 0;
    std::shared_ptr<ClimbingTowerLevelData> curData;

    void Open() override;
    void UpdatePlayCount();
    void InitCurClimbingTower(const std::shared_ptr<ClimbingTowerLevelData>& data);
    void OnSelect(const std::shared_ptr<ClimbingTowerLevelData>& data);
    engine::ListItem* OnGetItemByIndex(engine::RecycleListView* view, int32_t index);
    void OnClickFight();
    void OnClickPassed();
    void OnclickRewards();

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void Update() override;

private:
    // The fight once no unfinished battle was resumed.
    void Fight();
};
