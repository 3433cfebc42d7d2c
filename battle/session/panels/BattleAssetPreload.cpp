/*
 * Works out which prefabs a battle can need and registers them as prefab pools, with no instances
 * made ahead. Names of units, effects, widgets and paths come first, from the set-up of one or
 * both sides, the map and the configuration; then the template of a name is fetched and given to
 * Register. UnitNames fills towerList and monsterList besides returning names, and EffectNames
 * reads those two lists, so PoolUnit must run before PoolEffect. The widget, audio and path pools
 * do not depend on that order. A name without a template is logged and left out.
 */
#include "battle/session/panels/BattleAssetPreload.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>

#include "base/Log.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/setup/BattleInfo.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"

namespace {

// UnitNames adds this name and PoolUnit recognises it, building an empty object instead of loading
// a template.
constexpr const char* kEmpty = "emptyxyz";

// Accepts only a text that is a number from end to end: "12" gives 12, while "12a", " 12", "+12",
// an empty text and a value beyond int32_t give none.
std::optional<int32_t> Whole(std::string_view text) {
    int32_t value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Keeps empty pieces: "5##7" gives "5", "" and "7", and an empty text gives one empty piece. The
// pieces are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> out;
    size_t from = 0;
    for (;;) {
        const size_t end = text.find(at, from);
        out.push_back(text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos) return out;
        from = end + 1;
    }
}

// The rows of the ids that exist (a missing one is logged by the table's lookup).
template <class Ids>
void AddTowers(std::vector<const table::TowerDefine*>& into, const Ids& ids, const table::Config& config) {
    // ids must not be a container that this loop changes; the callers pass id lists of
    // configuration rows, which stay put while the vector grows.
    for (int32_t id : ids)
        if (const auto* row = config.GetTowerByid(id)) into.push_back(row);
}
template <class Ids>
void AddMonsters(std::vector<const table::MonsterDefine*>& into, const Ids& ids, const table::Config& config) {
    for (int32_t id : ids)
        if (const auto* row = config.GetMonsterByid(id)) into.push_back(row);
}

// The lists are function statics, so the returned reference stays valid. A type not named in the
// switch gets the empty list, and the caller needs no test.
const std::vector<std::string>& EventEffects(EnumBrushType type) {
    static const std::vector<std::string> none;
    static const std::vector<std::string> fence = {"cage1", "cage2", "cagedamage"};
    static const std::vector<std::string> villager = {
        "oldman1", "oldman2", "oldman3", "oldman4",  "oldman5",          "oldman6",
        "oldman7", "oldman8", "woman1",  "woman2",   "woman3",           "woman4",
        "woman5",  "woman6",  "woman7",  "deathfx1", "oldmanliberation", "womanliberation"};
    static const std::vector<std::string> snowBall = {"snowball1",       "snowball2",      "snowballbullet1",
                                                      "snowballbullet2", "deathsnowball1", "deathsnowball2"};
    static const std::vector<std::string> ufo = {"deathufo", "ufofx"};
    static const std::vector<std::string> grave = {"tomb1"};
    switch (type) {
        case EnumBrushType::Fence: return fence;
        case EnumBrushType::Villager: return villager;
        case EnumBrushType::SnowBall: return snowBall;
        case EnumBrushType::Ufo: return ufo;
        case EnumBrushType::Grave: return grave;
        default: return none;
    }
}

constexpr int32_t kUfoMonster = 71;

}  // namespace

BattleAssetPreload::BattleAssetPreload(const table::Config& config, const BattleInfo& own, const MapInfo& ownMap,
                                       const BattleInfo* opponent)
    : m_config(config), m_own(own), m_ownMap(ownMap), m_opponent(opponent) {}

// Collects first the towers named by the set-up, hero, god towers, items and map, then their
// upgrades, then what those rows summon. The order matters, since each later step works on the
// rows gathered before it. A row can appear more than once.
std::vector<const table::TowerDefine*> BattleAssetPreload::GetAllTowers(const BattleInfo& side) const {
    if (side.PoolAllUnit) {
        std::vector<const table::TowerDefine*> all;
        for (const auto& row : m_config.Tower) all.push_back(&row);
        return all;
    }
    std::vector<const table::TowerDefine*> list;
    for (const auto& tower : side.towerList)
        if (const auto* row = m_config.GetTowerByid(tower.ID)) list.push_back(row);
    if (const auto* hero = m_config.GetHeroByid(side.hero.ID)) AddTowers(list, hero->SummonUnit, m_config);
    for (const auto& god : side.godTowers) {
        if (god.ID == 0) {
            base::LogError("godTowerId == 0 when GetAllTowers");
            continue;
        }
        if (const auto* row = m_config.GetGodTowerByid(god.ID)) AddTowers(list, row->SummonUnit, m_config);
    }
    for (const auto& prop : side.PropList)
        if (const auto* row = m_config.GetPropById(prop.ID)) AddTowers(list, row->SummonTower, m_config);
    // The extras of the map are always the own side's.
    for (const auto& event : m_ownMap.EventInfos.ObjEventInfoList) {
        if (!event) continue;
        if (event->BrushType == EnumBrushType::NeutralTower) {
            base::LogInfo(event->EventStr);
            // The whole event text must be one tower id, and a bad one is logged. A Fence event
            // below holds several ids split at '#', and bad pieces there are passed over:
            // "101#x#102" looks up 101 and 102.
            const auto id = Whole(event->EventStr);
            const auto* row = id ? m_config.GetTowerByid(*id) : nullptr;
            if (row)
                list.push_back(row);
            else
                base::LogError("neutral tower event " + event->EventStr + " names no tower row");
        } else if (event->BrushType == EnumBrushType::Fence) {
            for (std::string_view piece : Split(event->EventStr, '#'))
                if (const auto id = Whole(piece))
                    if (const auto* row = m_config.GetTowerByid(*id)) list.push_back(row);
        }
    }
    for (const auto& [type, limit] : m_ownMap.MapLimitInfos.LimitDataDic) {
        if (limit.LimitType != EnumLimitType::ConfigTableLimit) continue;
        for (const Fix64& para : limit.LimitPara) {
            const auto* row = m_config.GetMapLimitByID(static_cast<int32_t>(para));
            if (!row || row->MapLimitType != table::MapLimitType::GiftCard || row->BattleConfig.m_towers.empty())
                continue;
            // The first entry of m_towers is a tower type, so it is turned into that type's base
            // tower id before the row lookup.
            if (const auto* tower =
                    m_config.GetTowerByid(m_config.GetBaseTowerByType(row->BattleConfig.m_towers.front())))
                list.push_back(tower);
        }
    }
    // Upgrade chains, walked while the list grows. Each row remembers the rows its walk came
    // through, so a chain that returns to one of them ends there.
    std::vector<std::vector<const table::TowerDefine*>> chains;
    // chains[i] belongs to list[i], and both grow together. If A upgrades to B and B to C, the
    // walk from A adds B and C, and the walk from B adds C again, giving A, B, C, C. If B leads
    // back to A instead, both walks stop before adding A again.
    for (const auto* row : list) chains.push_back({row});
    for (size_t i = 0; i < list.size(); ++i) {
        // A copy, not a reference: the push_back on chains below may move its elements.
        std::vector<const table::TowerDefine*> chain = chains[i];
        for (const auto* at = list[i]; at->UpgradeTo != -1;) {
            const auto* next = m_config.GetTowerByid(at->UpgradeTo);
            if (!next || std::find(chain.begin(), chain.end(), next) != chain.end()) break;
            chain.push_back(next);
            list.push_back(next);
            chains.push_back(chain);
            at = next;
        }
    }
    // Runs by index because AddTowers appends to the list being read. Going backwards, it does not
    // reach the new rows at the end, so summoned towers are added one level deep and their
    // upgrades are not followed.
    for (size_t i = list.size(); i-- > 0;) AddTowers(list, list[i]->SummonUnit, m_config);
    base::LogInfo("tower count " + std::to_string(list.size()));
    return list;
}

std::vector<const table::MonsterDefine*> BattleAssetPreload::GetAllMonsters(const BattleInfo& side) const {
    std::vector<const table::MonsterDefine*> list;
    for (const auto& prop : side.PropList)
        if (const auto* row = m_config.GetPropById(prop.ID)) AddMonsters(list, row->SummonMonster, m_config);
    return list;
}

void BattleAssetPreload::AddSkinUnit(NameSet& units, const std::vector<int32_t>& actionList) const {
    for (int32_t id : actionList) {
        const auto* action = m_config.GetHeroSkinActionByid(id);
        if (!action || action->HeroFeatureType != table::HeroFeatureType::ReplaceSpriteTowerModel) continue;
        // The second comma-separated part is the model to load: "a,b" adds "b", and an entry
        // without a comma adds nothing.
        for (const std::string& entry : action->ReplaceEffect) {
            const auto parts = Split(entry, ',');
            if (parts.size() >= 2) units.Add(std::string(parts[1]));
        }
    }
}

void BattleAssetPreload::SkinNames(const BattleInfo& side, NameSet& units) const {
    if (const auto* skin = m_config.GetHeroSkinByItemId(side.hero.Skin)) {
        units.Add(skin->Model);
        AddSkinUnit(units, skin->ActionList);
    }
    for (const auto& god : side.godTowers)
        if (const auto* skin = m_config.GetHeroSkinByItemId(god.Skin)) {
            units.Add(skin->Model);
            AddSkinUnit(units, skin->GodTowerActionList);
        }
}

// Refills towerList and monsterList before it builds the names, so a repeated call starts afresh.
std::vector<std::string> BattleAssetPreload::UnitNames() {
    towerList = GetAllTowers(m_own);
    if (m_opponent) {
        auto more = GetAllTowers(*m_opponent);
        towerList.insert(towerList.end(), more.begin(), more.end());
    }
    monsterList.clear();
    // The own side's flag alone decides this. The full table takes the place of the map's monsters
    // here, while the steps below still add to the list.
    if (m_own.PoolAllUnit) {
        for (const auto& row : m_config.Monster) monsterList.push_back(&row);
    } else if (m_ownMap.MapEnemyInfos) {
        for (const auto* row : m_ownMap.MapEnemyInfos->GetAllMonsters(m_config))
            if (row) monsterList.push_back(row);
    }
    // Each Ufo event adds the fixed row kUfoMonster; the event text is not read for an id.
    for (const auto& event : m_ownMap.EventInfos.ObjEventInfoList)
        if (event && event->BrushType == EnumBrushType::Ufo)
            if (const auto* ufo = m_config.GetMonsterByid(kUfoMonster)) monsterList.push_back(ufo);
    for (const BattleInfo* side : {&m_own, m_opponent}) {
        if (!side) continue;
        auto more = GetAllMonsters(*side);
        monsterList.insert(monsterList.end(), more.begin(), more.end());
    }
    // Gathered in a separate list, because appending to monsterList inside a range-for over it
    // could invalidate the loop. It also limits this step to one level: a spawned row's own
    // SpawnMonsterList is not followed.
    std::vector<const table::MonsterDefine*> spawned;
    for (const auto* row : monsterList) AddMonsters(spawned, row->SpawnMonsterList, m_config);
    monsterList.insert(monsterList.end(), spawned.begin(), spawned.end());
    for (const auto* tower : towerList) AddMonsters(monsterList, tower->SummonMonster, m_config);

    NameSet units;
    for (const auto* tower : towerList) units.Add(tower->Model);
    for (const auto* monster : monsterList) units.Add(monster->Model);
    SkinNames(m_own, units);
    if (m_opponent) SkinNames(*m_opponent, units);
    if (m_own.BattleType == table::BattleType::Dungen)
        if (const auto* common = m_config.GetCommon()) units.Add(common->DungeonUnit);
    units.Add(kEmpty);
    return units.names();
}

void BattleAssetPreload::HeroEffects(const BattleInfo& side, std::vector<std::string>& out) const {
    if (const auto* hero = m_config.GetHeroByid(side.hero.ID))
        out.insert(out.end(), hero->Effect.begin(), hero->Effect.end());
    if (const auto* skin = m_config.GetHeroSkinByItemId(side.hero.Skin))
        out.insert(out.end(), skin->Effect.begin(), skin->Effect.end());
}

// The caller gives the error text, which tells the own side's log line from the opponent's. An id
// of 0 skips the god tower's skin too.
void BattleAssetPreload::GodTowerEffects(const BattleInfo& side, std::string_view error,
                                         std::vector<std::string>& out) const {
    for (const auto& god : side.godTowers) {
        if (god.ID == 0) {
            base::LogError(error);
            continue;
        }
        if (const auto* row = m_config.GetGodTowerByid(god.ID))
            out.insert(out.end(), row->Effect.begin(), row->Effect.end());
        if (const auto* skin = m_config.GetHeroSkinByItemId(god.Skin))
            out.insert(out.end(), skin->Effect.begin(), skin->Effect.end());
    }
}

// Reads towerList and monsterList as the last UnitNames call left them; before that call they
// contribute no effects.
std::vector<std::string> BattleAssetPreload::EffectNames() const {
    std::vector<std::string> heroes;
    HeroEffects(m_own, heroes);
    if (m_opponent) HeroEffects(*m_opponent, heroes);
    std::vector<std::string> gods;
    GodTowerEffects(m_own, "godTowerId == 0 when PoolEffect", gods);
    if (m_opponent) GodTowerEffects(*m_opponent, "godTowerId == 0 when PoolEffect opponent", gods);

    NameSet effects;
    for (const auto* tower : towerList) effects.Add(tower->Effect);
    for (const auto* monster : monsterList) effects.Add(monster->Effect);
    effects.Add(heroes);
    effects.Add(gods);
    const auto* common = m_config.GetCommon();
    if (common) effects.Add(common->Effect);
    if (common && m_own.BattleType == table::BattleType::Dungen) effects.Add(common->DungeonSkillEffect);
    for (const BattleInfo* side : {&m_own, m_opponent}) {
        if (!side) continue;
        for (const auto& prop : side->PropList)
            if (const auto* row = m_config.GetPropById(prop.ID)) effects.Add(row->Effect);
    }
    for (const auto& event : m_ownMap.EventInfos.ObjEventInfoList)
        if (event) effects.Add(EventEffects(event->BrushType));
    // One Tornado entry is enough: the effect is added once however many the map has.
    if (std::any_of(m_ownMap.MapBrushInfoList.begin(), m_ownMap.MapBrushInfoList.end(),
                    [](const auto& b) { return b && b->BrushType == EnumBrushType::Tornado; }))
        effects.Add("tornadofx");
    if (m_ownMap.IsPlaceDoor(m_config)) effects.Add("bifrost");
    return effects.names();
}

std::vector<std::string> BattleAssetPreload::UIPaths(bool hasCamera) const {
    // The empty answer makes PoolUI register nothing.
    if (!hasCamera) {
        base::LogError("gameCamera is null");
        return {};
    }
    std::vector<std::string> paths = {"Battle/BuildingBar", "Battle/BloodBar", "Battle/TipsAddItem",
                                      "Battle/BigTipsAddItem", "Battle/TipsCrit"};
    if (m_own.BattleType == table::BattleType::Dungen) {
        paths.push_back("Battle/TipsTowerGradeUp");
        paths.push_back("Battle/TipsTowerGradeNope");
    }
    if (m_own.IsTest) paths.push_back("Battle/DamagePanel");
    return paths;
}

std::vector<std::string> BattleAssetPreload::PathNames() {
    std::vector<std::string> names;
    for (int32_t i = 1; i <= 10; ++i) names.push_back("road" + std::to_string(i));
    return names;
}

// Turns the kind into pool settings: Minor and Audio are limited to 3 instances, while for Plain
// the amount is written but its flag is off. Plain and Minor cull despawned instances, Audio does
// not. Ownership of the settings passes to the pool.
void BattleAssetPreload::Register(engine::SpawnPool& pool, engine::GameObject* prefab, Kind kind) {
    auto settings = std::make_unique<engine::PrefabPool>(prefab);
    settings->preloadAmount = 0;
    settings->limitInstances = kind != Kind::Plain;
    settings->limitAmount = 3;
    settings->limitFIFO = false;
    settings->cullDespawned = kind != Kind::Audio;
    settings->cullDelay = 200;
    settings->cullMaxPerPass = 3;
    pool.CreatePrefabPool(std::move(settings));
}

namespace {

// Gives null both without a ResManager and when the load finds nothing; the error is logged here,
// so callers only have to skip the name.
engine::GameObject* BundleTemplate(const std::string& name) {
    engine::GameObject* prefab = ResManager::Instance ? ResManager::Instance->LoadPrefab(name) : nullptr;
    if (!prefab) base::LogError("no template for " + name + ": not registered");
    return prefab;
}

}  // namespace

void BattleAssetPreload::PoolUnit(engine::SpawnPool& unit) {
    for (const std::string& name : UnitNames()) {
        if (name.empty()) continue;
        engine::GameObject* prefab = nullptr;
        if (name == kEmpty) {
            // An empty object stands for the units that show nothing; it waits inactive in the pool.
            prefab = engine::GameObject::Create(kEmpty);
            prefab->transform()->SetParent(unit.group(), false);
            prefab->SetActive(false);
        } else {
            prefab = BundleTemplate(name);
        }
        if (prefab) Register(unit, prefab, Kind::Plain);
    }
}

// One template serves two pools: without an instance limit in effect, and held to 3 instances in
// minorEffect.
void BattleAssetPreload::PoolEffect(engine::SpawnPool& effect, engine::SpawnPool& minorEffect) {
    for (const std::string& name : EffectNames()) {
        base::LogInfo(name);
        if (engine::GameObject* prefab = BundleTemplate(name)) {
            Register(effect, prefab, Kind::Plain);
            Register(minorEffect, prefab, Kind::Minor);
        }
    }
}

void BattleAssetPreload::PoolUI(engine::SpawnPool& ui, bool hasCamera) {
    for (const std::string& path : UIPaths(hasCamera)) {
        auto prefab = engine::Resources::Load<engine::PrefabAsset>(path);
        if (prefab && prefab->gameObject())
            Register(ui, prefab->gameObject(), Kind::Plain);
        else
            base::LogError("no widget template " + path + ": not registered");
    }
}

// Takes the prefabs that the "audio" load returns, whatever the battle; without a ResManager
// nothing is registered.
void BattleAssetPreload::PoolAudio(engine::SpawnPool& audio) {
    if (!ResManager::Instance) return;
    for (engine::GameObject* prefab : ResManager::Instance->LoadAllPrefab("audio"))
        if (prefab) Register(audio, prefab, Kind::Audio);
}

void BattleAssetPreload::PoolPath(engine::SpawnPool& path) {
    for (const std::string& name : PathNames())
        if (engine::GameObject* prefab = BundleTemplate(name)) Register(path, prefab, Kind::Plain);
}

// Appends the monster and what it spawns, at any depth, to the caller's list; the parameter hides
// the member of the same name. A null config falls back to the loaded one.
void BattleAssetPreload::GetMonsterModel(int32_t monsterId, std::vector<const table::MonsterDefine*>& monsterList,
                                         const table::Config* config) {
    if (!config) config = ResManager::Config.get();
    if (!config) return;
    // Depth first; a spawn that names a row on the way to it ends that branch.
    std::vector<const table::MonsterDefine*> chain;
    // The lambda takes itself as a parameter in order to recurse. If 1 spawns 2 and 3, and 2
    // spawns 1, the list becomes 1, 2, 3: the return to 1 finds it in chain and stops.
    auto walk = [&](auto& self, int32_t id) -> void {
        const auto* row = config->GetMonsterByid(id);
        if (!row || std::find(chain.begin(), chain.end(), row) != chain.end()) return;
        monsterList.push_back(row);
        chain.push_back(row);
        for (int32_t spawn : row->SpawnMonsterList) self(self, spawn);
        // Removing the row lets another branch list the same monster again; only a loop on the
        // current way is cut.
        chain.pop_back();
    };
    walk(walk, monsterId);
}
