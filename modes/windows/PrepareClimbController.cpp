/*
 * Turns the player's climbing record and the tower table into a recycling list of level cells and
 * a details block for one of them. Open rebuilds levelList from the last passed floor and selects
 * a cell; the list then asks OnGetItemByIndex for widgets, which share the data objects through
 * shared_ptr. A tapped cell reports to OnSelect, which moves the selected flag, and the cells pick
 * it up in their own Update. InitCurClimbingTower fills the details and notes the choice twice, in
 * climbingTowerId and curData, which Fight reads before it opens the level window.
 */
#include "modes/windows/PrepareClimbController.h"

#include <algorithm>
#include <any>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PersonalRules.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveSystem.h"
#include "modes/map/PveCameraBlur.h"
#include "modes/windows/PrepareDungen.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "screens/heroes/ScreenParts.h"
#include "screens/widgets/ModeWidgets.h"

namespace {

using screenparts::SetShown;
using screenparts::SetText;

using accessors::Tables;
const table::CommonDefine* CommonRow() { return Tables() ? Tables()->GetCommon() : nullptr; }

const SprotoType::player::ClimbingTower* ClimbingRecord() {
    return PveSystem::Instance ? PveSystem::Instance->ClimbingTower.get() : nullptr;
}

// The stored last passed floor, never above the top one: a record past the tower shows as the
// finished tower, so one cell is always selected.
int32_t LastPassed(int32_t floors) {
    const SprotoType::player::ClimbingTower* tower = ClimbingRecord();
    const int64_t passed = tower ? tower->id() : 0;
    // Clamped in 64 bits before the narrowing, so no record value can wrap: with 20 floors an id
    // of 25 gives 20, and a negative id or a missing record gives 0.
    return static_cast<int32_t>(std::clamp<int64_t>(passed, 0, floors));
}

// The row count doubles as the number of the top floor, so the table's ids must run from 1 to N
// without gaps.
int32_t Floors() { return Tables() ? static_cast<int32_t>(Tables()->ClimbingTower.size()) : 0; }

// Exactly `pairs.size() / 2` active item cells under the template's parent, filled in turn.
void FillItems(ItemIcon* model, const std::vector<int32_t>& pairs, int32_t count) {
    // count may be less than the number of pairs (a passed floor asks for 0) but not more, as
    // pairs is indexed unchecked. Cell j takes entries 2j and 2j + 1: six numbers fill three
    // icons.
    if (!model) return;
    UIManager::ClonePrefab(model->gameObject(), count);
    engine::Transform* parent = model->transform()->parent();
    for (int32_t j = 0; j < count && parent && j < parent->childCount(); ++j)
        if (auto* icon = parent->GetChild(j)->gameObject()->GetComponent<ItemIcon>())
            icon->UpdateIcon(pairs[static_cast<size_t>(2 * j)], pairs[static_cast<size_t>(2 * j + 1)]);
}

constexpr const char* kPlaceholder = "Placeholder";

}  // namespace

// ---- a tower cell -------------------------------------------------------------------------------

void ClimbingTowerLevel::Build(engine::UINode& cell) {
    cell.Add<engine::ListItem>();
    cell.Add<ClimbingTowerLevel>();
    cell.Button("Button").Stretch();
    cell.Image("Line", "climb_line").Size(20, 80).Pos(0, -100).Raycast(false);
    cell.Image("Final", "climb_final").Size(300, 120).Pos(0, 120).Raycast(false);
    cell.Image("Pass", "climb_pass").Size(60, 60).Pos(100, 0).Raycast(false);
    cell.Image("Selected", "climb_selected").Size(300, 200).Raycast(false);
    cell.Text("LevelName").Size(200, 40).Raycast(false);
}

// Registered once per widget, while the list may hand the same widget to another floor later. So
// the handler reads controller and data at the moment of the tap.
void ClimbingTowerLevel::Awake() {
    if (CellButton)
        CellButton->onClick.AddListener(
            [this] {
                if (controller && data) controller->OnSelect(data);
            },
            Life());
}

// Each part is set both ways, shown or hidden; otherwise a reused widget would keep the marks of
// its former floor.
void ClimbingTowerLevel::Init(PrepareClimbController* owner, std::shared_ptr<ClimbingTowerLevelData> cell) {
    controller = owner;
    data = std::move(cell);
    if (!data) return;
    SetText(LevelNameText.get(), std::to_string(data->id));
    SetShown(LineGo.get(), !data->last);
    SetShown(FinalGo.get(), data->last);
    SetShown(PassGo.get(), data->passed);
    SetShown(SelectedGo.get(), data->selected);
}

// OnSelect changes only the shared data and touches no widget; this poll is what moves the
// highlight from the old cell to the new one.
void ClimbingTowerLevel::Update() {
    if (data) SetShown(SelectedGo.get(), data->selected);
}

// ---- the big rewards ----------------------------------------------------------------------------

void ClimbTowerOneRewards::Init(int32_t climbId, int32_t lastPassId) {
    SetShown(Geted.get(), lastPassId >= climbId);
    SetText(LevelText.get(), Corvane::UILocalize::Get("UI_Climb_Checkpoint", std::to_string(climbId)));
    const table::ClimbingTowerDefine* row = Tables() ? Tables()->GetClimbingTowerByid(climbId) : nullptr;
    const std::vector<int32_t> none;
    const std::vector<int32_t>& pairs = row ? row->Reward : none;
    FillItems(ItemTemplate.get(), pairs, static_cast<int32_t>(pairs.size() / 2));
}

// Walks the rows backwards, so highest first holds as long as the table is in ascending id order;
// nothing sorts here.
std::vector<int32_t> ClimbTowerRewards::GetRewardsList() {
    std::vector<int32_t> floors;
    if (!Tables()) return floors;
    const auto& rows = Tables()->ClimbingTower;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (it->BigReward == 1) floors.push_back(it->id);
    return floors;
}

void ClimbTowerRewards::Init(int32_t lastPassId) {
    // The rows of an earlier call go first, or every tap on the rewards button would append the
    // whole list again.
    UIManager::ClearChildren(rewardsList);
    if (!OneRewards) return;
    engine::GameObject* model = OneRewards->gameObject();
    for (int32_t floor : GetRewardsList()) {
        engine::GameObject* copy = UIManager::CloneChildrenActive(model, true);
        auto* row = copy ? copy->GetComponent<ClimbTowerOneRewards>() : nullptr;
        if (!row) continue;
        row->Init(floor, lastPassId);
        rewardsList.push_back(row);
    }
}

// ---- the panel ----------------------------------------------------------------------------------

void PrepareClimbController::Build(engine::UINode& root) {
    // Opened over the campaign map, which blurs behind it.
    root.Add<PveCameraBlur>();
    root.Add<ClimbTowerRewards>();
    root.Button("Blur").Stretch().Tint({0, 0, 0, 0.6f});
    engine::UINode window = root.Child("Window").Stretch();
    window.Text("Title", "UI_ClimbingTower").Size(500, 50).Pos(0, 330);
    engine::UINode tower = window.List("Tower").Size(400, 640).Pos(-350, 0);
    // All five templates get the same parts; their names must match the ones OnGetItemByIndex asks
    // for.
    for (const char* name : {kPlaceholder, "CloneA", "CloneB_left", "CloneC", "CloneB_right"}) {
        engine::UINode cell = tower.ListTemplate(name, 200);
        ClimbingTowerLevel::Build(cell);
    }
    // Each fight costs energy: the window shows what is left and sells more.
    engine::UINode energyLeft = window.Child("EnergyBar");
    EnergyBar::Build(energyLeft);
    energyLeft.Pos(-400, 330);
    window.Text("ResetTime").Size(300, 40).Pos(420, 330);
    window.Text("PlayCount").Size(200, 40).Pos(200, 250);
    engine::UINode buy = window.Child("BuyTicket").Pos(380, 250);
    BuyTicket::Build(buy, BuyTicket::TicketType::Climb);
    window.Slider("PlayCountSlider").Size(200, 20).Pos(200, 220);
    engine::UINode energy = window.Child("Energy").Size(200, 40).Pos(200, -200);
    energy.Image("Icon", "icon_energy").Size(40, 40).Pos(-80, 0);
    energy.Text("Cost").Size(150, 40).Pos(20, 0);
    engine::UINode details = window.Child("Details").Size(600, 400).Pos(200, 0);
    engine::UINode rewards = details.Child("Rewards").Size(600, 120).Pos(0, 60);
    rewards.Add<engine::HorizontalLayoutGroup>();
    rewards.Child("Item").Size(100, 100).Add<ItemIcon>();
    details.Image("Passed", "climb_passed").Size(200, 60).Pos(0, 60);
    details.Child("UnPass").Size(10, 10);
    details.Button("ButtonFight", "btn_yellow", "UI_Fight").Size(200, 80).Pos(100, -150);
    details.Button("ButtonPassed", "btn_gray", "UI_Passed").Size(200, 80).Pos(-150, -150);
    window.Button("ButtonRewards", "btn_rewards").Size(100, 100).Pos(-600, 300);
    window.Button("ButtonClose", "btn_close").Size(80, 80).Pos(600, 330);
    engine::UINode big = root.Child("BigRewards").Stretch();
    engine::UINode list = big.Child("List").Size(800, 600);
    list.Add<engine::VerticalLayoutGroup>();
    engine::UINode row = list.Child("Row").Size(800, 140);
    row.Add<ClimbTowerOneRewards>();
    row.Text("Level").Size(200, 40).Pos(-280, 0);
    row.Image("Geted", "climb_got").Size(80, 80).Pos(340, 0);
    engine::UINode items = row.Child("Items").Size(500, 120).Pos(40, 0);
    items.Add<engine::HorizontalLayoutGroup>();
    items.Child("Item").Size(100, 100).Add<ItemIcon>();
    row.Active(false);
}

void PrepareClimbController::Awake() {
    const table::CommonDefine* common = CommonRow();
    const int32_t power = common ? common->ClimbingTowerUsePower : 0;
    SetShown(EnergyGo.get(), power > 0);
    SetText(EnergyCostText.get(), Corvane::UILocalize::Get("UI_EnergyUse", std::to_string(power)));
    if (FightButton) FightButton->onClick.AddListener([this] { OnClickFight(); }, Life());
    if (PassedButton) PassedButton->onClick.AddListener([this] { OnClickPassed(); }, Life());
    if (RewardsButton) RewardsButton->onClick.AddListener([this] { OnclickRewards(); }, Life());
    if (CloseButton) CloseButton->onClick.AddListener([this] { UIManager::Close(this); }, Life());
    // The callback's range check answers nullptr while levelList is still empty; Open sets the
    // real count.
    if (loopListView)
        loopListView->InitListView(
            4, [this](engine::RecycleListView* view, int32_t index) { return OnGetItemByIndex(view, index); });
}

void PrepareClimbController::Open() {
    UIController::Open();
    UpdatePlayCount();
    const int32_t floors = Floors();
    const int32_t passed = LastPassed(floors);
    // Two placeholders stand at each end, so the whole tower takes floors + 4 cells; the other
    // bound cuts the view off five floors past the next one. With 20 floors and 3 passed it is
    // min(24, 13) = 13: ids -1 to 11, of which 1 to 9 are floors.
    const int32_t count = std::min(floors + 4, passed + 10);
    levelList.clear();
    curData = nullptr;
    for (int32_t i = -1; i <= count - 2; ++i) {
        auto cell = std::make_shared<ClimbingTowerLevelData>();
        cell->id = i;
        cell->idx = i + 1;
        cell->passed = i <= passed;
        cell->first = i == 1;
        cell->last = i == floors;
        // Normally the next floor is selected, after 3 passed floor 4. A finished tower has no
        // next floor, so its top one is taken; the last branch is left for an empty table, where
        // passed and floors are both 0.
        if (passed < floors)
            cell->selected = i == passed + 1;
        else if (passed != 0)
            cell->selected = i == passed;
        else
            cell->selected = i == 1;
        // With 3 of 20 passed, ids up to 4 can be fought and 5 onwards are locked. On a finished
        // tower the + 1 drops out, as it would open a placeholder.
        cell->canFight = passed != floors ? i <= passed + 1 : i <= passed;
        if (cell->selected) curData = cell;
        levelList.push_back(std::move(cell));
    }
    if (loopListView) {
        loopListView->SetListItemCount(static_cast<int32_t>(levelList.size()), false);
        loopListView->RefreshAllShownItem();
    }
    if (curData) {
        InitCurClimbingTower(curData);
        // Takes the list position, not the floor number (floor 4 sits at position 5), and must
        // follow SetListItemCount so that the position exists.
        if (loopListView) loopListView->MovePanelToItemIndex(curData->idx, JumpOffset);
    }
}

// Also called by BuyTicket::RefreshCounts after a purchase, so it reads the record afresh. With 3
// of 5 attempts left the text is 3/5 and the bar 0.6.
void PrepareClimbController::UpdatePlayCount() {
    const SprotoType::player::ClimbingTower* tower = ClimbingRecord();
    const int64_t left = tower ? tower->count() : 0;
    const table::CommonDefine* common = CommonRow();
    const int32_t max = common ? common->ClimbingTowerMaxCount : 0;
    SetText(PlayCntText.get(), base::Format("{0}/{1}", left, max));
    // A maximum of 0 would divide by zero: the bar is full while attempts are left.
    if (PlayCntSlider)
        PlayCntSlider->SetValue(max != 0 ? static_cast<float>(left) / static_cast<float>(max) : (left > 0 ? 1.f : 0.f));
}

engine::ListItem* PrepareClimbController::OnGetItemByIndex(engine::RecycleListView* view, int32_t index) {
    const int32_t count = static_cast<int32_t>(levelList.size());
    if (!view || index < 0 || index >= count) return nullptr;
    const char* name = kPlaceholder;
    // The first two and last two positions are placeholders. Between them the templates repeat
    // every four: positions 2, 3, 4, 5 (floors 1 to 4) give CloneA, CloneB_left, CloneC,
    // CloneB_right, and position 6 starts again with CloneA.
    if (index >= 2 && index < count - 2) {
        if (index % 2 == 0)
            name = (index - 2) % 4 == 0 ? "CloneA" : "CloneC";
        else
            name = (index + 1) % 4 == 0 ? "CloneB_left" : "CloneB_right";
    }
    engine::ListItem* item = view->NewListViewItem(name);
    if (!item) return nullptr;
    if (auto* cell = item->gameObject()->GetComponent<ClimbingTowerLevel>())
        cell->Init(this, levelList[static_cast<size_t>(index)]);
    return item;
}

void PrepareClimbController::OnSelect(const std::shared_ptr<ClimbingTowerLevelData>& data) {
    if (!data) return;
    // Cleared across the whole list, not just on curData: a tapped placeholder gets the flag
    // without becoming curData.
    for (const auto& cell : levelList) cell->selected = false;
    data->selected = true;
    InitCurClimbingTower(data);
}

void PrepareClimbController::InitCurClimbingTower(const std::shared_ptr<ClimbingTowerLevelData>& data) {
    if (!data) return;
    base::LogDebug("climb " + std::to_string(data->id));
    // The number is set before the row lookup and curData after it. For an id without a row the
    // details therefore stay on the former floor, and Fight must look the row up again.
    climbingTowerId = data->id;
    const table::ClimbingTowerDefine* row = Tables() ? Tables()->GetClimbingTowerByid(data->id) : nullptr;
    if (!row) return;
    const int32_t k = data->passed ? 0 : static_cast<int32_t>(row->Reward.size() / 2);
    FillItems(ItemTemplate.get(), row->Reward, k);
    // Gray is only a look; the order of floors is enforced in Fight.
    if (FightButton) XUtility::SetGray(FightButton->gameObject()->GetComponent<engine::Image>(), !data->canFight);
    curData = data;
    SetShown(PassedGo.get(), data->passed);
    SetShown(UnPassGo.get(), !data->passed);
}

void PrepareClimbController::Update() {
    if (!ResetTimeText) return;
    const int32_t resetTs = DailyInstanceZoneSystem::Instance ? DailyInstanceZoneSystem::Instance->DailyResetTs : 0;
    // Unlike the dungeon block, which says "TimeOver", this counts on to a day later once the
    // reset has passed.
    const int64_t left = modes::ClimbWindowCountdown(resetTs, GameTime::GameSystemTime());
    ResetTimeText->SetText(Common::TimeShow(static_cast<int32_t>(left)));
}

void PrepareClimbController::OnClickFight() {
    // The callback may run later, when this panel could be gone, so the Ref is asked at that
    // moment instead of a captured this. Without a battle system the fight goes on directly.
    engine::Ref<PrepareClimbController> self(this);
    auto fight = [self] {
        if (PrepareClimbController* panel = self.Get()) panel->Fight();
    };
    if (BattleSystem::Instance)
        BattleSystem::Instance->TryReconnectBattle(fight);
    else
        fight();
}

void PrepareClimbController::Fight() {
    // Attempts, floor order and energy are tested in this sequence, and the first that fails gives
    // its tip and ends the tap. A missing record counts as no attempts. A passed floor skips all
    // three and goes straight to the row check.
    if (curData && !curData->passed) {
        const SprotoType::player::ClimbingTower* tower = ClimbingRecord();
        const table::CommonDefine* common = CommonRow();
        const int32_t energy = accessors::Held(ItemId::Energy);
        if (!tower || tower->count() <= 0) {
            screenparts::TipsRedText(Corvane::UILocalize::Get("UI_Dungeons_Tips3"));
            return;
        }
        if (!curData->canFight) {
            screenparts::TipsRedText(Corvane::UILocalize::Get("UI_Dungeons_Tips2"));
            return;
        }
        if (common && energy < common->ClimbingTowerUsePower) {
            screenparts::TipsRedText(Corvane::UILocalize::Get("UI_LiverNotEnough"));
            return;
        }
    }
    // A tapped placeholder changed the floor but not the shown cell: the level window would get
    // a floor without a row.
    if (!Tables() || !Tables()->GetClimbingTowerByid(climbingTowerId)) {
        base::LogWarning(base::Format("climbing tower: floor {0} has no tower row, no fight opened", climbingTowerId));
        return;
    }
    UIManager::Open(PveArgs{.type = table::BattleType::ClimbingTower, .climbLevel = climbingTowerId});
}

void PrepareClimbController::OnClickPassed() {
    if (curData && curData->passed) screenparts::TipsRedText(Corvane::UILocalize::Get("UI_Dungeons_Tips1"));
}

void PrepareClimbController::OnclickRewards() {
    const SprotoType::player::ClimbingTower* tower = ClimbingRecord();
    // The id goes in unclamped, unlike in Open: it is only compared with the reward floors, so a
    // number past the top merely marks them all.
    if (Rewards) Rewards->Init(tower ? static_cast<int32_t>(tower->id()) : 0);
}
