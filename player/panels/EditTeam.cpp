/*
 * Lets the player put together a battle team: one main hero, further heroes in god-tower slots,
 * and towers, each kind bounded by a slot count. Init reads the map's limits, LoadCardSet gathers
 * the heroes and tower levels on offer and splits them into team and bench lists in teamData, and
 * Refresh draws those lists. A click changes the lists and then calls Refresh; GetNowCardSet reads
 * the result from the lists, not from the cells. The limit rows kept by Init decide in later steps
 * which source, slot count or unlock cell applies.
 */
#include "player/panels/EditTeam.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "base/Log.h"
#include "battle/sim/map/MapInfo.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "museum/MuseumSystem.h"
#include "museum/panels/UpgradeMuseumTech.h"
#include "player/Accessors.h"
#include "player/HeroModel.h"
#include "player/PlayerSystem.h"
#include "screens/heroes/InfoHeroController.h"
#include "screens/heroes/InfoTowerController.h"
#include "screens/heroes/ScreenParts.h"

namespace {

constexpr int32_t kBattleHero = static_cast<int32_t>(MuseumSystem::FacilityType::BattleHero);
constexpr int32_t kBattleSoldier = static_cast<int32_t>(MuseumSystem::FacilityType::BattleSoldier);

using accessors::Tables;

using accessors::LoadedPlayer;

template <class T>
bool Holds(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
// Removes the first match and keeps the order of the rest; a missing value changes nothing.
template <class T>
void Erase(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

using accessors::TipsRed;

// The i-th child's component of the template's parent (the template is child 0).
template <class T>
T* Cell(T* prefab, int32_t i) {
    if (!prefab) return nullptr;
    engine::Transform* parent = prefab->transform()->parent();
    // A child index past the end gives nullptr, which the callers answer by skipping that cell.
    if (!parent || i >= parent->childCount()) return nullptr;
    return parent->GetChild(i)->gameObject()->template GetComponent<T>();
}

int32_t WholePart(Fix64 value) { return static_cast<int32_t>(value); }

}  // namespace

void LayCellsInRow(engine::UINode& list) {
    auto* row = list.Add<engine::HorizontalLayoutGroup>();
    row->spacing = 10;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
}

namespace {}  // namespace

// Mean of whole numbers, with an exact half going to the even neighbour: 5 / 2 gives 2 and 7 / 2
// gives 4. A count of 0 or less gives 0 instead of dividing.
int32_t RoundHalfEven(int64_t sum, int64_t count) {
    if (count <= 0) return 0;
    int64_t q = sum / count;
    int64_t r = sum % count;
    // C++ division cuts toward zero, so a negative remainder is turned into a floor first: -7 / 2
    // starts as -3 rest -1 and becomes -4 rest 1. The half test below then works the same for both
    // signs.
    if (r < 0) {
        r += count;
        --q;
    }
    if (2 * r > count || (2 * r == count && (q % 2) != 0)) ++q;
    return static_cast<int32_t>(q);
}

// Writes a cost held in tenths: 25 gives "2.5", 30 gives "3" and -5 gives "-0.5".
std::string MovePointText(int32_t cost) {
    const int64_t c = cost;
    const int64_t whole = c / 10;
    const int64_t tenth = c % 10 < 0 ? -(c % 10) : c % 10;
    // The sign is added by hand only when the whole part is 0, because -5 / 10 is 0 and loses it;
    // for -25 the whole part -2 already carries it.
    std::string text = (c < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    return tenth == 0 ? text : text + "." + std::to_string(tenth);
}

void EditTeam::Build(engine::UINode& root) {
    engine::UINode team = root.Child("Team").Size(900, 520);
    engine::UINode grid = team.Child("Grid").Size(880, 150).Pos(0, 160);
    LayCellsInRow(grid);
    // The single cell built in each row is the template that Refresh clones, and Cell counts it as
    // child 0. Another child placed before it would shift every index.
    engine::UINode gridCell = grid.Child("Cell").Size(120, 140);
    EditTeamGrid::Build(gridCell);
    engine::UINode heroes = team.Child("Heroes").Size(880, 150).Pos(0, 0);
    LayCellsInRow(heroes);
    engine::UINode heroCell = heroes.Child("Cell").Size(110, 110);
    EditTeamHero::Build(heroCell);
    engine::UINode towers = team.Child("Mask2").Size(880, 150).Pos(0, -160).Child("Grid").Size(880, 150);
    LayCellsInRow(towers);
    engine::UINode towerCell = towers.Child("Cell").Size(110, 130);
    EditTeamTower::Build(towerCell);
    engine::UINode upgrade = team.Child("UpgradeMuseumTech");
    UpgradeMuseumTech::Build(upgrade);
    upgrade.Add<UpgradeMuseumTech>();
    root.Add<EditTeam>();
}

// A result other than nullptr means that the map prescribes its own heroes and towers. It then
// replaces the player's as the source and is passed on to the info panels.
const table::BattleConfig* EditTeam::UseConfig() const {
    return limitUseDisposeData ? &limitUseDisposeData->GetBattleConfig() : nullptr;
}

// The pointer belongs to heroModels, so it must not be kept across LoadCardSet, which refills that
// map.
const HeroModel* EditTeam::Hero(int32_t heroId) const {
    auto it = heroModels.find(heroId);
    return it == heroModels.end() ? nullptr : it->second.get();
}

// ---- set-up ------------------------------------------------------------------------------------

void EditTeam::Init(int32_t type, const MapInfo* map, std::shared_ptr<CardSetModel> lineUp) {
    battleType = type;
    mapInfo = map;
    cardSetModel = std::move(lineUp);
    // Cleared at every set-up, since a limit left from the previous map would otherwise apply to
    // one that does not have it.
    limitTowerFrobidde = limitUseDisposeData = limitCardSlotLimit = limitHeroReplace = limitBanGodTower = nullptr;
    unofferedTowers.clear();
    const table::Config* config = Tables();
    if (map && config) {
        auto limits = map->MapLimitInfos.LimitDataDic.find(EnumLimitType::ConfigTableLimit);
        if (limits != map->MapLimitInfos.LimitDataDic.end()) {
            for (Fix64 para : limits->second.LimitPara) {
                // The parameters are fixed-point numbers that serve here as row ids.
                const int32_t id = WholePart(para);
                const table::MapLimitDefine* row = config->GetMapLimitByID(id);
                if (!row) {
                    base::LogWarning("EditTeam: map limit " + std::to_string(id) + " has no row: skipped");
                    continue;
                }
                // One row is kept for each kind, so when two rows share a kind the later one
                // counts.
                switch (row->MapLimitType) {
                    case table::MapLimitType::BanTower: limitTowerFrobidde = row; break;
                    case table::MapLimitType::UseConfig: limitUseDisposeData = row; break;
                    case table::MapLimitType::SlotCountLimit: limitCardSlotLimit = row; break;
                    case table::MapLimitType::ReplaceHero: limitHeroReplace = row; break;
                    case table::MapLimitType::BanGodTower: limitBanGodTower = row; break;
                    default: break;
                }
            }
        }
    }
    // Checked before LoadCardSet: with a replacing hero that has no row, the hero list would come
    // out empty while clicks on heroes were still refused. Dropping the limit falls back to the
    // normal heroes.
    if (limitHeroReplace && config && !config->GetHeroByid(WholePart(limitHeroReplace->ActionArgs1))) {
        base::LogWarning("EditTeam: the replacing hero " + std::to_string(WholePart(limitHeroReplace->ActionArgs1)) +
                         " has no hero row: nothing is replaced");
        limitHeroReplace = nullptr;
    }
    // Must follow the limits, which choose the sources and slot counts, and come before the
    // drawing, which reads teamData.
    LoadCardSet();
    Refresh();
}

void EditTeam::Clear() {
    // Without team data, Refresh and the click handlers that change the team return at once, and
    // the start checks answer false, until the next Init.
    teamData.reset();
    mapInfo = nullptr;
    for (engine::Component* cell :
         std::initializer_list<engine::Component*>{GridPrefab.get(), PreHeroPrefab.get(), PreTowerPrefab.get()})
        if (cell) UIManager::ClonePrefab(cell->gameObject(), 0);
}

// Builds the team in a fixed order: heroes on offer, tower levels, the check of the line-up
// against both, and then the split into team and bench. The check has to come before the split,
// which relies on a line-up that passed.
void EditTeam::LoadCardSet() {
    const table::Config* config = Tables();
    heroModels.clear();
    // The battle configuration comes first. When the tables are not loaded, even a prescribed set
    // falls through to the player's heroes, because a HeroModel cannot be built here without them.
    if (const table::BattleConfig* fixed = UseConfig(); fixed && config) {
        for (const auto& [id, hero] : fixed->m_heroes) {
            if (!hero || !config->GetHeroByid(hero->HeroId)) {
                base::LogWarning("EditTeam: hero " + std::to_string(id) +
                                 " of the battle configuration has no row: not offered");
                continue;
            }
            auto model =
                std::make_shared<HeroModel>(*config, hero->HeroId, hero->Level, hero->Exp, hero->Star, hero->SkinId);
            // Features are set only when the configuration lists some; otherwise the model stays
            // as its constructor made it.
            if (!hero->Features.empty()) model->InitFeatures(hero->Features);
            heroModels.insert({id, std::move(model)});
        }
    } else if (const PlayerModel* player = LoadedPlayer()) {
        heroModels = player->m_heroes;
    }
    const int32_t replacing = limitHeroReplace ? WholePart(limitHeroReplace->ActionArgs1) : 0;
    auto replacingModels = [&] {
        base::OrderedMap<int32_t, std::shared_ptr<HeroModel>> only;
        const table::HeroDefine* row = config ? config->GetHeroByid(replacing) : nullptr;
        // The replacing hero is a fresh model at level 1, with no experience, one star and its
        // initial skin, whatever the player's own copy has reached.
        if (row) only.insert({replacing, std::make_shared<HeroModel>(*config, replacing, 1, 0, 1, row->InitialSkin)});
        return only;
    };
    if (limitHeroReplace) heroModels = replacingModels();
    RefreshTowerLv();
    CheckCardsetValid();
    teamData = TeamData{};
    TeamData& team = *teamData;
    if (cardSetModel) {
        const CardSetModel& lineUp = *cardSetModel;
        // front() needs at least one hero; CheckCardsetValid has already dropped a line-up without
        // any.
        team.HeroId = limitHeroReplace ? replacing : lineUp.m_heros.front();
        // The slot count depends on the main hero, so it is taken after HeroId is set and before
        // the god-tower slots are filled.
        team.TotalGodTowerCount = GetTotalGodTowerCount(team.HeroId);
        if (!limitHeroReplace) {
            // Entry 0 is the main hero, so the god-tower heroes start at 1. With heroes 10, 11,
            // 12, 13 and two slots, 11 and 12 are placed and 13 goes to the bench in the loop
            // below.
            for (size_t i = 1; i < lineUp.m_heros.size() && static_cast<int64_t>(i) <= team.TotalGodTowerCount; ++i)
                team.GodTowers.push_back(lineUp.m_heros[i]);
            for (const auto& [id, model] : heroModels)
                if (id != team.HeroId && !Holds(team.GodTowers, id)) team.PreHeros.push_back(id);
        }
        team.TotalTowerCount = GetTotalTowerCount(team.HeroId);
        // Towers beyond the slot count are cut off in the same way; the next loop puts them on the
        // bench, since it takes every offered type that is not in the team.
        for (size_t k = 0; k < lineUp.m_towers.size() && static_cast<int64_t>(k) < team.TotalTowerCount; ++k)
            team.Towers.push_back(lineUp.m_towers[k]);
        for (const auto& [type, level] : towerLevelDict)
            if (!Holds(team.Towers, type)) team.PreTowers.push_back(type);
    } else {
        bool first = true;
        // Without a line-up the first hero in map order becomes the main hero and the others go to
        // the bench. God-tower and tower slots start empty for the player to fill.
        for (const auto& [id, model] : heroModels) {
            if (first) {
                team.HeroId = id;
                first = false;
            } else if (!limitHeroReplace) {
                team.PreHeros.push_back(id);
            }
        }
        if (limitHeroReplace) team.HeroId = replacing;
        team.TotalGodTowerCount = GetTotalGodTowerCount(team.HeroId);
        for (const auto& [type, level] : towerLevelDict) team.PreTowers.push_back(type);
        team.TotalTowerCount = GetTotalTowerCount(team.HeroId);
    }
    if (limitHeroReplace) {
        heroModels = replacingModels();
        team.HeroId = replacing;
    }
}

// Refills the levels of the towers on offer, from the battle configuration when one is prescribed
// and otherwise from the loaded player. The keys also serve as the list of offered types, for the
// line-up check and for the bench.
void EditTeam::RefreshTowerLv() {
    towerLevelDict.clear();
    const table::Config* config = Tables();
    // A tower type without a level-1 row has no icon, cost or unit to offer: it stays out, told
    // once per set-up (the levels are read again on every return from a pop-up).
    auto offered = [this, config](int32_t type) {
        // Without tables nothing can be checked, so every type is let through.
        if (!config || config->GetTowerByTypeAndLevel(type, 1)) return true;
        if (!Holds(unofferedTowers, type)) {
            unofferedTowers.push_back(type);
            base::LogWarning("EditTeam: tower type " + std::to_string(type) + " has no level-1 row: not offered");
        }
        return false;
    };
    if (const table::BattleConfig* fixed = UseConfig()) {
        for (int32_t type : fixed->m_towers) {
            if (!offered(type)) continue;
            // The level is that of the configuration's entry for the tech tied to this tower type.
            // It stays 1 when the tower has no such tech or the configuration does not list it.
            int32_t level = 1;
            if (config) {
                auto tech = config->_tech_towers.find(type);
                if (tech != config->_tech_towers.end() && tech->second) {
                    auto entry = fixed->m_techs.find(tech->second->TechType);
                    if (entry != fixed->m_techs.end()) level = entry->second.Level;
                }
            }
            towerLevelDict.insert_or_assign(type, level);
        }
        // Ends here so that the player's own towers are not mixed into a prescribed set.
        return;
    }
    if (const PlayerModel* player = LoadedPlayer())
        for (const auto& [type, tower] : player->m_tower.m_towers)
            if (offered(type)) towerLevelDict.insert_or_assign(type, tower.m_tower_level);
}

// All or nothing: one hero or tower that is not on offer discards the whole line-up, and
// LoadCardSet then builds a default team. It compares with heroModels and towerLevelDict, so both
// must be filled before the call.
bool EditTeam::CheckCardsetValid() {
    if (!cardSetModel) return true;
    bool valid = !cardSetModel->m_heros.empty();
    for (int32_t id : cardSetModel->m_heros) valid = valid && heroModels.find(id) != heroModels.end();
    for (int32_t type : cardSetModel->m_towers) valid = valid && towerLevelDict.find(type) != towerLevelDict.end();
    // Only lets go of this editor's pointer; the line-up itself is not altered.
    if (!valid) cardSetModel = nullptr;
    return valid;
}

// ---- drawing -----------------------------------------------------------------------------------

void EditTeam::Refresh() {
    if (!teamData) return;
    const TeamData& team = *teamData;
    MuseumSystem* museum = MuseumSystem::Instance;
    // Runs before the facility questions below, so that they and the museum level are read after
    // it.
    if (museum) museum->TryUnlockFacility();
    // Without the museum manager no facility can grow, so no locked cell is offered.
    const bool heroFacilityOpen = museum && !museum->IsFacilityMaxLv(kBattleHero);
    const bool towerFacilityOpen = museum && !museum->IsFacilityMaxLv(kBattleSoldier);
    // The guide hero gets no god-tower slots from the museum in GetTotalGodTowerCount, so an
    // upgrade would add nothing for it. The same holds for a prescribed set and for a ban on god
    // towers.
    const bool showGodUnlock =
        !limitUseDisposeData && team.HeroId != kGuideHero && heroFacilityOpen && !limitBanGodTower;
    // A slot limit replaces the museum's share of the tower slots altogether, so no unlock cell is
    // offered with it.
    const bool showTowerUnlock = !limitUseDisposeData && towerFacilityOpen && !limitCardSlotLimit;
    const int64_t museumLevel = museum ? museum->Level() : 0;

    if (GridPrefab) {
        // Has to agree with the cells handed out below. Two god-tower slots with an unlock cell
        // and four tower slots without one make 1 + 2 + 1 + 4 + 0 = 8.
        const int32_t cells =
            1 + team.TotalGodTowerCount + (showGodUnlock ? 1 : 0) + team.TotalTowerCount + (showTowerUnlock ? 1 : 0);
        UIManager::ClonePrefab(GridPrefab->gameObject(), cells);
        // Slots are named by position, so that a guide or a test can name one.
        for (int32_t c = 0; c < cells; ++c)
            if (EditTeamGrid* cell = Cell(GridPrefab.get(), c)) cell->gameObject()->SetName("Slot" + std::to_string(c));
        // One running index serves the whole row: main hero, god-tower slots, their unlock cell,
        // tower slots, their unlock cell. It moves on even when a cell is missing, so the cells
        // after it keep their places.
        int32_t i = 0;
        auto useHero = [this](EditTeamHero* cell) { OnclickUseHero(cell); };
        auto useTower = [this](EditTeamTower* cell) { OnclickUseTower(cell); };
        if (EditTeamGrid* cell = Cell(GridPrefab.get(), i++)) {
            const HeroModel* main = team.HeroId != 0 ? Hero(team.HeroId) : nullptr;
            // An empty slot gets an empty function instead of a click handler.
            cell->InitHero(*this, main, main ? useHero : std::function<void(EditTeamHero*)>{}, true);
        }
        for (int32_t s = 1; s <= team.TotalGodTowerCount; ++s) {
            EditTeamGrid* cell = Cell(GridPrefab.get(), i++);
            if (!cell) continue;
            const size_t at = static_cast<size_t>(s - 1);
            // Slots beyond the chosen heroes are drawn empty through nullptr.
            const HeroModel* god = at < team.GodTowers.size() ? Hero(team.GodTowers[at]) : nullptr;
            cell->InitHero(*this, god, god ? useHero : std::function<void(EditTeamHero*)>{}, false);
        }
        if (showGodUnlock)
            if (EditTeamGrid* cell = Cell(GridPrefab.get(), i++)) {
                const int32_t u = GetUnlockMuseumLv(kBattleHero);
                // The flag tells the cell whether the museum has reached the needed level;
                // OpenFacilityUpgrade checks it again on the click.
                cell->InitLockedUnit(u, museumLevel >= u, [this] { OnclickUnlockGodTower(); });
            }
        for (int32_t k = 0; k < team.TotalTowerCount; ++k) {
            EditTeamGrid* cell = Cell(GridPrefab.get(), i++);
            if (!cell) continue;
            if (static_cast<size_t>(k) >= team.Towers.size()) {
                // Tower type 0 stands for an empty slot here.
                cell->InitTower(*this, 0, 0, false, false, {});
                continue;
            }
            const int32_t type = team.Towers[static_cast<size_t>(k)];
            auto level = towerLevelDict.find(type);
            cell->InitTower(*this, type, level == towerLevelDict.end() ? 0 : level->second, false, false, useTower);
            // Set on every redraw, also for towers already in the team, because a saved line-up
            // may hold a type that this map bans.
            if (cell->EditTeamTower) cell->EditTeamTower->RefreshLevelLock(IsTowerTypeLocked(type));
        }
        if (showTowerUnlock)
            if (EditTeamGrid* cell = Cell(GridPrefab.get(), i++)) {
                const int32_t u = GetUnlockMuseumLv(kBattleSoldier);
                cell->InitLockedUnit(u, museumLevel >= u, [this] { OnclickUnlockTower(); });
            }
    }

    if (PreHeroPrefab) {
        UIManager::ClonePrefab(PreHeroPrefab->gameObject(), static_cast<int32_t>(team.PreHeros.size()));
        // Asked once, as the answer depends on the battle type and not on the hero.
        const bool showInfo = ShowHeroInfoButton(battleType);
        for (size_t j = 0; j < team.PreHeros.size(); ++j) {
            EditTeamHero* cell = Cell(PreHeroPrefab.get(), static_cast<int32_t>(j));
            const HeroModel* model = Hero(team.PreHeros[j]);
            if (!cell || !model) continue;
            cell->gameObject()->SetName("EditTeamHero" + std::to_string(model->m_hero_id));
            cell->Init(
                *model, [this](EditTeamHero* c) { OnclickUseHero(c); }, [this](EditTeamHero* c) { OnclickHeroInfo(c); },
                showInfo, false);
        }
    }
    if (PreTowerPrefab) {
        UIManager::ClonePrefab(PreTowerPrefab->gameObject(), static_cast<int32_t>(team.PreTowers.size()));
        for (size_t j = 0; j < team.PreTowers.size(); ++j) {
            EditTeamTower* cell = Cell(PreTowerPrefab.get(), static_cast<int32_t>(j));
            if (!cell) continue;
            const int32_t type = team.PreTowers[j];
            auto level = towerLevelDict.find(type);
            cell->Init(
                type, level == towerLevelDict.end() ? 0 : level->second,
                [this](EditTeamTower* c) { OnclickUseTower(c); }, [this](EditTeamTower* c) { OnclickTowerInfo(c); },
                this);
            cell->RefreshLevelLock(IsTowerTypeLocked(type));
        }
    }
}

// Writes the layout that LoadCardSet reads back: the main hero first, then the god-tower heroes,
// and the towers apart. An empty main slot is written as hero 0, and without team data the set
// holds no heroes at all.
std::shared_ptr<CardSetModel> EditTeam::GetNowCardSet() const {
    auto set = std::make_shared<CardSetModel>();
    set->m_number = 1;
    if (!teamData) return set;
    set->m_heros.push_back(teamData->HeroId);
    set->m_heros.insert(set->m_heros.end(), teamData->GodTowers.begin(), teamData->GodTowers.end());
    set->m_towers = teamData->Towers;
    return set;
}

void EditTeam::AutoFillCardSet() {
    if (!teamData) return;
    teamData->AutoFill();
    Refresh();
}

// ---- slot counts -------------------------------------------------------------------------------

int32_t EditTeam::GetTotalGodTowerCount(int32_t heroId) const {
    // A ban on god towers overrides every source of slots, and without a main hero there is
    // nothing to count from.
    if (heroId == 0 || limitBanGodTower) return 0;
    const table::Config* config = Tables();
    const table::HeroDefine* row = config ? config->GetHeroByid(heroId) : nullptr;
    const HeroModel* model = Hero(heroId);
    const int32_t museum = heroId == kGuideHero || limitUseDisposeData || !MuseumSystem::Instance
                               ? 0
                               : MuseumSystem::Instance->GetBattleHeroCount();
    // Three shares add up: the museum's, the hero row's and the hero model's own. With 1, 1 and 0
    // the team has two god-tower slots. A missing row or model adds 0.
    return museum + (row ? row->GodTowerCount : 0) + (model ? model->GetAddGodTowerSlotNumber() : 0);
}

int32_t EditTeam::GetTotalTowerCount(int32_t heroId) const {
    // The limit sets the count outright; neither the hero nor the museum adds to it.
    if (limitCardSlotLimit) return limitCardSlotLimit->GetSlotCount();
    const table::Config* config = Tables();
    const table::HeroDefine* row = config ? config->GetHeroByid(heroId) : nullptr;
    const HeroModel* model = Hero(heroId);
    const int32_t museum =
        limitUseDisposeData || !MuseumSystem::Instance ? 0 : MuseumSystem::Instance->GetBattleSoldierCount();
    return museum + (row ? row->CardSlot : 0) + (model ? model->GetAddSlotNumber() : 0);
}

int32_t EditTeam::GetUnlockMuseumLv(int32_t facilityType) {
    const MuseumSystem* museum = MuseumSystem::Instance;
    // The next level's row names the museum level needed. Without one, the row of the facility's
    // level 0 id is used, and without that the answer is 0, which any museum level of 0 or more
    // meets.
    if (const table::MuseumFacilityDefine* next = museum ? museum->NextTmp(facilityType) : nullptr)
        return next->MuseumLevel;
    const table::Config* config = Tables();
    const table::MuseumFacilityDefine* first =
        config ? config->GetMuseumFacilityById(MuseumSystem::GetFacilityId(facilityType, 0)) : nullptr;
    return first ? first->MuseumLevel : 0;
}

int32_t EditTeam::GetUnlockHeroMuseumLv() { return GetUnlockMuseumLv(kBattleHero); }
int32_t EditTeam::GetUnlockTowerMuseumLv() { return GetUnlockMuseumLv(kBattleSoldier); }

// ---- start checks and recommendation values ----------------------------------------------------

bool EditTeam::IsTowerLocked(int32_t towerStyle) const {
    return limitTowerFrobidde && limitTowerFrobidde->IsBanTower(towerStyle);
}

bool EditTeam::IsTowerTypeLocked(int32_t towerType) const {
    if (!limitTowerFrobidde) return false;
    const table::Config* config = Tables();
    // The ban is by style, not by type, so the style is read from the level-1 row. A type without
    // such a row counts as not locked.
    const table::TowerDefine* row = config ? config->GetTowerByTypeAndLevel(towerType, 1) : nullptr;
    return row && IsTowerLocked(static_cast<int32_t>(row->TowerStyle));
}

bool EditTeam::IsEmptyHeroSlot() const { return teamData && teamData->HeroId == 0; }

bool EditTeam::TowerLocked() const {
    if (!teamData || !limitTowerFrobidde) return false;
    return std::any_of(teamData->Towers.begin(), teamData->Towers.end(),
                       [this](int32_t type) { return IsTowerTypeLocked(type); });
}

bool EditTeam::HasEmptyTowerSlot() const {
    // A free slot counts only while the bench still has a tower to put in it; otherwise the team
    // is as full as it can be.
    return teamData && static_cast<int64_t>(teamData->Towers.size()) < teamData->TotalTowerCount &&
           !teamData->PreTowers.empty();
}

bool EditTeam::HasEmptyGodTowerSlot() const {
    return teamData && static_cast<int64_t>(teamData->GodTowers.size()) < teamData->TotalGodTowerCount &&
           !teamData->PreHeros.empty();
}

int32_t EditTeam::GetHeroLv() const {
    if (!teamData || teamData->HeroId == 0) return 0;
    const HeroModel* hero = Hero(teamData->HeroId);
    return hero ? hero->m_level : 0;
}

int32_t EditTeam::GetRuneAverageLv() {
    const PlayerModel* player = LoadedPlayer();
    if (!player) return 0;
    int64_t sum = 0;
    int64_t count = 0;
    for (const auto& [id, rune] : player->m_rune_info) {
        if (!rune.IsOnUse) continue;
        sum += rune.Level;
        ++count;
    }
    // Plain division drops the fraction, unlike the tower mean: runes of levels 3 and 4 give 3,
    // while towers of levels 3 and 4 give 4. Only runes in use count, and with none the result is
    // 0.
    return count == 0 ? 0 : static_cast<int32_t>(sum / count);
}

int32_t EditTeam::GetTowerAverageLv() const {
    if (!teamData || teamData->Towers.empty()) return 0;
    int64_t sum = 0;
    for (int32_t type : teamData->Towers) {
        auto level = towerLevelDict.find(type);
        if (level != towerLevelDict.end()) sum += level->second;
    }
    // Divides by all towers in the team, so one without a known level pulls the mean down.
    return RoundHalfEven(sum, static_cast<int64_t>(teamData->Towers.size()));
}

int32_t EditTeam::GetWeaponAverageValue() const {
    if (!teamData || teamData->Towers.empty()) return 0;
    const table::Config* config = Tables();
    const PlayerModel* player = LoadedPlayer();
    int64_t sum = 0;
    for (int32_t type : teamData->Towers) {
        // A tower type without a weapon tech adds nothing but still counts in the mean.
        auto tech = config ? config->_tech_skill.find(type) : decltype(config->_tech_skill.end()){};
        // The config test must stay first: without tables, tech is a default-made iterator that
        // must not be compared with one from a map.
        if (!config || tech == config->_tech_skill.end() || !tech->second || !player) continue;
        auto own = player->m_techs.find(tech->second->TechType);
        if (own != player->m_techs.end()) sum += own->second.SumTechValue();
    }
    return RoundHalfEven(sum, static_cast<int64_t>(teamData->Towers.size()));
}

// ---- clicks ------------------------------------------------------------------------------------

void EditTeam::TeamData::UseHero(int32_t heroId, const EditTeam& editor) {
    if (heroId == 0) return;
    // Taking out the main hero leaves the slot counts and the god-tower heroes as they are. Both
    // are settled when the next main hero is chosen.
    if (heroId == HeroId) {
        PreHeros.push_back(heroId);
        HeroId = 0;
        return;
    }
    if (Holds(GodTowers, heroId)) {
        PreHeros.push_back(heroId);
        Erase(GodTowers, heroId);
        return;
    }
    // From here on the hero comes from the bench; an id in none of the lists changes nothing.
    if (!Holds(PreHeros, heroId)) return;
    // With a main hero in place, a bench hero can only go into a god-tower slot. When these are
    // full the player gets a tip and the lists stay as they were.
    if (HeroId != 0) {
        if (static_cast<int64_t>(GodTowers.size()) < TotalGodTowerCount) {
            GodTowers.push_back(heroId);
            Erase(PreHeros, heroId);
        } else {
            TipsRed("UI_Replace");
        }
        return;
    }
    HeroId = heroId;
    Erase(PreHeros, heroId);
    // The counts belong to the new main hero, so they are taken again before the lists are cut to
    // them.
    TotalGodTowerCount = editor.GetTotalGodTowerCount(heroId);
    TotalTowerCount = editor.GetTotalTowerCount(heroId);
    // Moves surplus heroes to the bench from the first one past the limit, so the order is kept:
    // with heroes 5, 6, 7 and one slot, 6 leaves and then 7. The max keeps a negative count from
    // turning into a huge index in the cast.
    while (static_cast<int64_t>(GodTowers.size()) > std::max(TotalGodTowerCount, 0)) {
        const size_t keep = static_cast<size_t>(std::max(TotalGodTowerCount, 0));
        PreHeros.push_back(GodTowers[keep]);
        GodTowers.erase(GodTowers.begin() + static_cast<std::ptrdiff_t>(keep));
    }
    while (static_cast<int64_t>(Towers.size()) > std::max(TotalTowerCount, 0)) {
        const size_t keep = static_cast<size_t>(std::max(TotalTowerCount, 0));
        PreTowers.push_back(Towers[keep]);
        Towers.erase(Towers.begin() + static_cast<std::ptrdiff_t>(keep));
    }
}

void EditTeam::TeamData::UseTower(int32_t towerType, const EditTeam& editor) {
    // Comes before the ban check, so a banned tower that is already in the team can still be taken
    // out.
    if (Holds(Towers, towerType)) {
        Erase(Towers, towerType);
        PreTowers.push_back(towerType);
        return;
    }
    if (editor.IsTowerTypeLocked(towerType)) return;
    if (static_cast<int64_t>(Towers.size()) < TotalTowerCount) {
        Towers.push_back(towerType);
        Erase(PreTowers, towerType);
    } else {
        TipsRed("UI_Replace");
    }
}

void EditTeam::TeamData::AutoFill() {
    if (HeroId != 0) return;
    // A reference, so that the pop below takes the hero out of the real list. A god-tower hero is
    // used only when the bench is empty.
    std::vector<int32_t>& from = !PreHeros.empty() ? PreHeros : GodTowers;
    if (from.empty()) {
        base::LogWarning("EditTeam: no hero to fill the empty main slot with");
        return;
    }
    HeroId = from.back();
    from.pop_back();
}

void EditTeam::OnclickUseHero(EditTeamHero* cell) {
    if (!cell || !teamData) return;
    // A replaced hero is fixed by the map, so the click only shows a tip and the team stays as set
    // up.
    if (limitHeroReplace) {
        TipsRed("UI_Alice");
        return;
    }
    teamData->UseHero(cell->m_hero_id, *this);
    Refresh();
}

void EditTeam::OnclickUseTower(EditTeamTower* cell) {
    if (!cell || !teamData) return;
    teamData->UseTower(cell->m_tower_type, *this);
    Refresh();
}

void EditTeam::OnclickHeroInfo(EditTeamHero* cell) {
    if (!cell) return;
    UIManager::Open<InfoHeroController>(
        {.heroId = cell->m_hero_id, .config = UseConfig(), .locked = false, .onlyClose = true});
}

void EditTeam::OnclickTowerInfo(EditTeamTower* cell) {
    if (!cell) return;
    UIManager::Open<InfoTowerController>({.towerType = cell->m_tower_type, .config = UseConfig()});
}

void EditTeam::OnclickUnlockGodTower() { OpenFacilityUpgrade(kBattleHero, true); }
void EditTeam::OnclickUnlockTower() { OpenFacilityUpgrade(kBattleSoldier, false); }

void EditTeam::OpenFacilityUpgrade(int32_t facilityType, bool godTower) {
    const int32_t u = GetUnlockMuseumLv(facilityType);
    const int64_t level = accessors::MuseumLevel();
    // Below the needed level the player is told which level it takes, and the panel stays shut.
    if (level < u) {
        screenparts::TipsRedText(Corvane::UILocalize::Get("UI_Museum_CantUpgrade", u));
        return;
    }
    if (!m_upgrade_museum_tech) return;
    // The callback runs after this function has returned, when the editor may be gone. It
    // therefore goes through a Ref and checks it instead of holding a bare pointer.
    engine::Ref<EditTeam> self(this);
    m_upgrade_museum_tech->OpenFacilityUpgradePanel(facilityType, [self, godTower] {
        if (EditTeam* editor = self.Get()) editor->OnFacilityUpgraded(godTower);
    });
}

void EditTeam::OnFacilityUpgraded(bool godTower) {
    if (!teamData) return;
    TeamData& team = *teamData;
    // With the main slot empty there is no hero row to count from: the count stays until a main
    // hero is chosen, which recomputes it.
    if (team.HeroId != 0) {
        if (godTower)
            team.TotalGodTowerCount = GetTotalGodTowerCount(team.HeroId);
        else
            team.TotalTowerCount = GetTotalTowerCount(team.HeroId);
    }
    // Redraws even when no count was taken again, since the upgrade can change the unlock cells as
    // well.
    Refresh();
}
