/*
 * Lets the player choose a difficulty of a campaign level, then start it or sweep it. Open
 * initialises the difficulty slots in order, because each lock depends on the slot before, and
 * switches on the last unlocked one. Its toggle reports to OnToggleChanged, which calls Refresh,
 * and Refresh stores the row in CheckPointDef, the state that the start, the sweep and the sweep's
 * reply all read. Starting hands over to the chosen slot, while sweeping sends a request whose
 * reply reaches OnSweepDone. The free functions before the classes work out the rewards to show
 * and the lock by difficulty.
 */
#include "modes/windows/PvePrepareController.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "base/IntParse.h"
#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskRules.h"
#include "commerce/TaskSystem.h"
#include "config/CommonRules.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "modes/map/MapTips.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/campaign.h"

namespace {

namespace S = SprotoType;

void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

using accessors::Tables;
const table::CommonDefine* CommonRow() {
    const table::Config* config = Tables();
    return config ? config->GetCommon() : nullptr;
}

int32_t Energy() { return accessors::Held(ItemId::Energy); }

// Every difficulty's task kind after the two that every campaign battle counts.
constexpr EnumDailyTaskType kJoinByDifficulty[] = {
    EnumDailyTaskType::JoinNorPveBattle, EnumDailyTaskType::JoinDifPveBattle, EnumDailyTaskType::JoinHellPveBattle};
constexpr EnumDailyTaskType kWonByDifficulty[] = {
    EnumDailyTaskType::WonNorPveBattle, EnumDailyTaskType::WonDifPveBattle, EnumDailyTaskType::WonHellPveBattle};

// The daily tasks and the battle pass count separately, so one point goes to each, and the absence
// of one system does not stop the other.
void AddTaskPoint(EnumDailyTaskType type) {
    if (TaskSystem::Instance) TaskSystem::Instance->AddDailyTaskPoint(type, 1);
    if (BattlePassSystem::Instance) BattlePassSystem::Instance->AddDailyTaskPoint(type, 1);
}

}  // namespace

// ---- the rules of the window ----------------------------------------------------------------------

std::vector<ItemModel> BranchRewardPairs(const std::vector<std::string>& texts) {
    std::vector<ItemModel> out;
    // Comparing i + 1 with the size keeps an unpaired last text out and also copes with an empty
    // list. "101", "5", "102" gives one item, 101 with count 5, and 102 is only reported below.
    for (size_t i = 0; i + 1 < texts.size(); i += 2) {
        int32_t id = 0;
        int32_t count = 0;
        if (base::ParseInt32(texts[i], id) != base::IntParse::Ok ||
            base::ParseInt32(texts[i + 1], count) != base::IntParse::Ok) {
            base::LogWarning(base::Format("branch reward \"{0}\", \"{1}\" is not an item id and a count: left out",
                                          texts[i], texts[i + 1]));
            // The whole pair is skipped, so the pairs after it stay aligned.
            continue;
        }
        out.emplace_back(id, count);
    }
    // An odd size means at least one text, so back() is valid here.
    if (texts.size() % 2 == 1)
        base::LogWarning(base::Format("branch reward \"{0}\" has no count: left out", texts.back()));
    return out;
}

std::vector<ItemModel> PrepareRewards(const table::CheckPointDefine& row, const table::CommonDefine& common,
                                      bool passed) {
    std::vector<ItemModel> out;
    // An unpassed check point lists its own reward table and nothing else; a passed one lists the
    // repeat item first and then the branch pairs. Refresh fills its cells in this order.
    if (!passed) {
        for (const auto& [key, stack] : row.reward()) out.emplace_back(stack.id, stack.count);
        return out;
    }
    out.emplace_back(common.PveRepeatItemType, table::CommonRules::RepeatRewardAmount(common, row.Reward_repeat, true));
    for (const ItemModel& pair : BranchRewardPairs(row.Brach_reward)) out.push_back(pair);
    return out;
}

bool LockedByDifficulty(const table::CommonDefine& common, int32_t difficult, int32_t lastPassLevel) {
    // Difficulty 1, like any value outside 2 to 4, is never locked by this rule.
    if (difficult < 2 || difficult > 4) return false;
    // Difficulty d needs d - 1 entries in the list. With two entries, difficulty 3 is still
    // decided by the common rule, while 4 needs three and stays locked with a warning. The range
    // check above keeps d - 1 positive, so the cast is sound.
    if (common.PVEUnlock.size() < static_cast<size_t>(difficult - 1)) {
        base::LogWarning(base::Format("PVEUnlock has no level for difficulty {0}: it stays locked", difficult));
        return true;
    }
    return table::CommonRules::IsDifficultyLocked(common, difficult, lastPassLevel);
}

// ---- a difficulty toggle ------------------------------------------------------------------------

void PveDifficultItem::Build(engine::UINode& item, int32_t difficulty) {
    item.Add<PveDifficultItem>();
    // The text and both marks take no raycasts, so a tap on them reaches the toggle they lie on.
    item.Text("Text", "UI_Difficult_" + std::to_string(difficulty)).Size(160, 40).Raycast(false);
    item.Image("Star", "icon_star").Size(40, 40).Pos(70, 30).Raycast(false);
    item.Image("Lock", "icon_lock").Size(40, 40).Raycast(false);
}

void PveDifficultItem::Init(const table::CheckPointDefine& row, bool previousPassed) {
    CheckPointDef = &row;
    const PveSystem* pve = PveSystem::Instance;
    passed = pve && pve->IsPassedPve(row.id);
    Show(StarGo.get(), passed);
    const table::CommonDefine* common = CommonRow();
    // Without the common row nothing is locked by difficulty, and without PveSystem the last
    // passed level is taken as 1.
    lockedByDifficult = common && LockedByDifficulty(*common, row.Difficult, pve ? pve->LastPassLevel() : 1);
    // An unpassed previous slot locks this one whatever its difficulty says. lockedByDifficult
    // keeps its own result, because OnClickLock chooses the tip by it.
    locked = previousPassed ? lockedByDifficult : true;
    Show(LockGo.get(), locked);
    XUtility::SetGray(BgImage.get(), locked);
    if (Toggle) Toggle->SetInteractable(!locked);
}

void PveDifficultItem::OnclickStart() {
    // Open selects the first slot even when it is locked, so a start can arrive at a locked item;
    // it ends here.
    if (locked || !CheckPointDef) return;
    UIManager::Open(PveArgs{.type = table::BattleType::Pve, .checkPoint = CheckPointDef->id});
}

// ---- the window ---------------------------------------------------------------------------------

PvePrepareController::~PvePrepareController() = default;

bool PvePrepareController::IsShown() const { return UIManager::IsOpened(UIPanel::PvePrepare); }

void PvePrepareController::Build(engine::UINode& root) {
    root.Button("Blur").Stretch().Tint({0, 0, 0, 0.6f});
    engine::UINode window = root.Child("Window").Size(1100, 700);
    window.Image("Bg", "common_bg").Stretch();
    window.Text("MapId").Size(160, 50).Pos(-400, 300);
    window.Text("MapName").Size(500, 50).Pos(0, 300);
    window.Text("MapInfo").Size(900, 80).Pos(0, 220);
    engine::UINode difficults = window.Child("Difficults").Size(900, 100).Pos(0, 100);
    difficults.Add<engine::ToggleGroup>();
    for (int32_t k = 1; k <= kSlots; ++k) {
        // Slot 1 lies at -330 and slot 4 at 330. The step of 220 leaves 20 between toggles that
        // are 200 wide.
        const float x = -330 + 220.f * static_cast<float>(k - 1);
        engine::UINode item = difficults.Toggle("Difficult_" + std::to_string(k), false).Size(200, 90).Pos(x, 0);
        PveDifficultItem::Build(item, k);
    }
    // The lock buttons lie over their toggles and take the taps while a difficulty is locked.
    for (int32_t k = 1; k <= kSlots; ++k) {
        // This is the same formula as for the toggles above. The two have to change together, or a
        // lock button no longer covers its toggle. The tint is almost transparent, so the slot's
        // own lock mark stays visible through it.
        const float x = -330 + 220.f * static_cast<float>(k - 1);
        difficults.Button("Lock_" + std::to_string(k)).Size(200, 90).Pos(x, 0).Tint({0, 0, 0, 0.01f}).Active(false);
    }
    engine::UINode rewards = window.Child("Rewards").Size(900, 140).Pos(0, -60);
    // This cell stays inactive as the template that Refresh clones, once for each reward.
    engine::UINode reward = rewards.Image("Item").Size(100, 100).Active(false);
    reward.Text("Count").Size(100, 24).Pos(0, -40);
    reward.Add<ItemIcon>();
    window.Image("LootMax", "icon_loot_max").Size(200, 40).Pos(300, -150).Active(false);
    engine::UINode hor = window.Child("Hor").Size(900, 120).Pos(0, -270);
    engine::UINode fight = hor.Button("ButtonFight", "btn_yellow", "UI_Fight").Size(240, 90).Pos(170, 0);
    fight.Child("Cost").Size(240, 30).Pos(0, -60).Text("Text").Size(240, 30);
    engine::UINode sweep = hor.Button("ButtonSweep", "btn_blue", "UI_Sweep").Size(240, 90).Pos(-170, 0);
    sweep.Child("Cost").Size(240, 30).Pos(0, -60).Text("Text").Size(240, 30);
    window.Button("ButtonClose", "btn_close").Size(80, 80).Pos(530, 330);
    // Over the whole panel: while the reveal runs no button of the window underneath (its close
    // among them) can stop it before the rewards are credited.
    engine::UINode result = root.Child("SweepWindow").Stretch().Active(false);
    SweepWindow::Build(result);
}

void PvePrepareController::Awake() {
    if (StartButton) StartButton->onClick.AddListener([this] { OnClickStart(); }, Life());
    if (sweepButton) sweepButton->onClick.AddListener([this] { OnClickSweep(); }, Life());
    if (m_button_close) m_button_close->onClick.AddListener([this] { UIManager::Close(this); }, Life());
    // Every difficulty may be switched off at an open, before the chosen one is switched on.
    engine::ToggleGroup* group = DifficultToggleGroup.get();
    if (group) group->allowSwitchOff = true;
    // The items wake after this panel: their toggles are reached through their objects.
    for (PveDifficultItem* item : PveDifficultItems()) {
        auto* toggle = item->gameObject()->GetComponent<engine::Toggle>();
        if (!toggle) continue;
        if (group) toggle->SetGroup(group);
        toggle->onValueChanged.AddListener([this](bool on) { OnToggleChanged(on); }, Life());
    }
    for (engine::Button* lock : PveDifficultButtons())
        lock->onClick.AddListener([this, lock] { OnClickLock(lock); }, Life());
}

// Empty slots are left out, so an index matches its slot number, and the list of lock buttons,
// only while every slot is bound. Open and OnClickLock pair the two lists by index.
std::vector<PveDifficultItem*> PvePrepareController::PveDifficultItems() const {
    std::vector<PveDifficultItem*> out;
    for (PveDifficultItem* item : {m_item_1.get(), m_item_2.get(), m_item_3.get(), m_item_4.get()})
        if (item) out.push_back(item);
    return out;
}

std::vector<engine::Button*> PvePrepareController::PveDifficultButtons() const {
    std::vector<engine::Button*> out;
    for (engine::Button* lock : {m_lock_1.get(), m_lock_2.get(), m_lock_3.get(), m_lock_4.get()})
        if (lock) out.push_back(lock);
    return out;
}

void PvePrepareController::Open() {
    UIModelController::Open();
    level = args.level;
    // A sweep result left over from the previous open must not cover the new level.
    Show(sweepWindow.get(), false);
    const table::Config* config = Tables();
    const table::CheckPointDefine* base = config ? config->GetBaseCheckPointDefine(level) : nullptr;
    if (!base) {
        base::LogError(base::Format("the prepare window has no check point of level {0}", level));
        return;
    }
    if (MapInfoText) MapInfoText->SetText(Corvane::UILocalize::Get(base->Desc));
    if (MapNameText) MapNameText->SetText(Corvane::UILocalize::Get(base->Name));
    // The level number carries both parts, the hundreds and the rest: 305 shows as "3-5" and 1012
    // as "10-12".
    if (MapIdText) MapIdText->SetText(base::Format("{0}-{1}", level / 100, level % 100));
    // The window is filled from the base row before any slot is chosen, so CheckPointDef is set
    // even if no toggle can be switched on. The SetIsOn at the end refreshes it again for the
    // selected difficulty.
    Refresh(*base);

    // Switching off silently avoids a refresh for each toggle. It also makes the later
    // SetIsOn(true) a real change from off to on, even when the same slot was on at the last open.
    for (PveDifficultItem* item : PveDifficultItems())
        if (item->Toggle) item->Toggle->SetIsOnWithoutNotify(false);
    const std::vector<table::CheckPointDefine*>& rows = config->_check_point_levels.at(level);
    const std::vector<PveDifficultItem*> items = PveDifficultItems();
    const std::vector<engine::Button*> locks = PveDifficultButtons();
    PveDifficultItem* selection = nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        PveDifficultItem* item = items[i];
        // Slots past the level's difficulties are not part of this level.
        const bool used = i < rows.size();
        Show(item, used);
        if (!used) {
            if (i < locks.size()) Show(locks[i], false);
            continue;
        }
        // Init sets passed, which the next slot reads as its condition, so the slots have to be
        // initialised from first to last. If slot 1 is passed and slot 2 is not, slot 2 may be
        // open but slot 3 is locked.
        item->Init(*rows[i], i == 0 || items[i - 1]->passed);
        // The first slot never shows its lock button, even if its difficulty is locked.
        if (i < locks.size()) Show(locks[i], i > 0 && item->locked);
        // Each unlocked slot replaces the one before: with 1 and 2 open and 3 and 4 locked, slot 2
        // is selected. Slot 1 is taken in any case, as the fallback.
        if (i == 0 || !item->locked) selection = item;
    }
    if (selection && selection->Toggle) selection->Toggle->SetIsOn(true);
}

void PvePrepareController::Close() { UIModelController::Close(); }

// A slot counts only if its object is active as well as its toggle on, which leaves out the slots
// past the level's difficulties. The result is null while no toggle is on, a state the group
// allows.
PveDifficultItem* PvePrepareController::FirstActive() const {
    for (PveDifficultItem* item : PveDifficultItems())
        if (item->gameObject()->activeSelf() && item->Toggle && item->Toggle->isOn()) return item;
    return nullptr;
}

void PvePrepareController::OnToggleChanged(bool on) {
    // A change of difficulty can report the old toggle going off as well as the new one going on;
    // only the second has a row to show.
    if (!on) return;
    if (PveDifficultItem* item = FirstActive(); item && item->CheckPointDef) Refresh(*item->CheckPointDef);
}

// Sweeping opens for the whole campaign once one fixed check point is passed. This does not depend
// on the selected row, whose own pass decides only whether the button is shown.
bool PvePrepareController::SweepOpen() const {
    const table::CommonDefine* common = CommonRow();
    return common && PveSystem::Instance && PveSystem::Instance->IsPassedPve(common->PVEOpenRush);
}

void PvePrepareController::Refresh(const table::CheckPointDefine& row) {
    CheckPointDef = &row;
    const table::CommonDefine* common = CommonRow();
    const PveSystem* pve = PveSystem::Instance;
    const int32_t cap = PlayerSystem::Instance ? PlayerSystem::Instance->GetDailyoGemUpperLimit() : 0;
    // Reaching the limit is enough: with a limit of 50, the mark appears at 50 gems and not at 51.
    const bool atCap = pve && pve->GetGemToday >= cap;
    Show(LootMaxGo.get(), atCap);

    // A check point that uses no energy hides both cost lines; the start and the sweep show the
    // same price otherwise.
    const bool costs = row.UsePower >= 1;
    Show(CostEnergyGo.get(), costs);
    Show(SweepEnergyGo.get(), costs);
    if (costs) {
        const std::string text = Corvane::UILocalize::Get("UI_EnergyUse", row.UsePower);
        if (Text_CostEnergy) Text_CostEnergy->SetText(text);
        if (sweepEnergyText) sweepEnergyText->SetText(text);
    }

    const bool passed = pve && pve->IsPassedPve(row.id);
    const std::vector<ItemModel> rewards = common ? PrepareRewards(row, *common, passed) : std::vector<ItemModel>{};
    m_rewards.clear();
    if (RewardParent && RewardTemplate) {
        // The cells are cloned for the full count first, and then cell i takes reward i.
        UIManager::ClonePrefab(RewardParent.get(), RewardTemplate->gameObject(), static_cast<int32_t>(rewards.size()));
        engine::Transform* cells = RewardParent->transform();
        for (size_t i = 0; i < rewards.size(); ++i) {
            auto* icon = cells->GetChild(static_cast<int32_t>(i))->gameObject()->GetComponent<ItemIcon>();
            if (!icon) continue;
            icon->UpdateIcon(rewards[i]);
            // At the daily limit gem cells are hidden, yet they are still filled and kept in
            // m_rewards. The call also passes true, so a cell hidden by an earlier refresh comes
            // back if it is used again.
            icon->gameObject()->SetActive(!(atCap && rewards[i].m_id == static_cast<int32_t>(ItemId::GemStone)));
            m_rewards.push_back(icon);
        }
    }

    Show(sweepButton.get(), passed);
    // Grey changes only the look here: the button still takes the click, and OnClickSweep answers
    // it with a tip.
    XUtility::SetGray(sweepImage.get(), !SweepOpen());
}

void PvePrepareController::OnClickStart() {
    // The energy and the selected slot are read inside the callback, so they are those of the
    // moment the start goes ahead, not of the click. Without a battle system the same function
    // runs directly.
    auto start = [this] {
        if (CheckPointDef && Energy() < CheckPointDef->UsePower) {
            campaignmap::TipsRed("UI_LiverNotEnough");
            return;
        }
        if (PveDifficultItem* item = FirstActive()) item->OnclickStart();
    };
    if (BattleSystem::Instance)
        BattleSystem::Instance->TryReconnectBattle(start);
    else
        start();
}

void PvePrepareController::OnClickSweep() {
    if (!CheckPointDef) return;
    if (!SweepOpen()) {
        campaignmap::TipsRed("UI_PveSweepAway");
        return;
    }
    if (Energy() < CheckPointDef->UsePower) {
        campaignmap::TipsRed("UI_LiverNotEnough");
        return;
    }
    // This method is also the continue action of the result window, so an earlier result may still
    // be showing; it is hidden before the next request goes out.
    Show(sweepWindow.get(), false);
    // Only the request leaves here. The result and the task points wait for the reply in
    // OnSweepDone.
    if (NetManager::Instance)
        NetManager::Instance->Send(S::PveBattleSweep::request(
            {.pve_level = CheckPointDef->Level, .diffculty_level = CheckPointDef->Difficult}));
}

void PvePrepareController::OnSweepDone(const S::PveBattleSweep::response& reply) {
    if (!CheckPointDef) return;
    const table::CheckPointDefine& row = *CheckPointDef;
    // Read before this sweep's energy is taken, so the button may look affordable and then refuse
    // with its tip; that refusal is the only check that counts.
    const bool canContinue = Energy() >= row.UsePower;
    if (sweepWindow)
        sweepWindow->OnSweepDone(
            row.UsePower, row.UsePower, reply.chests(), reply.items(), [this] { OnClickSweep(); }, canContinue);
    // A sweep counts as a battle both joined and won, whether or not there is a result window to
    // show it.
    AddTaskPoint(EnumDailyTaskType::JoinPveBattle);
    AddTaskPoint(EnumDailyTaskType::WonPveBattle);
    // Difficulty 2 takes index 0 of both arrays, 3 takes 1 and 4 takes 2. Difficulty 1 has no kind
    // of its own and adds only the two general points; the range check keeps the index inside the
    // arrays.
    if (row.Difficult >= 2 && row.Difficult <= 4) {
        AddTaskPoint(kJoinByDifficulty[row.Difficult - 2]);
        AddTaskPoint(kWonByDifficulty[row.Difficult - 2]);
    }
}

void PvePrepareController::OnClickLock(const engine::Button* sender) {
    const std::vector<engine::Button*> locks = PveDifficultButtons();
    // The button is matched by address to recover its slot index; one that is not in the list is
    // ignored.
    const auto it = std::find(locks.begin(), locks.end(), sender);
    if (it == locks.end()) return;
    const size_t i = static_cast<size_t>(it - locks.begin());
    const std::vector<PveDifficultItem*> items = PveDifficultItems();
    // If both locks apply, the tip about difficulty wins. The two keys count differently: the
    // third slot has index 2 and gives "UI_UnlockDifficulty2" or else "Pve_Pass_3".
    if (i < items.size() && items[i]->lockedByDifficult)
        campaignmap::TipsRed("UI_UnlockDifficulty" + std::to_string(i));
    else
        campaignmap::TipsRed("Pve_Pass_" + std::to_string(i + 1));
}
