/*
 * Shows tower techs and battle items on two pages of one panel, with different cells for owned and
 * not owned entries. Opening the panel makes both pages build their cells anew from the
 * configuration tables; the tabs only switch which page is visible. A tower cell opens the tower's
 * own panel, while an owned item's cell opens a detail view within this one, where the item can be
 * upgraded or sped up. Build lays out the cell templates that the pages later clone.
 */
#include "screens/heroes/TechController.h"

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/PropSystem.h"
#include "config/CommonRules.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerPanelArgs.h"
#include "player/PlayerSystem.h"
#include "player/TechSystem.h"
#include "player/WorkerSysten.h"
#include "screens/heroes/AnnouncePopup.h"
#include "screens/heroes/ScreenParts.h"
#include "services/DataAnalytics.h"

namespace {

using accessors::Held;
using accessors::LoadedPlayer;
using accessors::Tables;

// nullptr stands alike for no configuration, an unknown type and an empty entry, so callers need
// to test only the result.
const table::TechDefine* TechRow(int32_t type) {
    const table::Config* config = Tables();
    if (!config) return nullptr;
    auto it = config->_tech_types.find(type);
    return it == config->_tech_types.end() ? nullptr : it->second;
}

// An empty map whose end stands for "no player".
const decltype(PlayerModel::m_prop_info)& PropMap() {
    // Static because OnClickUpgrade keeps this map's end iterator after the call has returned.
    static const decltype(PlayerModel::m_prop_info) none;
    return none;
}

void OpenTowerInfo(int32_t towerType) { UIManager::Open(InfoTowerArgs{.towerType = towerType}); }

// The cell itself is the button, its picture the button's graphic: a press anywhere on it opens
// the tower, and the guides, which point at the cell, wait for its press.
void CellButton(engine::UINode& cell) {
    engine::UINode icon = cell.Image("Icon").Size(140, 140).Pos(0, 20);
    cell.Add<engine::Button>()->targetGraphic = icon.Get<engine::Image>();
}

std::string PieceText(int32_t held, int32_t cost) { return base::Format("{0}/{1}", held, cost); }

}  // namespace

// ---- the tower cells -----------------------------------------------------------------------

void TechUnlockTowerIcon::Build(engine::UINode& cell) {
    cell.Size(160, 200);
    CellButton(cell);
    cell.Text("Level", "", 20).Size(140, 30).Pos(0, 80).Raycast(false);
    cell.Text("Forge", "", 20).Size(140, 30).Pos(0, -40).Raycast(false);
    cell.Slider("PieceBar").Size(140, 20).Pos(0, -80).Text("Value", "", 16).Size(140, 20).Raycast(false);
    cell.Image("UpGrade", "icon_upgrade").Size(30, 30).Pos(60, 80).Raycast(false).Active(false);
    cell.Image("Working", "icon_working").Size(30, 30).Pos(-60, 80).Raycast(false).Active(false);
}

void TechUnlockTowerIcon::Awake() {
    // m_tower_type is read at the press, not here, so the listener can be set before Init fills
    // the type in.
    if (m_button) m_button->onClick.AddListener([this] { OpenTowerInfo(m_tower_type); }, Life());
}

void TechUnlockTowerIcon::Init(int32_t techType, int32_t towerType) {
    m_tech_type = techType;
    m_tower_type = towerType;
    const table::TechDefine* row = TechRow(techType);
    if (m_image_icon) m_image_icon->SetSpriteName(row ? row->Icon : std::string());
}

// Redraws level, forge value, pieces and badges from the current models; the picture stays as Init
// set it. Without a row or an owned tech the cell keeps what it last showed.
void TechUnlockTowerIcon::UpdateInfo() {
    TechSystem* techs = TechSystem::Instance;
    const table::TechDefine* row = TechRow(m_tech_type);
    const TechModel* tech = techs ? techs->GetTechByType(m_tech_type) : nullptr;
    // tech can only come from techs, so past this test techs is set too and is used below without
    // another check.
    if (!row || !tech) {
        base::LogWarning("TechUnlockTowerIcon: tech " + std::to_string(m_tech_type) + " is not owned or has no row");
        return;
    }
    screenparts::SetText(m_text_level, Corvane::UILocalize::Get("Tech_U_level", tech->m_tech_level));
    // A ControlWeapon of 0 names no tech; that, or a tech the player lacks, gives "0%".
    const TechModel* weapon = row->ControlWeapon != 0 ? techs->GetTechByType(row->ControlWeapon) : nullptr;
    screenparts::SetText(m_text_forge, std::to_string(weapon ? weapon->SumTechValue() : 0) + "%");
    const int32_t held = ItemSystem::Instance ? ItemSystem::Instance->GetPiecesByTechType(m_tech_type) : 0;
    const bool top = row->IsMaxLevel(tech->m_tech_level);
    const int32_t cost = top ? 0 : row->GetCost(tech->m_tech_level);
    // The bar is held over cost, so 15 pieces of 20 give 0.75. At the top level cost was set to 0,
    // and any cost of 0 or less fills the bar instead of dividing by it.
    if (m_slider_piece)
        m_slider_piece->SetValueWithoutNotify(top || cost <= 0 ? 1.0f
                                                               : static_cast<float>(held) / static_cast<float>(cost));
    screenparts::SetText(m_text_piece, top ? Corvane::UILocalize::Get("Tech_Level_Max") : PieceText(held, cost));
    const bool working = WorkerSysten::Instance && WorkerSysten::Instance->GetWorkingTech(m_tech_type);
    screenparts::SetShown(Obj_Working.get(), working);
    // The two badges exclude each other: while the tech is being worked on, the upgrade badge
    // stays hidden whatever ReadyUpgradeTech would say.
    screenparts::SetShown(Obj_UpGrade.get(), !working && techs->ReadyUpgradeTech(m_tech_type, false));
}

void TechLockTowerIcon::Build(engine::UINode& cell) {
    cell.Size(160, 200);
    CellButton(cell);
    cell.Text("Pieces", "", 20).Size(140, 30).Pos(0, -80).Raycast(false);
}

void TechLockTowerIcon::Awake() {
    if (m_button) m_button->onClick.AddListener([this] { OpenTowerInfo(m_tower_type); }, Life());
}

// The piece count is written here and not by the page's Refresh, which visits only the owned
// cells; it is renewed when Open makes the cells again.
void TechLockTowerIcon::Init(int32_t techType, int32_t towerType) {
    m_tech_type = techType;
    m_tower_type = towerType;
    const table::TechDefine* row = TechRow(techType);
    if (m_image_icon) {
        m_image_icon->SetSpriteName(row ? row->Icon : std::string());
        if (UIManager::Instance) UIManager::Instance->GrayTo(m_image_icon);
    }
    const int32_t held = ItemSystem::Instance ? ItemSystem::Instance->GetPiecesByTechType(techType) : 0;
    // A tower not yet owned shows the cost the row gives for level 1, or 0 without a row.
    screenparts::SetText(m_text_piece, PieceText(held, row ? row->GetCost(1) : 0));
}

// ---- the tower page ------------------------------------------------------------------------

void TechTowerPage::Awake() {
    screenparts::SetShown(m_unlock_template.get(), false);
    screenparts::SetShown(m_lock_template.get(), false);
}

// The cells are made again at each opening, since a tech gained in the meantime moves its tower
// from the locked map to the unlocked one. Without tables or either template no cell is made.
void TechTowerPage::Open() {
    UIManager::ClearChildren(m_unlock_techs);
    UIManager::ClearChildren(m_lock_techs);
    const table::Config* config = Tables();
    if (!config || !m_unlock_template || !m_lock_template) return;
    std::vector<int32_t> types;
    for (const auto& [type, row] : config->_tech_types) types.push_back(type);
    // Several techs may name the same tower, and the first to get a cell keeps it. Sorting settles
    // which: if types 7 and 3 both belong to tower 2, type 3 makes TowerIcon2 and type 7 is
    // skipped.
    std::sort(types.begin(), types.end());
    for (int32_t type : types) {
        const table::TechDefine* row = config->_tech_types.at(type);
        if (!row || row->TechActionType != table::TechActionType::UpgradeTowerLevel) continue;
        const int32_t tower = row->TowerType;
        if (!config->_tower_type_level.contains(tower)) {
            base::LogWarning("Tech: tower type " + std::to_string(tower) + " of tech " + std::to_string(type) +
                             " has no tower rows: no cell");
            continue;
        }
        if (m_unlock_techs.contains(tower) || m_lock_techs.contains(tower)) continue;
        const std::string name = "TowerIcon" + std::to_string(tower);
        if (TechSystem::Instance && TechSystem::Instance->HasTechByType(type)) {
            TechUnlockTowerIcon* icon = UIManager::CloneChildren(m_unlock_template.get());
            if (!icon) continue;
            icon->gameObject()->SetName(name);
            icon->Init(type, tower);
            m_unlock_techs.insert({tower, icon});
        } else {
            TechLockTowerIcon* icon = UIManager::CloneChildren(m_lock_template.get());
            if (!icon) continue;
            icon->gameObject()->SetName(name);
            icon->Init(type, tower);
            m_lock_techs.insert({tower, icon});
        }
    }
    // Init gave the unlocked cells only their picture; their texts, bar and badges come from this
    // pass.
    Refresh();
}

void TechTowerPage::Refresh() {
    for (auto& [tower, icon] : m_unlock_techs)
        if (icon) icon->UpdateInfo();
}

// ---- the item view -------------------------------------------------------------------------

void InfoPvpItemController::Build(engine::UINode& view) {
    // Starts hidden; Show makes it visible once an item has been picked.
    view.Stretch().Active(false);
    engine::UINode window = view.Child("Window");
    window.Size(600, 400);
    window.Image("Icon").Size(140, 140).Pos(-180, 80);
    window.Text("Name", "", 30).Size(300, 40).Pos(100, 130);
    window.Text("Level", "", 24).Size(300, 40).Pos(100, 80);
    window.Text("Pieces", "", 24).Size(300, 40).Pos(100, 30);
    window.Button("ButtonUpgrade", "btn_upgrade", "UI_Upgrade").Size(200, 70).Pos(-120, -120);
    // The calls after Text apply to the count label, not to the button. Its raycast is off so that
    // a press on the label reaches the button.
    window.Button("ButtonSpeedUp", "btn_speed_up", "")
        .Size(200, 70)
        .Pos(120, -120)
        .Text("Count", "", 20)
        .Size(60, 30)
        .Pos(70, 20)
        .Raycast(false);
    window.Button("ButtonClose", "btn_close").Size(60, 60).Pos(270, 170);
}

void InfoPvpItemController::Awake() {
    if (m_button_upgrade) m_button_upgrade->onClick.AddListener([this] { OnClickUpgrade(); }, Life());
    if (m_button_speed_up) m_button_speed_up->onClick.AddListener([this] { OnClickSpeedUp(); }, Life());
    if (m_button_close) m_button_close->onClick.AddListener([this] { gameObject()->SetActive(false); }, Life());
}

void InfoPvpItemController::Show(int32_t propId) {
    m_prop_id = propId;
    gameObject()->SetActive(true);
    Refresh();
}

void InfoPvpItemController::Refresh() {
    const table::Config* config = Tables();
    const table::PropDefine* row = config ? config->GetPropById(m_prop_id) : nullptr;
    const PlayerModel* player = LoadedPlayer();
    // Without a loaded player, or for an item the player does not own, level 1 and its cost are
    // shown.
    int32_t level = 1;
    if (player)
        if (auto owned = player->m_prop_info.find(m_prop_id); owned != player->m_prop_info.end())
            level = owned->second.Level;
    if (m_image_icon) m_image_icon->SetSpriteName(row ? row->Icon : std::string());
    screenparts::SetText(m_text_name, row ? Corvane::UILocalize::Get(row->Name) : std::string());
    screenparts::SetText(m_text_level, Corvane::UILocalize::Get("Tech_U_level", level));
    const int32_t held = ItemSystem::Instance ? ItemSystem::Instance->GetPiecesByPropId(m_prop_id) : 0;
    screenparts::SetText(m_text_piece, row && row->IsMaxLevel(level)
                                           ? Corvane::UILocalize::Get("Tech_Level_Max")
                                           : PieceText(held, row ? row->GetCostPiece(level) : 0));
    screenparts::SetText(m_text_hour_glass, std::to_string(Held(kHourGlass)));
}

// The conditions are tried in the order level, pieces, free worker, and the player is told only
// the first that fails. An item that is not owned or has no row is logged without a tip.
void InfoPvpItemController::OnClickUpgrade() {
    const table::Config* config = Tables();
    const table::PropDefine* row = config ? config->GetPropById(m_prop_id) : nullptr;
    PlayerModel* player = LoadedPlayer();
    // Without a player, owned is the end of PropMap's empty map. The test below asks for player
    // before it compares iterators, so that end is never compared with another map's or
    // dereferenced.
    const auto owned = player ? player->m_prop_info.find(m_prop_id) : PropMap().end();
    if (!row || !player || owned == player->m_prop_info.end()) {
        base::LogWarning("InfoPvpItem: battle item " + std::to_string(m_prop_id) + " is not owned or has no row");
        return;
    }
    const int32_t level = owned->second.Level;
    const char* refusal = nullptr;
    // The level test has to come first, because the later ones ask the row for the cost of
    // upgrading from this level.
    if (row->IsMaxLevel(level))
        refusal = "TH_UI_Level_Max";
    else if (!ItemSystem::Instance || ItemSystem::Instance->GetPiecesByPropId(m_prop_id) < row->GetCostPiece(level))
        refusal = "Tech_Not_Enough_Card";
    else if (!WorkerSysten::Instance || !WorkerSysten::Instance->HasFreeWorkers(row->GetCostWorker(level)))
        refusal = "Worker_Working";
    if (refusal) {
        screenparts::TipsRedText(Corvane::UILocalize::Get(refusal));
        return;
    }
    if (PropSystem::Instance) PropSystem::Instance->UpgradeProp(m_prop_id);
    const table::CommonDefine* common = config->GetCommon();
    if (common && table::CommonRules::ReportsAdUpgrade(*common, player->m_ads_limit) && DataAnalytics::Instance)
        DataAnalytics::Instance->AdsStatistic(1);
    Refresh();
}

// Uses up one kHourGlass for the item in view, so m_prop_id must have been set by Show. With none
// held, nothing is used and nothing is sent.
void InfoPvpItemController::OnClickSpeedUp() {
    if (Held(kHourGlass) < 1 || !ItemSystem::Instance) return;
    ItemSystem::Instance->UseItem(kHourGlass, 1, false);
    screenparts::SetText(m_text_hour_glass, std::to_string(Held(kHourGlass)));
    if (PlayerSystem::Instance) PlayerSystem::Instance->CSHourGlassReduceTime(m_prop_id, 1);
}

// ---- the item page -------------------------------------------------------------------------

void TechPropPage::Awake() {
    screenparts::SetShown(m_unlock_template.get(), false);
    screenparts::SetShown(m_lock_template.get(), false);
}

void TechPropPage::Open() {
    UIManager::ClearChildren(m_unlock_props);
    UIManager::ClearChildren(m_lock_props);
    // Closed before the early return below, so the view of the last visit does not stay open even
    // when no cells can be made.
    if (m_item_view) m_item_view->gameObject()->SetActive(false);
    const table::Config* config = Tables();
    const PlayerModel* player = LoadedPlayer();
    if (!config || !m_unlock_template || !m_lock_template) return;
    // Cells follow the table's order, and a row repeating an id gets none. Without a loaded player
    // no item counts as owned, so the locked template is used throughout.
    for (const table::PropDefine& row : config->Prop) {
        const int32_t id = row.Id;
        if (m_unlock_props.contains(id) || m_lock_props.contains(id)) continue;
        const std::string name = "Prop" + std::to_string(id);
        if (player && player->m_prop_info.contains(id)) {
            PropUnlockIcon* cell = UIManager::CloneChildren(m_unlock_template.get());
            if (!cell) continue;
            cell->gameObject()->SetName(name);
            cell->PropId = id;
            cell->InitInfo();
            // The press is wired here because the detail view belongs to the page, not to the
            // cell. id is captured by value, as the loop's variable is gone when the press comes.
            // Locked cells get no such listener.
            if (cell->Button_DetailInfo)
                cell->Button_DetailInfo->onClick.AddListener(
                    [this, id] {
                        if (m_item_view) m_item_view->Show(id);
                    },
                    Life());
            m_unlock_props.insert({id, cell});
        } else {
            PropLockIcon* cell = UIManager::CloneChildren(m_lock_template.get());
            if (!cell) continue;
            cell->gameObject()->SetName(name);
            cell->PropId = id;
            cell->InitInfo();
            m_lock_props.insert({id, cell});
        }
    }
}

// ---- the panel -----------------------------------------------------------------------------

void TechController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.7f});
    engine::UINode window = root.Child("Window");
    window.Size(1240, 700);
    window.Button("ButtonClose", "btn_close").Size(80, 80).Pos(580, 310);
    engine::UINode tabs = window.Child("Tabs");
    tabs.Size(400, 70).Pos(-400, 310);
    tabs.Button("ButtonTower", "btn_tab", "UI_Tower").Size(180, 70).Pos(-100, 0);
    tabs.Button("ButtonItem", "btn_tab", "UI_Prop").Size(180, 70).Pos(100, 0);

    // The chain ends at Child, so layout is the inner Layout node and Mask is its parent;
    // ShowTowerPage relies on this nesting.
    engine::UINode layout = window.Child("Mask").Size(1200, 560).Pos(0, -40).Child("Layout");
    layout.Size(1200, 560);
    engine::UINode list = layout.Child("List1");
    list.Size(1200, 560);
    announce::LayCells(list, 170, 210);
    // This cell and LockIcon are templates: the page's Awake hides them and its Open clones them
    // for each tower.
    engine::UINode unlocked = list.Child("UnlockIcon");
    TechUnlockTowerIcon::Build(unlocked);
    unlocked.Add<TechUnlockTowerIcon>();
    engine::UINode locked = list.Child("LockIcon");
    TechLockTowerIcon::Build(locked);
    locked.Add<TechLockTowerIcon>();
    layout.Add<TechTowerPage>();

    engine::UINode props = window.Child("Props");
    props.Size(1200, 560).Pos(0, -40);
    engine::UINode grid = props.Child("Grid");
    grid.Size(1200, 560);
    announce::LayCells(grid, 140, 160);
    engine::UINode propUnlocked = grid.Child("UnlockIcon");
    propUnlocked.Size(130, 150);
    PropUnlockIcon::Build(propUnlocked);
    propUnlocked.Add<PropUnlockIcon>();
    engine::UINode propLocked = grid.Child("LockIcon");
    propLocked.Size(130, 150);
    PropLockIcon::Build(propLocked);
    propLocked.Add<PropLockIcon>();
    // The detail view sits under Props, so switching to the tower page hides it together with the
    // item grid.
    engine::UINode view = props.Child("InfoPvpItem");
    InfoPvpItemController::Build(view);
    view.Add<InfoPvpItemController>();
    props.Add<TechPropPage>();
}

void TechController::Awake() {
    if (m_button_close) m_button_close->onClick.AddListener([this] { UIManager::Close(this); }, Life());
    if (m_button_towers) m_button_towers->onClick.AddListener([this] { ShowTowerPage(true); }, Life());
    if (m_button_items) m_button_items->onClick.AddListener([this] { ShowTowerPage(false); }, Life());
}

// Both pages are filled at each opening, since a tab press only switches visibility and reads no
// data again. ShowTowerPage comes last, so the panel starts on the towers whichever tab was left
// open.
void TechController::Open() {
    UIController::Open();
    if (TowerPage) TowerPage->Open();
    if (PropPage) PropPage->Open();
    ShowTowerPage(true);
}

void TechController::ShowTowerPage(bool towers) {
    // TowerPage sits on the Layout node, so its parent Mask is switched to hide the whole tower
    // area. The item page sits on the top node of its own area and is switched directly.
    if (TowerPage) TowerPage->gameObject()->transform()->parent()->gameObject()->SetActive(towers);
    screenparts::SetShown(PropPage.get(), !towers);
}
