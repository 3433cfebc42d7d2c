#pragma once
// What a battle may spawn, registered before it starts in the pooled spawner's pools so that no
// template is looked up while it runs: unit models in "Unit", effects in "Effect" and (three live
// at most) "MinorEffect", road pieces in "Path", HUD widgets in "UI", sounds in "Audio". The names
// come from the set-up records, the own side's map (also for the opponent's extras) and the
// tables; each name is registered once, in the order it was first added. Pools start empty.
//
// The loading panel runs the steps one frame apart in this order: units, effects, UI, sounds,
// road pieces; the effect step reads the tower and monster rows the unit step collected.
//
// Broken data never stops a load: a row id a column names and its table lacks is skipped (the
// table's lookup logs it), a name without a template is logged and not registered (spawning it
// gives no view), and the upgrade chains and monster spawns stop at a row already on the chain
// being walked, so a cycle in a table cannot hang.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class SpawnPool;
}  // namespace engine
namespace table {
class Config;
struct TowerDefine;
struct MonsterDefine;
}  // namespace table
class BattleInfo;
class MapInfo;

class BattleAssetPreload {
public:
    // Names in the order first added, each once.
    class NameSet {
    public:
        void Add(const std::string& name) {
            if (m_seen.insert(name).second) m_names.push_back(name);
        }
        void Add(const std::vector<std::string>& names) {
            for (const std::string& n : names) Add(n);
        }
        const std::vector<std::string>& names() const { return m_names; }

    private:
        std::set<std::string> m_seen;
        std::vector<std::string> m_names;
    };

    // `own`, `ownMap` and `opponent` (none for a one-sided battle) must outlive the object.
    BattleAssetPreload(const table::Config& config, const BattleInfo& own, const MapInfo& ownMap,
                       const BattleInfo* opponent = nullptr);

    // Filled by UnitNames (rows may repeat); the effect names read them.
    std::vector<const table::TowerDefine*> towerList;
    std::vector<const table::MonsterDefine*> monsterList;

    // The tower rows one side can show: its line-up, hero and god-tower summons, battle items, the
    // own map's neutral towers, fences and gift-card limits, then the upgrade chains and summons.
    std::vector<const table::TowerDefine*> GetAllTowers(const BattleInfo& side) const;
    // The monster rows the side's battle items summon.
    std::vector<const table::MonsterDefine*> GetAllMonsters(const BattleInfo& side) const;

    // The names of each step; UnitNames fills towerList and monsterList first.
    std::vector<std::string> UnitNames();
    std::vector<std::string> EffectNames() const;
    // The widgets' resource paths; none without the battle camera ("gameCamera is null").
    std::vector<std::string> UIPaths(bool hasCamera) const;
    static std::vector<std::string> PathNames();

    // The steps: the names' templates registered with the battle's pool settings.
    void PoolUnit(engine::SpawnPool& unit);
    void PoolEffect(engine::SpawnPool& effect, engine::SpawnPool& minorEffect);
    void PoolUI(engine::SpawnPool& ui, bool hasCamera);
    void PoolAudio(engine::SpawnPool& audio);
    void PoolPath(engine::SpawnPool& path);

    // Appends the monster row and, depth first, the rows its spawns name (the guide's boss spawn
    // uses it); `config` none: the resource manager's.
    static void GetMonsterModel(int32_t monsterId, std::vector<const table::MonsterDefine*>& monsterList,
                                const table::Config* config = nullptr);
    // The replacing models of a skin's actions ("replaced,replacing" entries).
    void AddSkinUnit(NameSet& units, const std::vector<int32_t>& actionList) const;

    // The settings a pool registers a template with.
    enum class Kind { Plain, Minor, Audio };
    static void Register(engine::SpawnPool& pool, engine::GameObject* prefab, Kind kind);

private:
    void SkinNames(const BattleInfo& side, NameSet& units) const;
    void HeroEffects(const BattleInfo& side, std::vector<std::string>& out) const;
    void GodTowerEffects(const BattleInfo& side, std::string_view error, std::vector<std::string>& out) const;

    const table::Config& m_config;
    const BattleInfo& m_own;
    const MapInfo& m_ownMap;
    const BattleInfo* m_opponent;
};
