/*
 * Keeps the player's techs in step with the pieces, gem stones and crystals held, changing the
 * local player model without waiting for the server. A player load runs the unlock pass and then
 * recomputes the upgrade marker. An upgrade is checked, paid for and applied in one call, and a
 * worker job carries the wait; the finish handler then works from a level that is already the new
 * one. Costs and limits come from the tech's table row, read at the current level. Tower piece
 * exchanges are also applied ahead of their reply, and a queue of what each one changed lets a
 * refusal be undone.
 */
#include "player/TechSystem.h"

#include <algorithm>
#include <any>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "museum/MuseumSystem.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerPanelArgs.h"
#include "player/PlayerSystem.h"
#include "player/TowerSystem.h"
#include "player/WorkerSysten.h"

namespace {

using accessors::Tables;

using accessors::LoadedPlayer;

using accessors::Held;

// Without an item manager the count is 0, so a check against a positive cost refuses instead of
// failing on a null manager.
int32_t Pieces(int32_t techType) {
    return ItemSystem::Instance ? ItemSystem::Instance->GetPiecesByTechType(techType) : 0;
}

// A count of 0 or less is skipped, which lets callers pass a price that may turn out to be
// nothing. The result of UseItem is not handed back, so the holdings have to be checked before
// this is called.
void Spend(int32_t itemId, int32_t count) {
    if (count > 0 && ItemSystem::Instance) ItemSystem::Instance->UseItem(itemId, count, false);
}

// `text` is shown as it is: callers localise their keys.
using accessors::TipsRedText;

// The panel P has to be named at the call because it cannot be deduced from the argument. In
// return the argument type follows from the panel, so a call can pass a braced list such as {.id =
// type}. Without a UI manager the panel is dropped.
template <UIPanel P>
void AddTipsPanel(typename PanelArgsOf<P>::type args) {
    if (UIManager::Instance) UIManager::Instance->AddTipsPanel<P>(std::move(args));
}

using accessors::Send;

bool IsTower(const table::TechDefine& row) { return row.TechActionType == table::TechActionType::UpgradeTowerLevel; }
bool IsWeapon(const table::TechDefine& row) {
    return row.TechActionType == table::TechActionType::UpgradeTowerSkillLevel;
}

// A tech that is not owned counts as level 1, so the cost queries answer with the first level's
// price for it.
int32_t OwnedLevel(const TechModel* tech) { return tech ? tech->m_tech_level : 1; }

void UpdateTowers() {
    if (TowerSystem::Instance) TowerSystem::Instance->UpdateTowers();
}

}  // namespace

// The co_return makes this a routine that ends at once, so a view that does not override it can
// still be handed to StartCoroutine.
engine::Routine TechView::ShowTowerEffect() { co_return; }

void TechSystem::Awake() {
    BoundManager::Awake();
    // The handle is kept in a member because the handler captures this and has to be released in
    // OnDestroy. If the player system does not exist at this moment, nothing is subscribed.
    if (PlayerSystem::Instance)
        m_onPlayerLoaded = PlayerSystem::Instance->m_on_player_loaded.Subscribe([this] { OnPlayerLoad(); });
}

void TechSystem::OnDestroy() {
    // The UI manager's pointer is cleared only while it still leads here, so a different object
    // registered since then keeps its place.
    if (UIManager::Instance && UIManager::Instance->techEvents() == this) UIManager::Instance->SetTechEvents(nullptr);
    m_onPlayerLoaded.Reset();
    m_towersFollowTechs.Reset();
    BoundManager::OnDestroy();
}

// Gives nullptr both before the tables are available and for an unknown type, so callers need only
// one test. The row belongs to the config tables and is not to be freed.
const table::TechDefine* TechSystem::Row(int32_t type) const {
    const table::Config* config = Tables();
    if (!config) return nullptr;
    auto it = config->_tech_types.find(type);
    return it == config->_tech_types.end() ? nullptr : it->second;
}

TechModel* TechSystem::GetTechByType(int32_t type) {
    // The const overload holds the only lookup. Casting const away is sound because the player
    // model behind it is not a const object.
    return const_cast<TechModel*>(std::as_const(*this).GetTechByType(type));
}

// The pointer leads into the player's own map, so a write through the non-const overload changes
// the player directly. It must not be kept beyond the life of that entry.
const TechModel* TechSystem::GetTechByType(int32_t type) const {
    const PlayerModel* player = LoadedPlayer();
    if (!player) return nullptr;
    auto it = player->m_techs.find(type);
    return it == player->m_techs.end() ? nullptr : &it->second;
}

bool TechSystem::IsHaveEnoughPiece(int32_t type) const {
    const table::TechDefine* row = Row(type);
    if (!row) return false;
    const int32_t level = OwnedLevel(GetTechByType(type));
    // The maximum is tested first so that the cost is not read for a level that has no next one.
    return !row->IsMaxLevel(level) && Pieces(type) >= row->GetCost(level);
}

// The first test that fails names the reason: a tech at its last level reports that, even if
// pieces and gem stones are short too. A type without a row is refused with no tip at all.
bool TechSystem::ReadyUpgradeTech(int32_t type, bool tips) const {
    const table::TechDefine* row = Row(type);
    if (!row) return false;
    const int32_t level = OwnedLevel(GetTechByType(type));
    const char* refusal = nullptr;
    if (row->IsMaxLevel(level))
        refusal = "TH_UI_Level_Max";
    else if (Pieces(type) < row->GetCost(level))
        refusal = "Tech_Not_Enough_Card";
    else if (Held(kGemStone) < row->GetGemStoneCost(level))
        refusal = "Tech_Not_Enough_GemStone";
    if (!refusal) return true;
    if (tips) TipsRedText(Corvane::UILocalize::Get(refusal));
    return false;
}

int32_t TechSystem::GetGradeByTech(int32_t type, int32_t level) const {
    const table::Config* config = Tables();
    const table::TechDefine* row = Row(type);
    if (!config || !row) {
        base::LogWarning("GetGradeByTech: no tech row of type " + std::to_string(type));
        return 1;
    }
    auto levels = config->_tower_type_level.find(row->TowerType);
    const int32_t n = levels == config->_tower_type_level.end() ? 0 : static_cast<int32_t>(levels->second.size());
    if (n < 1) return 1;
    auto tower = config->_tech_towers.find(row->TowerType);
    if (tower == config->_tech_towers.end()) return 1;
    // Walks down from the highest battle level to the first whose required tech level is met. With
    // requirements 1, 5 and 10 and tech level 7, grade 3 asks for 10 and is dropped, grade 2 asks
    // for 5 and is returned. Grade 1 is the floor, and its requirement is not looked at.
    int32_t grade = n;
    while (grade > 1 && tower->second->GetTechLvByUnitBattleLv(*config, grade) > level) --grade;
    return grade;
}

std::vector<TechModel> TechSystem::GetBuffTech() const {
    std::vector<TechModel> out;
    if (const PlayerModel* player = LoadedPlayer())
        for (const auto& [type, tech] : player->m_techs) out.push_back(tech);
    return out;
}

// ---- unlocking, upgrading, the marker ------------------------------------------------------

void TechSystem::CheckUnlockTech() {
    if (const table::Config* config = Tables())
        for (const auto& [type, row] : config->_tech_types) CheckUnlockTech(type);
    // Runs even when the pass unlocked nothing, so a load always refreshes the tower list.
    UpdateTowers();
    // Once: every load runs this again, and one rebuild per change is enough.
    if (!m_towersFollowTechs.Active()) m_towersFollowTechs = on_tech_change.Subscribe([] { UpdateTowers(); });
}

bool TechSystem::CheckUnlockTech(int32_t type) {
    PlayerModel* player = LoadedPlayer();
    const table::TechDefine* row = Row(type);
    if (!player || !row) {
        if (player) base::LogWarning("CheckUnlockTech: no tech row of type " + std::to_string(type));
        return false;
    }
    // One held piece is enough and it is not spent here. An owned tech returns early, so running
    // this again on a later load neither resets its level nor repeats the pop-up.
    if (Pieces(row->TechType) < 1 || HasTechByType(row->TechType)) return false;
    player->m_techs.insert({row->TechType, TechModel(row->TechType, 1)});
    // A weapon that is already owned is left alone and keeps its level and forge values.
    if (!HasTechByType(row->ControlWeapon)) {
        // 0 is a tower without a weapon; a weapon without its row would break every rule after.
        if (Row(row->ControlWeapon))
            player->m_techs.insert({row->ControlWeapon, TechModel(row->ControlWeapon, 1)});
        else if (row->ControlWeapon != 0)
            base::LogWarning("CheckUnlockTech: the weapon " + std::to_string(row->ControlWeapon) + " of tech " +
                             std::to_string(type) + " has no row");
    }
    // Both entries are in the map before the tower list, the pop-up and the event run, so whatever
    // reacts to the new tower finds its weapon as well.
    UpdateTowers();
    if (IsTower(*row)) {
        AddTipsPanel<UIPanel::ShowNewTower>({.id = type});
        OnGetNewTower.Raise(row->TowerType);
    }
    return true;
}

bool TechSystem::UpgradeTech(int32_t type, int32_t needGemStone) {
    const table::TechDefine* row = Row(type);
    TechModel* tech = GetTechByType(type);
    if (!row || !tech) {
        base::LogWarning("UpgradeTech: " + std::string(row ? "the tech is not owned, " : "no tech row of ") + "type " +
                         std::to_string(type));
        return false;
    }
    // The level before the upgrade. The piece cost, the gem stone cost, the job's time and its
    // workers are all read at this level, not at the one being reached.
    const int32_t level = tech->m_tech_level;
    // The per-level columns would answer the first level's cost past the end and raise the tech
    // past its last level.
    if (row->IsMaxLevel(level)) {
        TipsRedText(Corvane::UILocalize::Get("TH_UI_Level_Max"));
        return false;
    }
    const int32_t pieces = row->GetCost(level);
    if (Pieces(type) < pieces) {
        TipsRedText(Corvane::UILocalize::Get("Tech_Not_Enough_Card"));
        return false;
    }
    // The part of the gem stone price paid in gem stones. With a price of 50 and needGemStone 20,
    // 30 must be held and the other 20 are converted to crystals below. The subtraction is done in
    // 64 bits so it cannot overflow.
    const int64_t gemStones = int64_t{row->GetGemStoneCost(level)} - needGemStone;
    if (Held(kGemStone) < gemStones) return false;
    // The crystals themselves were checked by the tower screen before it called.
    std::optional<int32_t> crystals = 0;
    // An empty result means that no price could be worked out, which is different from a price of
    // 0. When no gem stones are missing, the initial 0 stays and Spend ignores it.
    if (needGemStone > 0) crystals = Common::TryGemStoneCostCrystal(needGemStone);
    if (!crystals) {
        base::LogWarning("UpgradeTech: no crystal price of " + std::to_string(needGemStone) + " gem stones");
        return false;
    }
    // The spending starts only after the last check that can refuse, so a false return leaves the
    // bag untouched. A new check belongs above this line.
    Spend(Common::GetTechPiecesItemId(type), pieces);
    if (gemStones > 0) Spend(kGemStone, static_cast<int32_t>(gemStones));
    Spend(kCrystal, *crystals);

    // The upgrade shows at once; the worker job only carries the wait.
    tech->m_tech_level = level + 1;
    if (TaskSystem::Instance) TaskSystem::Instance->AddDailyTaskPoint(EnumDailyTaskType::UpgradeTower, 1);
    if (BattlePassSystem::Instance)
        BattlePassSystem::Instance->AddDailyTaskPoint(EnumBattlePassDailyTask::UpgradeTower, 1);
    // The job has to start before UpdateTechTips below, which skips techs that have one running.
    // In the other order this tech could light the marker for its next level while its wait is
    // just beginning.
    if (WorkerSysten::Instance)
        WorkerSysten::Instance->StartWorkByTech(type, row->GetCostTime(level), row->GetCostWorker(level));
    on_tech_change.Raise();
    UpdateTechTips();
    return true;
}

void TechSystem::OnFinishUpgradeTech(int32_t type) {
    const table::TechDefine* row = Row(type);
    const TechModel* tech = GetTechByType(type);
    if (!row || !tech) {
        base::LogWarning("OnFinishUpgradeTech: no owned tech with a row of type " + std::to_string(type));
        return;
    }
    // UpgradeTech already raised this level, so level - 1 is the one the tech came from.
    const int32_t level = tech->m_tech_level;
    if (IsTower(*row)) {
        // Only a step that reaches a new battle level opens the large pop-up. With requirements 1,
        // 5 and 10, going from 4 to 5 changes the grade from 1 to 2 and opens it, while going from
        // 5 to 6 stays at grade 2 and gives the effect and a tip.
        if (GetGradeByTech(type, level) == GetGradeByTech(type, level - 1)) {
            if (TechView* view = View(UIPanel::InfoTower); view && view->IsShown())
                StartCoroutine(view->ShowTowerEffect());
            TipsRedText(Corvane::UILocalize::Get("UI_Soldier_UP", level));
        } else {
            AddTipsPanel<UIPanel::ShowTowerUp>({.id = type, .level = level});
        }
        // The experience is that of the level left behind: finishing 5 to 6 grants the value of
        // level 5. Weapons take the other branch and grant none.
        AddPlayerExp(type, level - 1);
    } else if (IsWeapon(*row)) {
        AddTipsPanel<UIPanel::ShowWeaponUp>({.id = type, .level = level});
    }
    on_tech_change.Raise();
    m_on_tech_finish.Raise(type);
    UpdateTechTips();
}

void TechSystem::OnMuseumLevelChanged() {
    // UpdateTechTips only recomputes the flag, so the main screen has to be told separately, and
    // after it.
    UpdateTechTips();
    if (TechView* view = View(UIPanel::Main)) view->ShowTechMarker(m_tech_upgrade);
}

void TechSystem::AddPlayerExp(int32_t type, int32_t level) {
    const table::TechDefine* row = Row(type);
    if (!row) return;
    const int32_t exp = row->GetPlayerExp(level);
    base::LogInfo("ed.GetPlayerExp(level)" + std::to_string(exp));
    if (MuseumSystem::Instance) MuseumSystem::Instance->AddExp(exp, "AddPlayerExp", true, true);
}

void TechSystem::UpdateTechTips() {
    // Cleared first because the overload for a single type can only set the flag. Without this the
    // marker would stay lit after the last upgradable tech was used up.
    m_tech_upgrade = false;
    if (const table::Config* config = Tables())
        for (const auto& [type, row] : config->_tech_types) UpdateTechTips(type);
}

void TechSystem::UpdateTechTips(int32_t type) {
    const table::TechDefine* row = Row(type);
    if (!row) return;
    // A tech whose job is still running does not count, even if the pieces for its next level are
    // already there.
    if (WorkerSysten::Instance && WorkerSysten::Instance->GetWorkingTech(type)) return;
    const int32_t level = OwnedLevel(GetTechByType(type));
    // Gem stones take no part in the marker, so it can be lit while ReadyUpgradeTech still refuses
    // for lack of them.
    if (row->IsMaxLevel(level) || Pieces(type) < row->GetCost(level)) return;
    // The level's museum requirement through the per-level rule: a short list gives its first
    // value instead of reading past its end.
    const int64_t museumLevel = accessors::MuseumLevel();
    if (museumLevel < row->GetNeedMuseumLv(level)) return;
    m_tech_upgrade = true;
}

// ---- requests ------------------------------------------------------------------------------

void TechSystem::CSUpgradeTech(int32_t type, int32_t start_ts) {
    // This only sends. The local level is raised by UpgradeTech, and the two have to be called
    // together by whoever starts an upgrade.
    Send(SprotoType::UpgradeTech::request({.tech_type = type, .start_ts = start_ts}));
}

void TechSystem::CSUpgradeAge(int32_t age_level, int32_t start_ts) {
    Send(SprotoType::UpgradeAge::request({.age_level = age_level, .start_ts = start_ts}));
}

void TechSystem::CSUpgradeAgeConfirm(int32_t age_level) {
    Send(SprotoType::UpgradeAgeConfirm::request({.age_level = age_level}));
}

void TechSystem::CSUpgradeTechFinish(int32_t type) {
    Send(SprotoType::UpgradeTechFinish::request({.tech_type = type}));
}

void TechSystem::CSUpgradeTechNow(int32_t type) { Send(SprotoType::UpgradeTechNow::request({.tech_type = type})); }

void TechSystem::CSUpgradeAgeNow(int32_t age_level) {
    Send(SprotoType::UpgradeAgeNow::request({.age_level = age_level}));
}

// ---- the weapon forge ----------------------------------------------------------------------

void TechSystem::CSForgeWeapon(int32_t techId, int32_t weaponLv, bool forge) {
    // The request goes out whether or not this is a spin, and weaponLv travels as the slot
    // position. The task points below are counted at sending, whereas ForgeWeaponCount waits for
    // the reply.
    Send(SprotoType::ForgeWeapon::request({.weapon_id = techId, .slot_pos = weaponLv}));
    if (!forge) return;
    if (TaskSystem::Instance) TaskSystem::Instance->AddDailyTaskPoint(EnumDailyTaskType::Weapon, 1);
    if (BattlePassSystem::Instance) {
        BattlePassSystem::Instance->AddDailyTaskPoint(EnumBattlePassDailyTask::Weapon, 1);
        BattlePassSystem::Instance->AddChallengeTaskPoint(EnumChallengeTask::WeaponUp, 1);
    }
}

void TechSystem::SCForgeWeapon(const SprotoType::ForgeWeapon::response& reply) {
    // The slot values decide between result and refusal, not the code: a reply with an empty list
    // is handled as refused.
    if (reply.HasSlot_info() && !reply.slot_info().empty()) {
        std::vector<int32_t> slots;
        for (int64_t value : reply.slot_info()) slots.push_back(static_cast<int32_t>(value));
        const auto extra = static_cast<int32_t>(reply.extra_roll_times());
        std::vector<Chest> chests = Common::ConverToChestList(&reply.chests());
        // Stops at the largest value instead of overflowing, and is raised before the event so
        // that a listener reading it sees this spin included.
        if (ForgeWeaponCount < INT32_MAX) ++ForgeWeaponCount;
        OnSpined.Raise(slots, chests, extra);
    } else {
        OnForgeRefused.Raise(reply.code());
    }
    if (MuseumSystem::Instance) MuseumSystem::Instance->CheckAchievement(0, true);
}

// Turns a slot position into an array index, so 1 gives 0 and 20 gives 19. The index is written
// only on success, and callers must not use it after a nullptr. The text in what only names the
// caller in the log.
TechModel* TechSystem::WeaponSlot(int32_t techType, int32_t level, size_t& index, const char* what) {
    TechModel* tech = GetTechByType(techType);
    if (!tech || level < 1 || static_cast<size_t>(level) > kWeaponSlots) {
        base::LogWarning(std::string(what) + ": " + (tech ? "no slot " + std::to_string(level) : "no weapon") +
                         " of tech " + std::to_string(techType));
        return nullptr;
    }
    index = static_cast<size_t>(level) - 1;
    return tech;
}

// Here level is the slot position, not the level of the tech, which stays as it is.
void TechSystem::WeaponUpgrade(int32_t techType, int32_t level, int32_t value) {
    size_t index = 0;
    if (TechModel* tech = WeaponSlot(techType, level, index, "WeaponUpgrade")) tech->m_tech_value[index] = value;
}

void TechSystem::WeaponUnlocked(int32_t techType) {
    TechModel* tech = GetTechByType(techType);
    if (!tech) {
        base::LogWarning("WeaponUnlocked: no weapon of tech " + std::to_string(techType));
        return;
    }
    // Adds one level directly, with no cost and no worker job, and stops at the largest value
    // instead of overflowing.
    if (tech->m_tech_level < INT32_MAX) ++tech->m_tech_level;
}

void TechSystem::WeaponReset(int32_t techType, int32_t level) {
    size_t index = 0;
    if (TechModel* tech = WeaponSlot(techType, level, index, "WeaponReset")) {
        tech->m_tech_level = 1;
        tech->m_tech_value[index] = 0;
    }
}

int32_t TechSystem::GetHighestWeaponLevel() const {
    const table::Config* config = Tables();
    const PlayerModel* player = LoadedPlayer();
    if (!config || !player) return 0;
    // Stays 0 when no owned tech matches, the same answer as without a loaded player.
    int32_t highest = 0;
    // Kept as the tasks read it: the owned tech's type is looked up among the index's keys, which
    // are tower types, so only a weapon whose tech type equals some weapon's tower type counts.
    for (const auto& [type, tech] : player->m_techs)
        if (config->_tech_skill.contains(type)) highest = std::max(highest, tech.m_tech_level);
    return highest;
}

// ---- tower pieces --------------------------------------------------------------------------

void TechSystem::ExchangeTower2CommonPiece(int32_t towerPieceItemId, int32_t commonPieceCnt, int32_t towerPieceCnt,
                                           std::optional<ItemModel> extraCostItem) {
    if (commonPieceCnt == 0) return;
    Send(SprotoType::ExchangeTowerPiece::request(
        {.exchange_to_common = true, .tower_piece_id = towerPieceItemId, .common_piece_cnt = commonPieceCnt}));
    // Records only what really happened here: an item is listed as spent only if UseItem accepted
    // it. Trading 10 tower pieces for 2 common ones notes 2 credited, 10 spent and the count
    // raised, and a refusal reverses exactly that.
    PendingExchange pending;
    if (ItemSystem::Instance) {
        ItemSystem::Instance->AddItem(kTowerCommonPiece, commonPieceCnt, true);
        pending.credited.emplace_back(kTowerCommonPiece, commonPieceCnt);
        if (ItemSystem::Instance->UseItem(towerPieceItemId, towerPieceCnt, false))
            pending.spent.emplace_back(towerPieceItemId, towerPieceCnt);
    }
    if (PlayerModel* player = LoadedPlayer(); player && player->playerData) {
        SprotoType::player::Personal& personal = player->playerData->mutable_personal();
        personal.exchange_tower_piece_num(personal.exchange_tower_piece_num() + 1);
        pending.counted = true;
    }
    if (extraCostItem && ItemSystem::Instance &&
        ItemSystem::Instance->UseItem(extraCostItem->m_id, extraCostItem->m_count, false))
        pending.spent.push_back(*extraCostItem);
    // Queued even if nothing could be changed locally, because each reply takes one entry from the
    // front. Leaving one out would match later replies to the wrong exchange.
    m_exchanges.push_back(std::move(pending));
    OnTowerPieceChanged.Raise();
}

void TechSystem::ExchangeCommonPiece2Tower(int32_t towerPieceId, int32_t towerPieceCnt, int32_t commonPieceCnt) {
    if (commonPieceCnt < 1) return;
    Send(SprotoType::ExchangeTowerPiece::request(
        {.exchange_to_common = false, .tower_piece_id = towerPieceId, .common_piece_cnt = commonPieceCnt}));
    // This direction does not touch the player's exchange count, so counted stays false and a
    // refusal leaves the count alone.
    PendingExchange pending;
    if (ItemSystem::Instance) {
        ItemSystem::Instance->AddItem(towerPieceId, towerPieceCnt, true);
        pending.credited.emplace_back(towerPieceId, towerPieceCnt);
        if (ItemSystem::Instance->UseItem(kTowerCommonPiece, commonPieceCnt, false))
            pending.spent.emplace_back(kTowerCommonPiece, commonPieceCnt);
    }
    m_exchanges.push_back(std::move(pending));
    OnTowerPieceChanged.Raise();
}

void TechSystem::SCExchangeTowerPiece(const SprotoType::ExchangeTowerPiece::response& reply) {
    // Replies come in request order: the oldest exchange waiting is the one answered.
    std::optional<PendingExchange> pending;
    // The entry is removed before the code is looked at, since an accepted exchange uses up its
    // place in the queue too. Its local changes then simply stand.
    if (!m_exchanges.empty()) {
        pending = std::move(m_exchanges.front());
        m_exchanges.pop_front();
    }
    if (reply.code() == 0) return;
    // A literal, not a key.
    TipsRedText("exchange error");
    if (!pending) return;
    if (ItemSystem* items = ItemSystem::Instance) {
        // The gain is taken back first. If the player has used those items in the meantime, this
        // is logged and the spent items are still returned.
        for (const ItemModel& item : pending->credited)
            if (!items->UseItem(item, false))
                base::LogWarning("refused exchange: item " + std::to_string(item.m_id) +
                                 " no longer held to take back");
        // What was spent goes back onto its stack as it was, not as a new gain (no tip, no cap).
        for (const ItemModel& item : pending->spent)
            items->SetItemCount(item.m_id, ItemSystem::HeldCount(int64_t{items->GetItemCount(item.m_id)} + item.m_count,
                                                                 "an exchange given back"));
    }
    if (PlayerModel* player = LoadedPlayer(); pending->counted && player && player->playerData) {
        SprotoType::player::Personal& personal = player->playerData->mutable_personal();
        // The guard keeps the count from going below 0 if the record was replaced between the
        // request and its refusal.
        if (personal.exchange_tower_piece_num() > 0)
            personal.exchange_tower_piece_num(personal.exchange_tower_piece_num() - 1);
    }
    OnTowerPieceChanged.Raise();
}

// ---- views and the load --------------------------------------------------------------------

TechView* TechSystem::View(UIPanel panel) const { return m_views.Get(panel); }

void TechSystem::OnPlayerLoad() {
    // Unlocking comes first so that the marker is worked out from the techs as the unlocks left
    // them.
    CheckUnlockTech();
    UpdateTechTips();
}
