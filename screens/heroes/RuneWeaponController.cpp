/*
 * Lists the rune weapons and opens a detail over the list, where a rune can be chosen, embedded or
 * upgraded. Controller and detail each keep a list of entries indexed by weapon id − 1, with
 * nullptr in the gaps, and both are built from the same weapon table. Each entry draws from
 * InfoDic, its own copy of the weapon's slot-to-rune map, so a change in RuneSystem appears only
 * after that copy is replaced and UpdateShowInfo is called. Presses go out to RuneSystem; the
 * controller's Update and Show methods redraw what changed.
 */
#include "screens/heroes/RuneWeaponController.h"

#include <string>

#include "base/Log.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/LifeToken.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "screens/heroes/AnnouncePopup.h"
#include "screens/heroes/ScreenParts.h"

namespace {

// Slots drawn per weapon entry; a weapon row with more holes shows this many.
constexpr int32_t kMaxHoles = 6;
// Weapon ids above it get no entry (the lists are indexed by id − 1).
constexpr int32_t kMaxListedWeapon = 1000;

using accessors::Tables;

// An unknown weapon, or tables not loaded, counts as 0 holes: its slots are all hidden, no red
// mark is shown and no rune can be embedded.
int32_t HolesOf(int32_t weaponId) {
    const table::Config* config = Tables();
    const table::RuneGodWeaponDefine* row = config ? config->GetRuneGodWeaponById(weaponId) : nullptr;
    return row ? row->Holes : 0;
}

// Puts `entry` at id − 1, growing the list; an id out of range is logged and the entry dropped.
template <class T>
bool PlaceAt(std::vector<T*>& list, int32_t id, T* entry) {
    // Checked before the cast to size_t, where a negative id would become a huge size; the upper
    // limit bounds how far one row can grow the list.
    if (id < 1 || id > kMaxListedWeapon) {
        base::LogWarning("rune weapon " + std::to_string(id) + " is out of the screen's range: not shown");
        return false;
    }
    // Id 5 on a list of 2 grows it to 5: indexes 2 and 3 are nullptr and the entry goes to index
    // 4. Loops over these lists must therefore test each entry.
    if (list.size() < static_cast<size_t>(id)) list.resize(static_cast<size_t>(id), nullptr);
    list[static_cast<size_t>(id) - 1] = entry;
    return true;
}

// Points into the manager's own dictionary. Callers here use it at once or copy the slot map out
// of it, and do not keep the pointer.
const RuneWeaponData* WeaponData(int32_t weaponId) {
    if (!RuneSystem::Instance) return nullptr;
    auto it = RuneSystem::Instance->AllRuneWeaponDic.find(weaponId);
    return it == RuneSystem::Instance->AllRuneWeaponDic.end() ? nullptr : &it->second;
}

// Whether the player owns a rune that is in no weapon and not golden (something to embed).
bool HasFreeRune() {
    const PlayerModel* player = accessors::LoadedPlayer();
    if (!player) return false;
    for (const auto& [id, rune] : player->m_rune_info)
        if (!rune.IsOnUse && rune.RuneColor != table::RuneType::Golden) return true;
    return false;
}

}  // namespace

// ---- a weapon's slots ----------------------------------------------------------------------

void RuneWeaponSlots::BuildSlots(engine::UINode& cell, int32_t holes) {
    // The names "Base", "Rune1" and up, counted from 1, are what DrawSlots searches for, and the
    // number in a name is also the slot's key in InfoDic.
    engine::UINode base = cell.Child("Base");
    base.Size(300, 80).Pos(0, 0).Raycast(false);
    announce::LayCells(base, 60, 60);
    for (int32_t i = 1; i <= holes; ++i) base.Image("Rune" + std::to_string(i)).Size(56, 56).Raycast(false);
    base.Child("EmbedEffect").Size(80, 80).Active(false);
    engine::UINode stars = cell.Child("Stars");
    stars.Size(200, 30).Pos(0, -60);
    announce::LayCells(stars, 30, 30);
    stars.Image("Star", "star01").Size(28, 28).Raycast(false);
}

// Draws from InfoDic and the weapon's row alone, so both must be up to date before the call. For a
// weapon with 3 holes, slots 1 to 3 are shown and 4 to 6 hidden.
void RuneWeaponSlots::DrawSlots(bool embed) {
    const table::Config* config = Tables();
    engine::Transform* base = transform()->Find("Base");
    if (!base) return;
    const int32_t holes = HolesOf(m_weapon_id);
    for (int32_t i = 1; i <= kMaxHoles; ++i) {
        engine::Transform* slot = base->Find("Rune" + std::to_string(i));
        if (!slot) continue;
        slot->gameObject()->SetActive(i <= holes);
        auto* image = slot->gameObject()->GetComponent<engine::Image>();
        if (!image) continue;
        auto it = InfoDic.find(i);
        // A slot missing from the map and a slot holding 0 mean the same: no rune in it.
        const int32_t rune = it == InfoDic.end() ? 0 : it->second;
        const table::RuneDefine* row = rune != 0 && config ? config->GetRuneById(rune) : nullptr;
        image->SetSpriteName(row ? row->Icon : std::string());
    }
    // Shown by an embedding and kept over later redraws until the detail shows another weapon.
    if (embed) screenparts::SetShown(m_obj_embed.get(), true);
}

// The stars belong to the golden rune the manager names as active for this weapon. With none, or
// with no star data for it, the count stays 0 and that is what the cloning is asked for, so stars
// of an earlier state are not kept on purpose.
void RuneWeaponSlots::StarShow() {
    int32_t stars = 0;
    if (RuneSystem::Instance)
        if (const int32_t golden = RuneSystem::Instance->GetActiveWeapon(m_weapon_id); golden != 0)
            if (std::optional<RuneStarData> star = RuneSystem::Instance->GetRuneStarData(golden)) {
                stars = star->Count;
                // The sprite is set on the template before the cloning, so that the stars are made
                // from the right picture.
                if (m_star_template) m_star_template->SetSpriteName(star->StarSpriteName);
            }
    if (m_star_template) UIManager::ClonePrefab(m_star_template->gameObject(), stars);
}

void RuneWeaponItem::Awake() {
    if (m_button)
        m_button->onClick.AddListener(
            [this] {
                // The screen is looked up at the press, and the weapon id is read then too, so it
                // does not matter that Init sets the id after this listener was added.
                if (auto* screen = UIManager::Instance
                                       ? UIManager::Instance->GetUI<RuneWeaponController>(UIPanel::RuneWeapon)
                                       : nullptr)
                    if (screen->RuneWeaponCtrl) screen->RuneWeaponCtrl->Show(m_weapon_id);
            },
            Life());
}

void RuneWeaponItem::Init(int32_t weaponId) {
    m_weapon_id = weaponId;
    gameObject()->SetName("Artifact" + std::to_string(weaponId));
    const table::Config* config = Tables();
    const table::RuneGodWeaponDefine* row = config ? config->GetRuneGodWeaponById(weaponId) : nullptr;
    screenparts::SetText(m_text_name, row ? Corvane::UILocalize::Get(row->Name) : std::string());
    // A weapon the manager has no record of leaves the map as it is; in a new entry with nothing
    // in it, each hole then counts as free.
    if (const RuneWeaponData* data = WeaponData(weaponId)) InfoDic = data->PosToRuneDic;
    UpdateShowInfo(false);
}

// The red mark needs both a free hole and a rune to put there. With 3 holes and the map {1: 12, 2:
// 0}, holes 2 and 3 are free, so the mark depends on HasFreeRune.
void RuneWeaponItem::UpdateShowInfo(bool embed) {
    DrawSlots(embed);
    bool empty = false;
    for (int32_t i = 1; i <= HolesOf(m_weapon_id); ++i) {
        auto it = InfoDic.find(i);
        empty = empty || it == InfoDic.end() || it->second == 0;
    }
    screenparts::SetShown(Obj_RedTips.get(), empty && HasFreeRune());
    StarShow();
}

void RuneWeaponInnerItem::Init(int32_t weaponId) {
    m_weapon_id = weaponId;
    gameObject()->SetName("Weapon" + std::to_string(weaponId));
    if (const RuneWeaponData* data = WeaponData(weaponId)) InfoDic = data->PosToRuneDic;
    UpdateShowInfo(false);
}

// Follows the same rule as the list entry's version, but switches the detail's own mark; a change
// to the rule belongs in both.
void RuneWeaponInnerItem::UpdateShowInfo(bool embed) {
    DrawSlots(embed);
    bool empty = false;
    for (int32_t i = 1; i <= HolesOf(m_weapon_id); ++i) {
        auto it = InfoDic.find(i);
        empty = empty || it == InfoDic.end() || it->second == 0;
    }
    screenparts::SetShown(MiddelTipsRed.get(), empty && HasFreeRune());
    StarShow();
}

// ---- the weapon detail ---------------------------------------------------------------------

void RuneWeaponInfoCtrl::Awake() {
    if (m_button_close) m_button_close->onClick.AddListener([this] { gameObject()->SetActive(false); }, Life());
    if (m_button_setup) m_button_setup->onClick.AddListener([this] { OnClickSetup(); }, Life());
    if (m_button_upgrade) m_button_upgrade->onClick.AddListener([this] { OnClickUpgrade(); }, Life());
    // The templates are hidden once here and serve only for cloning; the two effects stay off
    // until a result turns them on.
    screenparts::SetShown(m_inner_template.get(), false);
    screenparts::SetShown(m_rune_template.get(), false);
    screenparts::SetShown(m_obj_fail.get(), false);
    screenparts::SetShown(m_obj_upgrade.get(), false);
}

// Makes one large entry per weapon ahead of time, all hidden; InitShowInfo later shows the one
// that matches the current weapon.
void RuneWeaponInfoCtrl::BuildList() {
    UIManager::ClearChildren(RuneWeaponList);
    const table::Config* config = Tables();
    if (!config || !m_inner_template) return;
    for (const table::RuneGodWeaponDefine& row : config->RuneGodWeapon) {
        RuneWeaponInnerItem* item = UIManager::CloneChildren(m_inner_template.get());
        if (!item) continue;
        item->Init(row.Id);
        item->gameObject()->SetActive(false);
        // An entry refused by the list would otherwise stay in the scene with nothing pointing to
        // it, so its object is destroyed.
        if (!PlaceAt(RuneWeaponList, row.Id, item)) engine::Object::Destroy(item->gameObject());
    }
}

// The id is stored first because InitShowInfo picks the entry to show by it. The rune chosen
// earlier is not reset, so its name and level appear again for the new weapon.
void RuneWeaponInfoCtrl::Show(int32_t weaponId) {
    m_weapon_id = weaponId;
    for (RuneWeaponInnerItem* item : RuneWeaponList)
        if (item) screenparts::SetShown(item->m_obj_embed.get(), false);
    gameObject()->SetActive(true);
    InitShowInfo();
}

// Rebuilds the rune cells from the player's data and redraws the current weapon's entry. It can be
// called again while the detail is open, since the old cells are cleared first.
void RuneWeaponInfoCtrl::InitShowInfo() {
    UIManager::ClearChildren(m_runes);
    const PlayerModel* player = accessors::LoadedPlayer();
    if (player && m_rune_template)
        for (const auto& [id, rune] : player->m_rune_info) {
            RuneCell* cell = UIManager::CloneChildren(m_rune_template.get());
            if (!cell) continue;
            cell->Init(id);
            // A plain copy for the lambda: before C++20 a structured binding such as `id` cannot
            // be captured.
            const int32_t runeId = id;
            if (cell->m_button) cell->m_button->onClick.AddListener([this, runeId] { SelectRune(runeId); }, Life());
            m_runes.insert({id, cell});
        }
    for (RuneWeaponInnerItem* item : RuneWeaponList) {
        if (!item) continue;
        item->gameObject()->SetActive(item->RuneWeaponId() == m_weapon_id);
        if (item->RuneWeaponId() == m_weapon_id) {
            // The entry's map was copied when the list was built and may be behind by now, so it
            // is taken from the manager again before drawing.
            if (const RuneWeaponData* data = WeaponData(m_weapon_id)) item->InfoDic = data->PosToRuneDic;
            item->UpdateShowInfo(false);
        }
    }
    // Also switches the upgrade effect off, so a rebuilt view does not go on showing an earlier
    // upgrade.
    ShowRuneInfo(false);
}

void RuneWeaponInfoCtrl::SelectRune(int32_t runeId) {
    m_rune_id = runeId;
    ShowRuneInfo(false);
}

// Writes the chosen rune's name and level. The flag sets the upgrade effect both ways: a finished
// upgrade passes true, and choosing another rune passes false and ends the effect. With no rune
// chosen (id 0) the name is empty.
void RuneWeaponInfoCtrl::ShowRuneInfo(bool upgrade) {
    const table::Config* config = Tables();
    const table::RuneDefine* row = config && m_rune_id != 0 ? config->GetRuneById(m_rune_id) : nullptr;
    const RuneItemInfo* rune = RuneSystem::Instance ? RuneSystem::Instance->GetRuneById(m_rune_id) : nullptr;
    screenparts::SetText(m_text_rune_name, row ? Corvane::UILocalize::Get(row->Name) : std::string());
    screenparts::SetText(m_text_rune_level,
                         rune ? Corvane::UILocalize::Get("Tech_U_level", rune->Level) : std::string());
    screenparts::SetShown(m_obj_upgrade.get(), upgrade);
}

// Puts the chosen rune into the lowest free hole. With 3 holes, where hole 1 holds rune 12 and
// hole 2 holds 0, the request names hole 2. Nothing is sent when all holes are taken or the rune
// already sits in a weapon.
void RuneWeaponInfoCtrl::OnClickSetup() {
    const RuneItemInfo* rune = RuneSystem::Instance ? RuneSystem::Instance->GetRuneById(m_rune_id) : nullptr;
    const RuneWeaponData* weapon = WeaponData(m_weapon_id);
    if (!rune || !weapon || rune->IsOnUse) return;
    for (int32_t slot = 1; slot <= HolesOf(m_weapon_id); ++slot) {
        auto it = weapon->PosToRuneDic.find(slot);
        if (it != weapon->PosToRuneDic.end() && it->second != 0) continue;
        // The manager needs no test here: `rune` was found through it, so it exists.
        RuneSystem::Instance->CSEmbedRune(m_weapon_id, slot, m_rune_id);
        // One press embeds one rune; without the return the same rune would be requested for each
        // further free hole.
        return;
    }
}

void RuneWeaponInfoCtrl::OnClickUpgrade() {
    if (RuneSystem::Instance && m_rune_id != 0) RuneSystem::Instance->PayRuneUpgrade(m_rune_id);
}

engine::Routine RuneWeaponInfoCtrl::ShowRuneFailEffect() {
    // Started on the screen: the detail may be gone when the wait ends.
    engine::Ref<RuneWeaponInfoCtrl> self(this);
    screenparts::SetShown(m_obj_fail.get(), true);
    co_await engine::WaitForSecondsRealtime(kFailSeconds);
    // After the wait everything is reached through the reference, not through `this`, which may no
    // longer exist.
    if (self) screenparts::SetShown(self->m_obj_fail.get(), false);
}

// ---- the golden rune view ------------------------------------------------------------------

void GoldenRuneUpgradeCtrl::InitShowInfo(int32_t runeId) {
    // Stored for UpdateStarButtonDes, which takes no id and asks the manager about this rune; this
    // method has to run first.
    m_rune_id = runeId;
    const table::Config* config = Tables();
    const table::RuneDefine* row = config ? config->GetRuneById(runeId) : nullptr;
    if (m_image_icon) m_image_icon->SetSpriteName(row ? row->Icon : std::string());
    screenparts::SetText(m_text_name, row ? Corvane::UILocalize::Get(row->Name) : std::string());
    std::optional<RuneStarData> star =
        RuneSystem::Instance ? RuneSystem::Instance->GetRuneStarData(runeId) : std::nullopt;
    if (m_star_template) {
        if (star) m_star_template->SetSpriteName(star->StarSpriteName);
        UIManager::ClonePrefab(m_star_template->gameObject(), star ? star->Count : 0);
    }
}

void GoldenRuneUpgradeCtrl::UpdateStarButtonDes() {
    // Both the rune's condition and its resources must be met. The button's text and its being
    // pressable come from this one value, so they cannot disagree.
    const bool ready = RuneSystem::Instance && RuneSystem::Instance->IsConditionReached(m_rune_id) &&
                       RuneSystem::Instance->IsResourceEnough(m_rune_id);
    if (m_button_star) m_button_star->SetInteractable(ready);
    screenparts::SetText(m_text_star, Corvane::UILocalize::Get(ready ? "UI_Upgrade" : "UI_Condition_Lock"));
}

// ---- the panel -----------------------------------------------------------------------------

void RuneWeaponController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.7f});
    engine::UINode window = root.Child("Window");
    window.Size(1240, 700);
    window.Button("ButtonClose", "btn_close").Size(80, 80).Pos(580, 310);
    engine::UINode grid = window.Child("Mask").Size(1100, 560).Child("Grid");
    grid.Size(1100, 560);
    announce::LayCells(grid, 360, 200);
    engine::UINode item = grid.Button("Artifact");
    item.Size(340, 190);
    item.Text("Name", "", 24).Size(300, 30).Pos(0, 75).Raycast(false);
    // Built with the largest number of slots, as one template serves all weapons; DrawSlots hides
    // those a weapon lacks.
    RuneWeaponSlots::BuildSlots(item, kMaxHoles);
    item.Image("RedTips", "red_point").Size(24, 24).Pos(150, 80).Raycast(false).Active(false);
    item.Add<RuneWeaponItem>();

    // Both views are built shown, so that they wake with the panel; the panel hides them.
    engine::UINode info = root.Child("InfoArtifact");
    info.Stretch();
    engine::UINode infoWindow = info.Child("Window");
    infoWindow.Size(1200, 660);
    infoWindow.Button("ButtonClose", "btn_close").Size(70, 70).Pos(560, 290);
    engine::UINode inner = infoWindow.Child("Weapons").Size(500, 240).Pos(-300, 150).Child("Item");
    inner.Size(500, 240);
    RuneWeaponSlots::BuildSlots(inner, kMaxHoles);
    inner.Image("MiddelTipsRed", "red_point").Size(24, 24).Pos(0, 100).Raycast(false).Active(false);
    inner.Add<RuneWeaponInnerItem>();
    engine::UINode list =
        infoWindow.Child("RuneList").Size(560, 320).Pos(-300, -150).Child("Mask").Size(560, 320).Child("Layout");
    list.Size(560, 320);
    engine::UINode runes = list.Child("List1");
    runes.Size(560, 320);
    announce::LayCells(runes, 140, 180);
    engine::UINode rune = runes.Child("Rune");
    RuneCell::Build(rune);
    rune.Add<RuneCell>();
    engine::UINode runeInfo = info.Child("RuneInfo");
    runeInfo.Size(500, 500).Pos(320, 0);
    engine::UINode runeWindow = runeInfo.Child("Window");
    runeWindow.Size(500, 500);
    runeWindow.Text("Name", "", 28).Size(400, 40).Pos(0, 180);
    runeWindow.Text("Level", "", 24).Size(400, 40).Pos(0, 130);
    runeWindow.Button("ButtonSetup", "btn_setup", "UI_Setup").Size(200, 70).Pos(-110, -180);
    runeWindow.Button("ButtonUpgrade", "btn_upgrade", "UI_Upgrade").Size(200, 70).Pos(110, -180);
    runeInfo.Child("FailEffect").Size(300, 300).Active(false);
    runeInfo.Child("UpgradeEffect").Size(300, 300).Active(false);
    info.Add<RuneWeaponInfoCtrl>();

    engine::UINode golden = root.Child("GoldenRune");
    golden.Stretch();
    engine::UINode goldenWindow = golden.Child("Window");
    goldenWindow.Size(600, 400);
    goldenWindow.Image("Icon").Size(140, 140).Pos(0, 100);
    goldenWindow.Text("Name", "", 28).Size(400, 40).Pos(0, 0);
    engine::UINode stars = goldenWindow.Child("Stars");
    stars.Size(200, 30).Pos(0, -50);
    announce::LayCells(stars, 30, 30);
    stars.Image("Star", "star01").Size(28, 28);
    engine::UINode starButton = goldenWindow.Button("ButtonStar", "btn_star", "");
    starButton.Size(220, 70).Pos(0, -140);
    // The upgrade's price or its "max" mark, written by the golden rune view.
    starButton.Text("Text", "", 24).Stretch();
    golden.Add<GoldenRuneUpgradeCtrl>();
}

void RuneWeaponController::Awake() {
    if (m_button_close) m_button_close->onClick.AddListener([this] { UIManager::Close(this); }, Life());
    // The detail and the golden rune view are hidden at each open, after they woke with the panel.
    screenparts::SetShown(m_item_template.get(), false);
}

// The entries are kept between openings and rebuilt only when the tables object is another one
// than last time.
void RuneWeaponController::BuildList() {
    const table::Config* config = Tables();
    if (m_listFor == config) return;
    // Remembered even when it is null: the lists are then emptied, and the next call with loaded
    // tables differs from null and builds them.
    m_listFor = config;
    UIManager::ClearChildren(RuneWeaponList);
    // Done before the check below, so that the detail's list is emptied together with this one
    // when there are no tables.
    if (RuneWeaponCtrl) RuneWeaponCtrl->BuildList();
    if (!config || !m_item_template) return;
    for (const table::RuneGodWeaponDefine& row : config->RuneGodWeapon) {
        RuneWeaponItem* item = UIManager::CloneChildren(m_item_template.get());
        if (!item) continue;
        if (!PlaceAt(RuneWeaponList, row.Id, item)) {
            engine::Object::Destroy(item->gameObject());
            continue;
        }
        item->Init(row.Id);
    }
}

// Entries kept from an earlier opening hold old slot maps, so each is given the manager's current
// one and redrawn. The screen then starts on the list, with both views over it hidden.
void RuneWeaponController::Open() {
    UIController::Open();
    BuildList();
    for (RuneWeaponItem* item : RuneWeaponList) {
        if (!item) continue;
        if (const RuneWeaponData* data = WeaponData(item->WeaponId())) item->InfoDic = data->PosToRuneDic;
        item->UpdateShowInfo(false);
    }
    if (RuneWeaponCtrl) RuneWeaponCtrl->gameObject()->SetActive(false);
    screenparts::SetShown(GoldenRuneCtrl.get(), false);
}

void RuneWeaponController::OnClickEscape() {
    // The detail closes first, then the screen.
    if (RuneWeaponCtrl && RuneWeaponCtrl->gameObject()->activeSelf()) {
        RuneWeaponCtrl->gameObject()->SetActive(false);
        return;
    }
    UIController::OnClickEscape();
}

// Uses the id-based lookup that PlaceAt's layout is made for; the result can be nullptr, which
// callers must test.
RuneWeaponItem* RuneWeaponController::WeaponItem(int32_t weaponId) const {
    return screenparts::ById(RuneWeaponList, weaponId, "rune weapon");
}

// Takes the slot map from the record handed in instead of asking the manager, then redraws;
// `embed` true also lights the embed effect on the entry.
void RuneWeaponController::UpdateWeaponItem(const RuneWeaponData& weapon, bool embed) {
    if (RuneWeaponItem* item = WeaponItem(weapon.RuneWeaponId)) {
        item->InfoDic = weapon.PosToRuneDic;
        item->UpdateShowInfo(embed);
    }
}

void RuneWeaponController::UpdateWeaponInnerItem(const RuneWeaponData& weapon, bool embed) {
    // A hidden detail draws the manager's weapons when it is shown.
    if (!RuneWeaponCtrl || !RuneWeaponCtrl->gameObject()->activeSelf()) return;
    if (RuneWeaponInnerItem* item =
            screenparts::ById(RuneWeaponCtrl->RuneWeaponList, weapon.RuneWeaponId, "rune weapon")) {
        item->InfoDic = weapon.PosToRuneDic;
        item->UpdateShowInfo(embed);
    }
}

// Redraws an open detail after the player's runes changed; a closed one is rebuilt by its Show
// anyway.
void RuneWeaponController::InitShowInfo() {
    if (RuneWeaponCtrl && RuneWeaponCtrl->gameObject()->activeSelf()) RuneWeaponCtrl->InitShowInfo();
}

void RuneWeaponController::ShowRuneInfo(bool upgrade) {
    if (RuneWeaponCtrl) RuneWeaponCtrl->ShowRuneInfo(upgrade);
}

void RuneWeaponController::ShowRuneFailEffect() {
    // The coroutine runs on this screen and not on the detail, so that closing the detail does not
    // decide whether the wait goes on.
    if (RuneWeaponCtrl) StartCoroutine(RuneWeaponCtrl->ShowRuneFailEffect());
}

void RuneWeaponController::ShowGoldenRune(int32_t runeId) {
    if (!GoldenRuneCtrl) return;
    // Made active before it is filled. InitShowInfo has to come before the button's update, which
    // reads the rune id it stores.
    GoldenRuneCtrl->gameObject()->SetActive(true);
    GoldenRuneCtrl->InitShowInfo(runeId);
    GoldenRuneCtrl->UpdateStarButtonDes();
}

// Redraws just the stars, in the list and in the detail's entries, the hidden ones included; slots
// and red marks stay as they were.
void RuneWeaponController::StarShow() {
    for (RuneWeaponItem* item : RuneWeaponList)
        if (item) item->StarShow();
    if (RuneWeaponCtrl)
        for (RuneWeaponInnerItem* item : RuneWeaponCtrl->RuneWeaponList)
            if (item) item->StarShow();
}

void RuneWeaponController::HideRuneScreen() { UI_Close(); }

// Reads what the last redraw decided instead of working it out again, so it is only as current as
// that redraw. Each mark's own switch is asked, so a mark that is on counts even while the detail
// around it is hidden.
bool RuneWeaponController::AnyRedTipShown() const {
    for (const RuneWeaponItem* item : RuneWeaponList)
        if (item && item->Obj_RedTips && item->Obj_RedTips->activeSelf()) return true;
    if (RuneWeaponCtrl)
        for (const RuneWeaponInnerItem* item : RuneWeaponCtrl->RuneWeaponList)
            if (item && item->MiddelTipsRed && item->MiddelTipsRed->activeSelf()) return true;
    return false;
}
