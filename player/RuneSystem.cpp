/*
 * Keeps the player's runes and rune weapons in step with the server and pushes each change to the
 * rune screens. Loading a player empties the weapon maps, unlocks runes whose pieces are in the
 * bag and requests the weapons; the reply then rebuilds both maps. AllRuneWeaponDic holds which
 * rune sits in which slot, while AllRuneWeaponList holds a weapon's embedded runes as a flat list
 * that is matched against the golden rune formulas, so embedding and removing must update both.
 * Upgrades are paid locally before the request goes out, and m_upgradePaid remembers each payment
 * until its reply arrives. The runes themselves live in the player model, not here.
 */
#include "player/RuneSystem.h"

#include <algorithm>
#include <any>
#include <string>
#include <string_view>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerPanelArgs.h"
#include "player/PlayerSystem.h"
#include "player/PossessionRules.h"
#include "player/RecordAccess.h"

namespace {

using accessors::Tables;

using accessors::LoadedPlayer;

using accessors::TipsRed;

using accessors::Send;

// A 64-bit value of a reply as the 32-bit id it names; none (logged) outside the range.
std::optional<int32_t> ReplyId(int64_t value, std::string_view what) {
    std::optional<int32_t> id = player::TableKey(value);
    if (!id) base::LogWarning(base::Format("rune reply: {0} {1} names nothing", what, value));
    return id;
}

}  // namespace

void RuneSystem::Awake() {
    BoundManager<RuneSystem, netdispatch::RuneSystemHandlers>::Awake();
    // PlayerSystem::Instance must already be set when this runs: without it no subscription is
    // made and a player load does not reach OnPlayerLoad from here.
    if (PlayerSystem::Instance) PlayerSystem::Instance->m_on_player_loaded.Add([this] { OnPlayerLoad(); }, Life());
}

void RuneSystem::OnPlayerLoad() {
    // The weapons of an earlier load are not this player's: none until the weapon reply.
    AllRuneWeaponDic.clear();
    AllRuneWeaponList.clear();
    // Runs before the redraw in UpdateRunes(0), so the screens already see the newly unlocked
    // runes. The weapon request goes last, and its reply redraws them again with the weapons
    // filled in.
    CheckUnlockRune();
    UpdateRunes(0);
    CS_GetRuneWeaponInfo();
}

// ---- owned runes ---------------------------------------------------------------------------

bool RuneSystem::HasRuneByType(int32_t runeId) const { return GetRuneById(runeId) != nullptr; }

// Id 0 stands for an empty slot and so never finds a rune. The pointer leads into the loaded
// player's own map: changes through it are changes to the player, and it should be looked up again
// after calls that may alter the runes.
RuneItemInfo* RuneSystem::GetRuneById(int32_t runeId) const {
    PlayerModel* player = LoadedPlayer();
    if (runeId == 0 || !player) return nullptr;
    auto it = player->m_rune_info.find(runeId);
    return it == player->m_rune_info.end() ? nullptr : &it.value();
}

// Three levels share one star sprite, and Count runs from 1 to 3 within it. Level 3 gives "star01"
// with 3, level 4 gives "star02" with 1 (3 / 3 + 1 = 2, 4 % 3 = 1), and level 6 gives "star02"
// with 3, because a remainder of 0 means the group is full. A rune that is not owned or not golden
// has no star data.
std::optional<RuneStarData> RuneSystem::GetRuneStarData(int32_t runeId) const {
    const RuneItemInfo* rune = GetRuneById(runeId);
    if (!rune || rune->RuneColor != table::RuneType::Golden) return std::nullopt;
    // In 64 bits: the level is the server's and may be any 32-bit value.
    const int64_t level = rune->Level;
    const int64_t count = level % 3;
    RuneStarData star;
    star.StarSpriteName = "star0" + std::to_string((level - 1) / 3 + 1);
    star.Count = count == 0 ? 3 : static_cast<int32_t>(count);
    return star;
}

// Writes a fresh level 1 entry over whatever is stored under the id, so callers check
// HasRuneByType first; otherwise an owned rune would lose its level and extra chance. The row's
// type is copied into the entry, and later golden checks read it from there. Golden runes get no
// new-rune panel.
bool RuneSystem::Unlock(int32_t runeId) {
    PlayerModel* player = LoadedPlayer();
    const table::Config* config = Tables();
    const table::RuneDefine* row = config ? config->GetRuneById(runeId) : nullptr;
    if (!player || !row) {
        base::LogWarning(base::Format("rune {0} without its row or a loaded player: not unlocked", runeId));
        return false;
    }
    player->m_rune_info[runeId] = RuneItemInfo(runeId, 1, 0, 0, row->RuneType);
    if (row->RuneType != table::RuneType::Golden && UIManager::Instance)
        UIManager::Instance->AddTipsPanel<UIPanel::ShowNewRune>({.id = runeId});
    return true;
}

void RuneSystem::CheckUnlockRune() {
    const table::Config* config = Tables();
    if (!config || !ItemSystem::Instance) return;
    for (const table::RuneDefine& row : config->Rune) {
        // Row id 0 is skipped because HasRuneByType(0) is false by definition, so it would look
        // locked on each pass. One piece is enough to unlock a rune.
        if (row.Id != 0 && ItemSystem::Instance->GetPiecesByRuneId(row.Id) >= 1 && !HasRuneByType(row.Id))
            Unlock(row.Id);
    }
}

// Id 0 asks for a redraw only. Any other id is unlocked first if the player lacks it.
void RuneSystem::UpdateRunes(int32_t runeId) {
    if (runeId != 0 && !HasRuneByType(runeId)) Unlock(runeId);
    EachView([](RuneWeaponView& v) { v.InitShowInfo(); });
}

// ---- rune weapons --------------------------------------------------------------------------

void RuneSystem::CS_GetRuneWeaponInfo() {
    if (NetManager::Instance) NetManager::Instance->Send<SprotoType::GetRuneWeaponInfo>();
}

// The reply replaces all weapon state rather than merging into it. Without the config the table
// part is empty, yet weapons named in the reply are still kept.
void RuneSystem::SC_GetRuneWeaponInfo(const SprotoType::GetRuneWeaponInfo::response& reply) {
    AllRuneWeaponDic.clear();
    AllRuneWeaponList.clear();
    static const std::vector<table::RuneGodWeaponDefine> kNoRows;
    const table::Config* config = Tables();
    const auto weapons = player::BuildRuneWeapons(config ? config->RuneGodWeapon : kNoRows, reply.rune_weapons());
    for (const auto& [id, state] : weapons) {
        std::optional<int32_t> weaponId = ReplyId(id, "weapon");
        if (!weaponId) continue;
        RuneWeaponData data;
        data.RuneWeaponId = *weaponId;
        std::vector<int32_t> runes;
        for (const auto& [hole, rune] : state.holes) {
            std::optional<int32_t> slot = ReplyId(hole, "slot");
            // A rune id outside the 32-bit range leaves the slot present but empty (0), while a
            // bad slot number drops the slot. The flat list below leaves such a rune out
            // altogether.
            if (slot) data.PosToRuneDic[*slot] = ReplyId(rune, "rune").value_or(0);
        }
        for (int64_t rune : state.runes)
            if (std::optional<int32_t> runeId = ReplyId(rune, "rune")) runes.push_back(*runeId);
        AllRuneWeaponDic[*weaponId] = std::move(data);
        AllRuneWeaponList[*weaponId] = std::move(runes);
    }
    // Drawing starts only after both maps are complete, so a screen that looks at another weapon
    // while redrawing does not find it missing.
    for (const auto& [id, weapon] : AllRuneWeaponDic) RedrawWeapon(weapon, false);
    EachView([](RuneWeaponView& v) { v.InitShowInfo(); });
}

// Compares without regard to order, and only when the weapon's hole count n equals both list
// sizes. With n = 3, {12, 10, 11} matches {10, 11, 12}, while {10, 11} fails on size: a partly
// filled weapon completes no formula.
bool RuneSystem::IsSameList(const std::vector<int32_t>& a, int32_t n, const std::vector<int32_t>& b) {
    if (static_cast<size_t>(n) != b.size() || n < 0 || a.size() != b.size()) return false;
    return std::all_of(a.begin(), a.end(), [&](int32_t x) { return std::find(b.begin(), b.end(), x) != b.end(); });
}

// More than a lookup: the first formula in table order that fits the weapon's flat list decides
// the golden rune, which is granted if missing and marked in use. Returns 0 when the weapon has no
// row, no list or no fitting formula. The golden id is returned even when granting it failed, so
// callers that need the rune itself must still look it up.
int32_t RuneSystem::GetActiveWeapon(int32_t weaponId) {
    const table::Config* config = Tables();
    const table::RuneGodWeaponDefine* weapon = config ? config->GetRuneGodWeaponById(weaponId) : nullptr;
    if (!weapon) {
        base::LogWarning(base::Format("rune weapon {0} without its row: no golden rune", weaponId));
        return 0;
    }
    auto list = AllRuneWeaponList.find(weaponId);
    if (list == AllRuneWeaponList.end()) return 0;
    for (const table::RuneFormulaDefine& formula : config->RuneFormula) {
        if (!IsSameList(list->second, weapon->Holes, formula.Runeid)) continue;
        const int32_t golden = formula.Goldenid;
        if (!HasRuneByType(golden)) {
            // Kept: whoever asks first (the screen, a battle start) grants the golden rune, with its
            // gain tip; the piece's arrival unlocks it.
            const table::RuneDefine* row = config->GetRuneById(golden);
            if (row && ItemSystem::Instance) ItemSystem::Instance->AddItem(row->ItemId, 1, true);
            // Covers the case where adding the item did not unlock the rune, or where there was no
            // row or item system to add it with.
            if (!HasRuneByType(golden)) UpdateRunes(golden);
        }
        if (RuneItemInfo* rune = GetRuneById(golden))
            rune->IsOnUse = true;
        else
            base::LogWarning(base::Format("golden rune {0} of weapon {1} could not be granted", golden, weaponId));
        return golden;
    }
    return 0;
}

std::vector<int32_t> RuneSystem::AllUsedRuneInBattle() {
    // The ids are copied first and each weapon is looked up again, because GetActiveWeapon can
    // grant an item and redraw screens in the middle of the walk. A weapon's slots are read out
    // before that call, and its iterator is not used afterwards.
    std::vector<int32_t> weapons;
    for (const auto& [id, weapon] : AllRuneWeaponDic) weapons.push_back(id);
    std::vector<int32_t> runes;
    for (int32_t id : weapons) {
        auto it = AllRuneWeaponDic.find(id);
        if (it == AllRuneWeaponDic.end()) continue;
        for (const auto& [slot, rune] : it->second.PosToRuneDic)
            if (rune != 0) runes.push_back(rune);
        if (int32_t golden = GetActiveWeapon(id); golden != 0) runes.push_back(golden);
    }
    return runes;
}

// ---- a golden rune's next star -------------------------------------------------------------

bool RuneSystem::IsConditionReached(int32_t runeId) const {
    const table::Config* config = Tables();
    const table::RuneFormulaDefine* formula = config ? config->GetRuneFormulaByGoldenid(runeId) : nullptr;
    const RuneItemInfo* golden = GetRuneById(runeId);
    const table::RuneDefine* row = config ? config->GetRuneById(runeId) : nullptr;
    if (!formula || !golden || !row) {
        base::LogWarning(base::Format("golden rune {0}: no formula row or not owned, its star is not reached", runeId));
        return false;
    }
    // At the top level there is no next star, so the answer is no before the Unlock lists are
    // consulted.
    if (row->IsMaxLevel(golden->Level)) return false;
    const std::vector<int32_t>* unlocks[] = {&formula->Unlock_1, &formula->Unlock_2, &formula->Unlock_3,
                                             &formula->Unlock_4};
    // The Unlock lists are read by level - 1 directly, not by the per-level rule.
    const int64_t index = static_cast<int64_t>(golden->Level) - 1;
    // Component k of the formula is paired with the list Unlock_(k+1), and there are four such
    // lists, so components past the fourth are not checked. A golden rune at level 2 reads index
    // 1: the component Runeid[0] must have at least level Unlock_1[1], Runeid[1] at least
    // Unlock_2[1], and so on.
    const size_t components = std::min<size_t>(formula->Runeid.size(), 4);
    for (size_t k = 0; k < components; ++k) {
        const RuneItemInfo* component = GetRuneById(formula->Runeid[k]);
        const std::vector<int32_t>& needed = *unlocks[k];
        // Level 0 or below gives a negative index, and a level beyond the list has no entry. Both
        // count as not reached instead of reading outside the list.
        if (!component || index < 0 || index >= static_cast<int64_t>(needed.size())) {
            base::LogWarning(base::Format("golden rune {0} at level {1}: component {2} not owned or no level needed",
                                          runeId, golden->Level, formula->Runeid[k]));
            return false;
        }
        if (component->Level < needed[static_cast<size_t>(index)]) return false;
    }
    return true;
}

// Only looks: nothing is spent and no tip is shown. The component levels of a golden rune are not
// part of this answer; IsConditionReached gives that.
bool RuneSystem::IsResourceEnough(int32_t runeId) const {
    const table::Config* config = Tables();
    const RuneItemInfo* rune = GetRuneById(runeId);
    const table::RuneDefine* row = config ? config->GetRuneById(runeId) : nullptr;
    if (!rune || !row || !ItemSystem::Instance) return false;
    if (row->IsMaxLevel(rune->Level)) return false;
    const ItemSystem& items = *ItemSystem::Instance;
    return items.GetItemCount(row->CostItemId) >= row->GetGoldenRuneCost1(rune->Level) &&
           items.GetItemCount(row->CostItemId1) >= row->GetGoldenRuneCost2(rune->Level);
}

// ---- requests and replies ------------------------------------------------------------------

bool RuneSystem::PayRuneUpgrade(int32_t runeId) {
    const table::Config* config = Tables();
    const RuneItemInfo* rune = GetRuneById(runeId);
    const table::RuneDefine* row = config ? config->GetRuneById(runeId) : nullptr;
    if (!rune || !row || !ItemSystem::Instance || row->IsMaxLevel(rune->Level)) return false;
    ItemSystem& items = *ItemSystem::Instance;
    const ItemModel first(row->CostItemId, row->GetGoldenRuneCost1(rune->Level));
    const ItemModel second(row->CostItemId1, row->GetGoldenRuneCost2(rune->Level));
    // One currency for both costs must cover their sum.
    const int64_t secondHeld =
        int64_t{items.GetItemCount(second.m_id)} - (second.m_id == first.m_id ? first.m_count : 0);
    if (items.GetItemCount(first.m_id) < first.m_count) {
        TipsRed("UI_RuneFragment_Insufficient");
        return false;
    }
    if (secondHeld < second.m_count) {
        TipsRed("Buy_Error_Code_1");
        return false;
    }
    if (rune->RuneColor == table::RuneType::Golden && !IsConditionReached(runeId)) {
        TipsRed("UI_RuneWord_NotUp");
        return false;
    }
    std::vector<ItemModel> paid;
    for (const ItemModel& cost : {first, second}) {
        // A cost of zero or less is neither taken nor recorded, so a failed upgrade gives back
        // exactly the amounts listed in paid.
        if (cost.m_count <= 0) continue;
        items.UseItem(cost, false);
        paid.push_back(cost);
    }
    CSRuneUpgrade(runeId, std::move(paid));
    return true;
}

void RuneSystem::CSRuneUpgrade(int32_t runeId, std::vector<ItemModel> paid) {
    SprotoType::RuneUpgrade::request request;
    request.rune_id(runeId);
    Send(request);
    // One entry is queued per request, even an empty one, because replies are matched to payments
    // purely by order.
    m_upgradePaid.push_back(std::move(paid));
}

void RuneSystem::SCRuneUpgrade(const SprotoType::RuneUpgrade::response& reply) {
    std::vector<ItemModel> paid;
    // The oldest payment is taken off before any early return below; leaving it would pair the
    // next reply with the wrong costs. This relies on replies arriving in the order of the
    // requests.
    if (!m_upgradePaid.empty()) {
        paid = std::move(m_upgradePaid.front());
        m_upgradePaid.pop_front();
    }
    // Given back before the screens redraw, so that they show the bag the server kept.
    if (reply.code() != 0 && ItemSystem::Instance) ItemSystem::Instance->AddItems(paid, false);
    std::optional<int32_t> runeId = ReplyId(reply.rune_id(), "rune");
    if (!runeId || !HasRuneByType(*runeId)) {
        base::LogWarning(
            base::Format("rune upgrade reply for rune {0}, which the player does not own: ignored", reply.rune_id()));
        return;
    }
    const int32_t id = *runeId;
    if (reply.code() != 0) {
        TipsRed("UI_RuneUpFail");
        EachView([](RuneWeaponView& v) { v.ShowRuneFailEffect(); });
    } else {
        RuneItemInfo& rune = *GetRuneById(id);
        // The new level is counted up locally, as only the rune id, code and extra chance are read
        // from the reply. The bound keeps the 32-bit level from overflowing.
        if (rune.Level < INT32_MAX) ++rune.Level;
        const int32_t level = rune.Level;
        EachView([](RuneWeaponView& v) { v.HideRuneScreen(); });
        UIManager::Open<UIPanel::ShowRuneUp>({.id = id, .level = level});
        EventRuneChange.Raise();
    }
    // Looked up again: the handlers above may have changed the player's runes.
    RuneItemInfo* rune = GetRuneById(id);
    // Stored for success and failure alike, so the chance shown next is based on the server's
    // latest value.
    if (rune) rune->ExtraPercent = static_cast<int32_t>(reply.extra_percent());
    if (TaskSystem::Instance) TaskSystem::Instance->AddDailyTaskPoint(EnumDailyTaskType::UpgradeRune, 1);
    if (BattlePassSystem::Instance)
        BattlePassSystem::Instance->AddDailyTaskPoint(EnumBattlePassDailyTask::UpgradeRune, 1);
    // Taken as a plain value before the screens run, so the loop below does not depend on the rune
    // pointer staying valid.
    const bool golden = rune && rune->RuneColor == table::RuneType::Golden;
    EachView([&](RuneWeaponView& v) {
        v.InitShowInfo();
        v.ShowRuneInfo(true);
        if (golden) {
            v.ShowGoldenRune(id);
            v.StarShow();
        }
    });
}

// Must run while the weapon's list is still unchanged, since GetActiveWeapon finds the golden rune
// by matching that list. That call marks the rune in use, and the flag is cleared right after.
void RuneSystem::TakeGoldenOutOfUse(int32_t weaponId) {
    if (int32_t golden = GetActiveWeapon(weaponId); golden != 0)
        if (RuneItemInfo* rune = GetRuneById(golden)) rune->IsOnUse = false;
}

void RuneSystem::CSEmbedRune(int32_t weaponId, int32_t slotIndex, int32_t runeId) {
    SprotoType::EmbedRune::request request;
    request.rune_weapon_id(weaponId);
    request.slot_idx(slotIndex);
    request.rune_id(runeId);
    // The golden rune is released when asking, not when the reply comes, because by then the list
    // may no longer fit its formula. A later GetActiveWeapon marks it again if a formula still
    // fits.
    TakeGoldenOutOfUse(weaponId);
    Send(request);
}

void RuneSystem::SCEmbedRune(const SprotoType::EmbedRune::response& reply) {
    if (reply.code() != 0) {
        engine::Debug::Log("失败");
        return;
    }
    engine::Debug::Log("成功");
    std::optional<int32_t> weaponId = ReplyId(reply.rune_weapon_id(), "weapon");
    std::optional<int32_t> slot = ReplyId(reply.slot_idx(), "slot");
    std::optional<int32_t> runeId = ReplyId(reply.rune_id(), "rune");
    auto weapon = weaponId ? AllRuneWeaponDic.find(*weaponId) : AllRuneWeaponDic.end();
    RuneItemInfo* rune = runeId ? GetRuneById(*runeId) : nullptr;
    // Everything the reply names is resolved before the first write, so a bad reply cannot leave
    // the slot map and the flat list disagreeing.
    if (weapon == AllRuneWeaponDic.end() || !slot || !rune) {
        base::LogWarning(base::Format("embed reply: weapon {0} unknown or rune {1} not owned: nothing changes",
                                      reply.rune_weapon_id(), reply.rune_id()));
        return;
    }
    // Kept: a rune the slot held before stays on the weapon's list; only a removal takes one off.
    weapon.value().PosToRuneDic[*slot] = *runeId;
    AllRuneWeaponList[*weaponId].push_back(*runeId);
    rune->IsOnUse = true;
    // A copy is drawn, so the screens keep a stable weapon even if their handlers change the map.
    const RuneWeaponData shown = weapon->second;
    RedrawWeapon(shown, true);
    EachView([](RuneWeaponView& v) { v.InitShowInfo(); });
    EventRuneChange.Raise();
}

void RuneSystem::CS_RemoveRune(int32_t weaponId, int32_t slotIndex, int32_t runeId) {
    SprotoType::RemoveRune::request request;
    request.rune_weapon_id(weaponId);
    request.rune_index(slotIndex);
    request.rune_id(runeId);
    TakeGoldenOutOfUse(weaponId);
    Send(request);
}

// A refused removal changes no data but still redraws the weapon from its current state. Only an
// unknown weapon ends early, as there is nothing to draw.
void RuneSystem::SC_RemoveRune(const SprotoType::RemoveRune::response& reply) {
    if (reply.code() != 0) engine::Debug::Log("移出失败");
    std::optional<int32_t> weaponId = ReplyId(reply.rune_weapon_id(), "weapon");
    auto weapon = weaponId ? AllRuneWeaponDic.find(*weaponId) : AllRuneWeaponDic.end();
    if (weapon == AllRuneWeaponDic.end()) {
        base::LogWarning(base::Format("remove reply: weapon {0} unknown: nothing changes", reply.rune_weapon_id()));
        return;
    }
    if (reply.code() == 0) {
        std::optional<int32_t> slot = ReplyId(reply.rune_index(), "slot");
        std::optional<int32_t> runeId = ReplyId(reply.rune_id(), "rune");
        RuneItemInfo* rune = runeId ? GetRuneById(*runeId) : nullptr;
        // The slot is searched for, not created: removal works only on a slot the weapon already
        // has.
        auto hole = slot ? weapon.value().PosToRuneDic.find(*slot) : weapon.value().PosToRuneDic.end();
        if (!rune || hole == weapon.value().PosToRuneDic.end()) {
            base::LogWarning(
                base::Format("remove reply: rune {0} not owned or weapon {1} without slot {2}: "
                             "nothing changes",
                             reply.rune_id(), reply.rune_weapon_id(), reply.rune_index()));
        } else {
            // The slot keeps its key and holds 0, the mark for empty.
            hole.value() = 0;
            std::vector<int32_t>& list = AllRuneWeaponList[*weaponId];
            // Takes off a single entry, since the same rune may be listed more than once: removing
            // 7 from {7, 9, 7} leaves {9, 7}.
            if (auto first = std::find(list.begin(), list.end(), *runeId); first != list.end()) list.erase(first);
            rune->IsOnUse = false;
        }
    }
    const RuneWeaponData shown = weapon->second;
    RedrawWeapon(shown, false);
    EachView([](RuneWeaponView& v) { v.InitShowInfo(); });
}

// ---- the screens ---------------------------------------------------------------------------

void RuneSystem::RedrawWeapon(const RuneWeaponData& weapon, bool innerEmbed) const {
    EachView([&](RuneWeaponView& v) {
        v.UpdateWeaponItem(weapon, false);
        v.UpdateWeaponInnerItem(weapon, innerEmbed);
    });
}

void RuneSystem::UpgradeRune(int32_t runeId) {
    (void)runeId;  // every weapon redraws, whichever rune changed
    // The weapons are copied before drawing, so a screen handler that changes AllRuneWeaponDic
    // cannot disturb the loop.
    std::vector<RuneWeaponData> weapons;
    for (const auto& [id, weapon] : AllRuneWeaponDic) weapons.push_back(weapon);
    for (const RuneWeaponData& weapon : weapons)
        EachView([&](RuneWeaponView& v) { v.UpdateWeaponItem(weapon, false); });
    EachView([](RuneWeaponView& v) { v.InitShowInfo(); });
}

void RuneSystem::UpdateTipsRed() {
    bool shown = false;
    // Once one screen reports a red tip, the remaining ones are not asked. The markers below are
    // told the result either way, so an old mark is also cleared when no tip is left.
    EachView([&](RuneWeaponView& v) { shown = shown || v.AnyRedTipShown(); });
    m_isRuneUpgrade = shown;
    m_markers.Each([shown](RuneMarkerView& marker) { marker.ShowRuneMarker(shown); });
}
