/*
 * Keeps the player's line-ups in the player model and the branch line-up in the manager itself.
 * Init fills the model from the load, GetCardSet hands out the shared objects, and the editing
 * methods pick their line-up through Target. An edit of the Default line-up changes it locally and
 * then sends it whole, while a branch edit stays local. A tower added to the Default line-up can
 * also release the callback left by WaitSetTower.
 */
#include "player/CardSetSystem.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "player/PossessionRules.h"
#include "player/RecordAccess.h"
#include "protocol/meta/profile.h"
#include "services/ChannelSdks.h"

namespace {

using accessors::LoadedPlayer;

bool Holds(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The low 32 bits, as the player model reads the record's 64-bit values.
int32_t Cut(int64_t value) { return static_cast<int32_t>(value); }

}  // namespace

void CardSetSystem::Init(PlayerModel& player,
                         const sproto::RecordMap<int64_t, SprotoType::player::CardSet>& card_sets) {
    // Line-ups obtained from GetCardSet before this point live on with their holders but no longer
    // belong to the player, so fetch them again after a load.
    player.m_card_set.clear();
    for (const auto& [number, record] : card_sets) {
        if (!record) continue;
        std::optional<int32_t> type = player::TableKey(number);
        if (!type) {
            base::LogWarning(base::Format("line-up number {0} out of range: skipped", number));
            continue;
        }
        // The map's key decides the type, while m_number comes from the record itself. A key that
        // fits is kept even if CardSetType has no name for it.
        player.m_card_set.insert_or_assign(static_cast<CardSetType>(*type), Convert2Model(*record));
    }
}

std::shared_ptr<CardSetModel> CardSetSystem::Convert2Model(const SprotoType::player::CardSet& record) {
    auto set = std::make_shared<CardSetModel>();
    set->m_number = Cut(record.number());
    for (int64_t hero : player::CardSetHeroes(record)) set->m_heros.push_back(Cut(hero));
    for (int64_t tower : record.towers()) set->m_towers.push_back(Cut(tower));
    return set;
}

// Never returns null, which is why callers here use the result unchecked. A null entry in the map
// counts as missing and is replaced.
std::shared_ptr<CardSetModel> CardSetSystem::GetCardSet(CardSetType type) {
    const int32_t hero = type == CardSetType::Assistant ? 99 : 3;
    PlayerModel* player = LoadedPlayer();
    if (!player) {
        base::LogWarning("line-ups asked before a player load: a line-up kept nowhere");
        return std::make_shared<CardSetModel>(static_cast<int32_t>(type), std::vector<int32_t>{hero},
                                              std::vector<int32_t>{});
    }
    auto it = player->m_card_set.find(type);
    if (it != player->m_card_set.end() && it->second) return it->second;
    auto made =
        std::make_shared<CardSetModel>(static_cast<int32_t>(type), std::vector<int32_t>{hero}, std::vector<int32_t>{});
    player->m_card_set.insert_or_assign(type, made);
    return made;
}

void CardSetSystem::SetCardSet(std::shared_ptr<CardSetModel> set, CardSetType type) {
    PlayerModel* player = LoadedPlayer();
    if (!player || !set) {
        base::LogWarning("a line-up set without a loaded player or without a line-up: nothing stored");
        return;
    }
    // Only the key comes from the type; the line-up keeps its own m_number, which is the number
    // CSRefreshCardSet sends.
    player->m_card_set.insert_or_assign(type, std::move(set));
}

std::shared_ptr<CardSetModel> CardSetSystem::CopyCardSetBranch() {
    const std::shared_ptr<CardSetModel> source = GetDefaultCardSet();
    // Copies both lists, so branch edits leave the Default line-up alone. A branch object handed
    // out earlier is replaced, not updated.
    m_card_set_branch = std::make_shared<CardSetModel>(source->m_number, source->m_heros, source->m_towers);
    return m_card_set_branch;
}

void CardSetSystem::CSRefreshCardSet(const CardSetModel& set) {
    SprotoType::RefreshCardSet::request request;
    request.card_set(std::make_shared<SprotoType::player::CardSet>(set.GetSprotoType()));
    request.id(set.m_number);
    // Kept: nothing answers; a line-up the server refuses shows only at the next load, whose
    // line-ups replace the local ones.
    if (NetManager::Instance) NetManager::Instance->Send(request);
}

void CardSetSystem::CSRefreshCardSet(int32_t number) {
    SprotoType::RefreshCardSet::request request;
    request.id(number);
    if (NetManager::Instance) NetManager::Instance->Send(request);
}

std::shared_ptr<CardSetModel> CardSetSystem::Target(bool branch, const char* what) {
    if (!branch) return GetDefaultCardSet();
    if (!m_card_set_branch)
        base::LogWarning(std::string(what) + " on the branch line-up before one was made: nothing changes");
    return m_card_set_branch;
}

// Only the first hero changes: 3, 12 with hero 7 becomes 7, 12. The event is raised for branch
// edits too, and after the change, so listeners read the new hero.
void CardSetSystem::ReplaceHero(int32_t heroId, bool branch) {
    std::shared_ptr<CardSetModel> set = Target(branch, "ReplaceHero");
    if (!set) return;
    // A line-up read from a record without heroes has no first element to replace.
    if (set->m_heros.empty())
        set->m_heros.push_back(heroId);
    else
        set->m_heros.front() = heroId;
    if (!branch) CSRefreshCardSet(*set);
    on_card_set_changed.Raise();
}

void CardSetSystem::SetTower(int32_t towerType, bool branch) {
    std::shared_ptr<CardSetModel> set = Target(branch, "SetTower");
    // A type already in the line-up ends the call, so it is neither doubled nor sent again.
    if (!set || Holds(set->m_towers, towerType)) return;
    set->m_towers.push_back(towerType);
    if (branch) return;
    CSRefreshCardSet(*set);
    RunWaitIfHeld();
}

void CardSetSystem::RemoveTower(int32_t towerType, bool branch) {
    std::shared_ptr<CardSetModel> set = Target(branch, "RemoveTower");
    if (!set) return;
    auto it = std::find(set->m_towers.begin(), set->m_towers.end(), towerType);
    // Removing a type that is absent sends nothing.
    if (it == set->m_towers.end()) return;
    set->m_towers.erase(it);
    if (!branch) CSRefreshCardSet(*set);
}

// There is room for one wait: a second call replaces the first, whose callback then never runs if
// it was still pending.
void CardSetSystem::WaitSetTower(int32_t towerType, std::function<void()> callback) {
    m_wait_set_tower_type = towerType;
    m_wait_set_tower = std::move(callback);
    RunWaitIfHeld();
}

void CardSetSystem::RunWaitIfHeld() {
    if (!m_wait_set_tower || !Holds(GetDefaultCardSet()->m_towers, m_wait_set_tower_type)) return;
    // Taken before it runs, so that the callback may wait again.
    std::function<void()> callback = std::move(m_wait_set_tower);
    // A moved-from std::function has no guaranteed value, so it is emptied by hand; otherwise the
    // wait could still look pending.
    m_wait_set_tower = nullptr;
    callback();
}

int32_t CardSetSystem::CardSetCount() {
    const std::shared_ptr<CardSetModel> set = GetDefaultCardSet();
    if (set->m_heros.empty()) return 0;
    const int32_t hero = set->m_heros.front();
    const table::Config* config = ResManager::Config.get();
    const table::HeroDefine* row = config ? config->GetHeroByid(hero) : nullptr;
    const int32_t slots = row ? row->CardSlot : 0;
    const HeroModel* model = nullptr;
    if (PlayerModel* player = LoadedPlayer())
        if (auto it = player->m_heroes.find(hero); it != player->m_heroes.end()) model = it->second.get();
    if (!model) {
        base::LogWarning(base::Format("main hero {0} is not the player's: its row's slots only", hero));
        return slots;
    }
    // A row with 4 slots and a model adding 2 gives 6. A hero without a row counts 0 for that
    // part, so only the model's slots remain.
    return slots + model->GetAddSlotNumber();
}
