#pragma once
// Named pools of instances per template. A pool's instances live under its group object; a
// spawned instance is active and out, a despawned one inactive under the group, ready for the
// next spawn. Per template a pool can preload instances, limit how many exist (a spawn past the
// limit yields nothing, or reuses the oldest one out when limitFIFO) and cull idle instances: every
// cullDelay seconds, while more than cullAbove instances exist, up to cullMaxPerPass idle ones are
// destroyed. A limit lowered below the instances already made refuses spawns while that many are
// out (idle instances are not handed out past it). Components of an instance that derive from
// PoolNotice hear of spawns and despawns.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/OrderedMap.h"
#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Vector3.h"

namespace engine {

class SpawnPool;

// Names keyed by string and looked up by a view without making a string: the battle spawns and
// looks up pools and templates by literal names many times a frame.
struct PoolNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
};
template <class T>
using PoolNameMap = base::OrderedMap<std::string, T, PoolNameHash, std::equal_to<>>;

// The names a caller looked up lately, remembered by where their text lies: the battle looks
// pools and templates up by the same literals and table texts many times a frame, and a repeat
// then costs a compare of the text instead of a hash and a probe. An entry holds the map's own
// key, so the text is compared in full and a new text at an old address is never taken for the
// old one. A name the map lacked is remembered too (the battle asks again and again for sounds and
// effects a pool has no template for), with a copy of its text to compare; whoever adds to the
// map or erases from it forgets them all (an erase moves the keys that follow).
template <class T>
class RecentNames {
public:
    // True when the name was looked up lately; `value` is then what the map held for it
    // (nullptr for a name it lacked).
    bool Find(std::string_view name, T*& value) const {
        const Entry& e = m_entries[Index(name.data())];
        if (e.data != name.data() || !e.key || *e.key != name) return false;
        value = e.value;
        return true;
    }
    void Note(std::string_view name, const std::string& key, T* value) {
        m_entries[Index(name.data())] = {name.data(), &key, value};
    }
    void NoteAbsent(std::string_view name) {
        const size_t i = Index(name.data());
        m_absentTexts[i].assign(name);
        m_entries[i] = {name.data(), &m_absentTexts[i], nullptr};
    }
    void Forget() { m_entries = {}; }

private:
    struct Entry {
        const char* data = nullptr;
        const std::string* key = nullptr;
        T* value = nullptr;
    };
    static constexpr int kIndexBits = 6;
    static constexpr size_t kEntries = size_t{1} << kIndexBits;
    static size_t Index(const char* text) {
        // The high bits of the address times the golden ratio: texts a few bytes apart (literals
        // side by side, a table's texts on the heap) spread over the whole table.
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(text) * 0x9E3779B97F4A7C15ull) >> (64 - kIndexBits));
    }
    std::array<Entry, kEntries> m_entries{};
    std::array<std::string, kEntries> m_absentTexts;  // the texts of the names the map lacked
};

class PoolNotice {
public:
    virtual ~PoolNotice() = default;
    virtual void OnSpawned(SpawnPool& /*pool*/) {}
    virtual void OnDespawned(SpawnPool& /*pool*/) {}
};

// One template's settings and instances within a pool.
class PrefabPool {
public:
    explicit PrefabPool(GameObject* prefab) : m_prefab(prefab) {}

    int32_t preloadAmount = 1;
    bool limitInstances = false;
    int32_t limitAmount = 100;
    bool limitFIFO = false;
    bool cullDespawned = false;
    int32_t cullAbove = 50;
    float cullDelay = 60;  // scaled seconds between culling passes
    int32_t cullMaxPerPass = 5;

    GameObject* prefab() const { return m_prefab.Get(); }
    int32_t spawnedCount() const;
    int32_t despawnedCount() const;
    int32_t totalCount() const { return spawnedCount() + despawnedCount(); }

private:
    friend class SpawnPool;
    Ref<GameObject> m_prefab;
    std::vector<Ref<Transform>> m_spawned;  // oldest first
    std::vector<Ref<Transform>> m_despawned;
    double m_nextCull = -1;
    bool m_preloaded = false;
};

class SpawnPool {
public:
    SpawnPool(std::string name, GameObject* group);
    ~SpawnPool();
    SpawnPool(const SpawnPool&) = delete;
    SpawnPool& operator=(const SpawnPool&) = delete;

    const std::string& poolName() const { return m_name; }
    // The object holding the idle instances (and the spawned ones given no parent).
    Transform* group() const;

    // Registers a template with its settings and preloads it; an already registered template
    // keeps its first settings. Returns the registered one.
    PrefabPool* CreatePrefabPool(std::unique_ptr<PrefabPool> prefabPool);
    PrefabPool* GetPrefabPool(std::string_view prefabName) const;
    // Every registered template's settings, in the order registered.
    std::vector<PrefabPool*> prefabPools() const;
    bool HasPrefab(std::string_view prefabName) const { return GetPrefabPool(prefabName) != nullptr; }

    // An instance of the template (registered with default settings when new) under the parent
    // or the group, at the given place; nullptr past the limit or without a template.
    Transform* Spawn(GameObject* prefab, Transform* parent = nullptr);
    Transform* Spawn(GameObject* prefab, Vector3 position, Transform* parent = nullptr);
    // By the name of a registered template.
    Transform* Spawn(std::string_view prefabName, Transform* parent = nullptr);
    // Back into the pool (now, or after scaled seconds); false when it is not out of this pool.
    bool Despawn(Transform* instance, float delaySeconds = 0);
    void DespawnAll();
    bool IsSpawned(const Transform* instance) const;
    int32_t spawnedCount() const;

    // Culling passes and delayed despawns due by now (called by the pool manager in the frames
    // where one is due).
    void Tick(double now);
    // The earliest time a Tick has anything to do (-1 when nothing waits).
    double NextDue() const;

private:
    friend class PoolManager;
    PrefabPool* FindOwner(const Transform* instance) const;
    // Something new waits until `due`: the manager's earliest due is brought forward to it.
    void NoteDue(double due);
    Transform* MakeInstance(PrefabPool& pp);
    // The spawn itself, from a template's pool already found.
    Transform* SpawnFrom(PrefabPool& pp, Transform* parent);

    std::string m_name;
    Ref<GameObject> m_group;
    PoolNameMap<std::unique_ptr<PrefabPool>> m_prefabs;  // only ever added to
    mutable RecentNames<PrefabPool> m_recentPrefabs;
    struct DelayedDespawn {
        Ref<Transform> instance;
        double due;
    };
    std::vector<DelayedDespawn> m_delayed;
    std::vector<DelayedDespawn> m_dueNow;  // kept for its room
    double m_firstDelayed = -1;            // the earliest due of m_delayed (-1 when none waits)
    // The manager's earliest due over its pools (nullptr for a pool the manager did not make).
    double* m_managerDue = nullptr;
    // The earliest culling pass any prefab has due (-1 when none has one): the frames before it
    // look at no prefab.
    double m_firstCull = -1;
};

// The pools of the running engine by name.
class PoolManager {
public:
    // A new pool with a group object of that name (kept through scene loads unless a parent is
    // given); the existing one when the name is taken.
    static SpawnPool* Create(std::string_view poolName, Transform* parent = nullptr);
    static SpawnPool* Get(std::string_view poolName);
    static bool ContainsKey(std::string_view poolName) { return Get(poolName) != nullptr; }
    // Destroys the pool's group with every instance.
    static bool Destroy(std::string_view poolName);
    static void DestroyAll();
    // The named pool of a flying effect, made at the first call with one prefab pool per look
    // `lookOf(1..count)` (a missing look is skipped): two preloaded, no limit, the despawned ones
    // culled three at a time after 200 s. The existing pool when the name is taken.
    static SpawnPool* EffectPool(std::string_view poolName, Transform* parent, int32_t count,
                                 const std::function<GameObject*(int32_t index)>& lookOf);
};

}  // namespace engine
