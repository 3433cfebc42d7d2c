#include "engine/SpawnPool.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Service.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

namespace {

struct PoolService : EngineService {
    PoolNameMap<std::unique_ptr<SpawnPool>> pools;
    RecentNames<SpawnPool> recent;
    // The pools as they stood when the frame's ticks began (a despawn may make a pool); kept for
    // its room, so that a frame allocates nothing here.
    std::vector<SpawnPool*> ticking;
    // The earliest time any pool has a culling pass or a delayed despawn due (-1 when none has):
    // the frames before it tick no pool. A pool brings it forward when it schedules something
    // earlier.
    double nextDue = -1;
    void OnUpdate() override {
        const double now = Time::time();
        if (nextDue < 0 || now < nextDue) return;
        ticking.clear();
        for (auto& [name, pool] : pools) ticking.push_back(pool.get());
        for (SpawnPool* p : ticking) p->Tick(now);
        nextDue = -1;
        for (auto& [name, pool] : pools)
            if (const double due = pool->NextDue(); due >= 0 && (nextDue < 0 || due < nextDue)) nextDue = due;
    }
};

double Earlier(double a, double b) { return a < 0 || (b >= 0 && b < a) ? b : a; }

PoolService* Service() {
    Engine* e = Engine::Current();
    return e ? &e->GetService<PoolService>() : nullptr;
}

int32_t Alive(const std::vector<Ref<Transform>>& list) {
    return static_cast<int32_t>(
        std::count_if(list.begin(), list.end(), [](const Ref<Transform>& r) { return static_cast<bool>(r); }));
}

// The listeners of an instance, depth first in child order, inactive ones too; listed before any
// hears, so that one that changes the tree changes neither who hears nor the order. The first few
// on the stack: an instance has a listener or two, and every spawn and despawn lists them.
struct Notices {
    std::array<PoolNotice*, 8> few;
    size_t fewCount = 0;
    std::vector<PoolNotice*> more;
    void Add(PoolNotice* n) {
        if (fewCount < few.size())
            few[fewCount++] = n;
        else
            more.push_back(n);
    }
};

void CollectNotices(const Transform* t, Notices& out) {
    const GameObject* go = t->gameObject();
    for (size_t i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        if (c->isPoolNotice()) out.Add(dynamic_cast<PoolNotice*>(c));
    }
    for (int32_t i = 0; i < t->childCount(); ++i) CollectNotices(t->GetChild(i), out);
}

void Notify(Transform* t, SpawnPool& pool, bool spawned) {
    Notices notices;
    CollectNotices(t, notices);
    auto tell = [&](PoolNotice* n) {
        if (spawned)
            n->OnSpawned(pool);
        else
            n->OnDespawned(pool);
    };
    for (size_t i = 0; i < notices.fewCount; ++i) tell(notices.few[i]);
    for (PoolNotice* n : notices.more) tell(n);
}

}  // namespace

int32_t PrefabPool::spawnedCount() const { return Alive(m_spawned); }
int32_t PrefabPool::despawnedCount() const { return Alive(m_despawned); }

SpawnPool::SpawnPool(std::string name, GameObject* group) : m_name(std::move(name)), m_group(group) {}

SpawnPool::~SpawnPool() = default;

Transform* SpawnPool::group() const {
    GameObject* g = m_group.Get();
    return g ? g->transform() : nullptr;
}

PrefabPool* SpawnPool::GetPrefabPool(std::string_view prefabName) const {
    if (PrefabPool* pp = nullptr; m_recentPrefabs.Find(prefabName, pp)) return pp;
    auto it = m_prefabs.find(prefabName);
    if (it == m_prefabs.end()) {
        m_recentPrefabs.NoteAbsent(prefabName);
        return nullptr;
    }
    m_recentPrefabs.Note(prefabName, it->first, it->second.get());
    return it->second.get();
}

std::vector<PrefabPool*> SpawnPool::prefabPools() const {
    std::vector<PrefabPool*> out;
    for (const auto& [name, pp] : m_prefabs) out.push_back(pp.get());
    return out;
}

Transform* SpawnPool::MakeInstance(PrefabPool& pp) {
    GameObject* prefab = pp.prefab();
    Transform* g = group();
    if (!prefab || !g) return nullptr;
    GameObject* go = Object::Instantiate(prefab, g);
    go->SetName(prefab->name());  // instances keep the template's name with a number, as pools name them
    return go->transform();
}

PrefabPool* SpawnPool::CreatePrefabPool(std::unique_ptr<PrefabPool> prefabPool) {
    if (!prefabPool || !prefabPool->prefab()) return nullptr;
    const std::string key = prefabPool->prefab()->name();
    if (PrefabPool* old = GetPrefabPool(key)) return old;
    PrefabPool* pp = prefabPool.get();
    m_prefabs.insert_or_assign(key, std::move(prefabPool));
    m_recentPrefabs.Forget();  // a name it lacked may be this one
    if (!pp->m_preloaded) {
        pp->m_preloaded = true;
        int32_t amount = pp->preloadAmount;
        if (pp->limitInstances) amount = std::min(amount, pp->limitAmount);
        for (int32_t i = 0; i < amount; ++i) {
            Transform* t = MakeInstance(*pp);
            if (!t) break;
            t->gameObject()->SetActive(false);
            pp->m_despawned.emplace_back(t);
        }
    }
    return pp;
}

Transform* SpawnPool::Spawn(GameObject* prefab, Transform* parent) {
    if (!prefab) return nullptr;
    PrefabPool* pp = GetPrefabPool(prefab->name());
    if (!pp) pp = CreatePrefabPool(std::make_unique<PrefabPool>(prefab));
    return pp ? SpawnFrom(*pp, parent) : nullptr;
}

Transform* SpawnPool::SpawnFrom(PrefabPool& pool, Transform* parent) {
    PrefabPool* pp = &pool;
    std::erase_if(pp->m_spawned, [](const Ref<Transform>& r) { return !r; });
    std::erase_if(pp->m_despawned, [](const Ref<Transform>& r) { return !r; });
    Transform* t = nullptr;
    if (pp->limitInstances && pp->spawnedCount() >= pp->limitAmount && !pp->limitFIFO) {
        // A limit lowered below the instances already made still holds for those out.
        return nullptr;
    } else if (!pp->m_despawned.empty()) {
        t = pp->m_despawned.front().Get();
        pp->m_despawned.erase(pp->m_despawned.begin());
    } else if (pp->limitInstances && pp->totalCount() >= pp->limitAmount) {
        if (!pp->limitFIFO || pp->m_spawned.empty()) return nullptr;
        // The oldest one out comes back and goes out again.
        t = pp->m_spawned.front().Get();
        pp->m_spawned.erase(pp->m_spawned.begin());
        Notify(t, *this, false);
        t->gameObject()->SetActive(false);
    } else {
        t = MakeInstance(*pp);
        if (!t) return nullptr;
    }
    t->SetParent(parent ? parent : group(), false);
    pp->m_spawned.emplace_back(t);
    t->gameObject()->SetActive(true);
    Notify(t, *this, true);
    return t;
}

Transform* SpawnPool::Spawn(GameObject* prefab, Vector3 position, Transform* parent) {
    Transform* t = Spawn(prefab, parent);
    if (t) t->SetPosition(position);
    return t;
}

Transform* SpawnPool::Spawn(std::string_view prefabName, Transform* parent) {
    PrefabPool* pp = GetPrefabPool(prefabName);
    if (!pp || !pp->prefab()) return nullptr;
    // The template registered under its own name is the one found; one renamed since is looked
    // up by its new name, as a spawn by template does.
    if (pp->prefab()->name() != prefabName) return Spawn(pp->prefab(), parent);
    return SpawnFrom(*pp, parent);
}

PrefabPool* SpawnPool::FindOwner(const Transform* instance) const {
    // The address first: the life flag is read only for the one that may be it.
    for (const auto& [name, pp] : m_prefabs)
        for (const Ref<Transform>& r : pp->m_spawned)
            if ((r.Raw() == instance || !instance) && r.Get() == instance) return pp.get();
    return nullptr;
}

bool SpawnPool::IsSpawned(const Transform* instance) const { return instance && FindOwner(instance) != nullptr; }

bool SpawnPool::Despawn(Transform* instance, float delaySeconds) {
    PrefabPool* pp = FindOwner(instance);
    if (!pp) {
        base::LogWarning("SpawnPool " + m_name + ": despawn of an instance that is not out of this pool");
        return false;
    }
    if (delaySeconds > 0) {
        const double due = Time::time() + delaySeconds;
        m_delayed.push_back({Ref<Transform>(instance), due});
        m_firstDelayed = Earlier(m_firstDelayed, due);
        NoteDue(due);
        return true;
    }
    std::erase_if(pp->m_spawned, [instance](const Ref<Transform>& r) { return !r || r.Get() == instance; });
    Notify(instance, *this, false);
    instance->gameObject()->SetActive(false);
    if (Transform* g = group()) instance->SetParent(g, false);
    pp->m_despawned.emplace_back(instance);
    if (pp->cullDespawned && pp->m_nextCull < 0) {
        pp->m_nextCull = Time::time() + pp->cullDelay;
        if (m_firstCull < 0 || pp->m_nextCull < m_firstCull) m_firstCull = pp->m_nextCull;
        NoteDue(pp->m_nextCull);
    }
    return true;
}

void SpawnPool::NoteDue(double due) {
    if (m_managerDue) *m_managerDue = Earlier(*m_managerDue, due);
}

double SpawnPool::NextDue() const { return Earlier(m_firstCull, m_firstDelayed); }

void SpawnPool::DespawnAll() {
    std::vector<Transform*> out;
    for (const auto& [name, pp] : m_prefabs)
        for (const Ref<Transform>& r : pp->m_spawned)
            if (Transform* t = r.Get()) out.push_back(t);
    for (Transform* t : out) Despawn(t);
}

int32_t SpawnPool::spawnedCount() const {
    int32_t n = 0;
    for (const auto& [name, pp] : m_prefabs) n += pp->spawnedCount();
    return n;
}

void SpawnPool::Tick(double now) {
    // Despawns waiting for their time are sorted out only when one is due: most frames none is.
    if (m_firstDelayed >= 0 && m_firstDelayed <= now) {
        // The due ones leave the list, the later ones keep their order; the list of due ones
        // keeps its room for the next time.
        std::vector<DelayedDespawn> due = std::move(m_dueNow);
        due.clear();
        size_t kept = 0;
        m_firstDelayed = -1;
        for (size_t i = 0; i < m_delayed.size(); ++i) {
            if (m_delayed[i].due <= now) {
                due.push_back(std::move(m_delayed[i]));
                continue;
            }
            m_firstDelayed = Earlier(m_firstDelayed, m_delayed[i].due);
            if (kept != i) m_delayed[kept] = std::move(m_delayed[i]);
            ++kept;
        }
        m_delayed.erase(m_delayed.begin() + static_cast<std::ptrdiff_t>(kept), m_delayed.end());
        // A despawn heard below may delay another one: it notes its own due.
        for (DelayedDespawn& d : due)
            if (Transform* t = d.instance.Get(); t && IsSpawned(t)) Despawn(t);
        due.clear();
        m_dueNow = std::move(due);
    }
    if (m_firstCull < 0 || now < m_firstCull) return;
    for (auto& [name, pp] : m_prefabs) {
        if (!pp->cullDespawned || pp->m_nextCull < 0 || now < pp->m_nextCull) continue;
        std::erase_if(pp->m_despawned, [](const Ref<Transform>& r) { return !r; });
        int32_t removed = 0;
        while (pp->totalCount() > pp->cullAbove && !pp->m_despawned.empty() && removed < pp->cullMaxPerPass) {
            Transform* t = pp->m_despawned.front().Get();
            pp->m_despawned.erase(pp->m_despawned.begin());
            Object::Destroy(t->gameObject());
            ++removed;
        }
        // Another pass while there is still more than the threshold idle.
        pp->m_nextCull = (pp->totalCount() > pp->cullAbove && !pp->m_despawned.empty()) ? now + pp->cullDelay : -1;
    }
    m_firstCull = -1;
    for (const auto& [name, pp] : m_prefabs)
        if (pp->m_nextCull >= 0 && (m_firstCull < 0 || pp->m_nextCull < m_firstCull)) m_firstCull = pp->m_nextCull;
}

SpawnPool* PoolManager::Create(std::string_view poolName, Transform* parent) {
    PoolService* s = Service();
    if (!s) return nullptr;
    if (SpawnPool* old = Get(poolName)) return old;
    GameObject* group = GameObject::Create(std::string(poolName));
    if (parent)
        group->transform()->SetParent(parent, false);
    else
        Object::DontDestroyOnLoad(group);
    auto pool = std::make_unique<SpawnPool>(std::string(poolName), group);
    SpawnPool* raw = pool.get();
    raw->m_managerDue = &s->nextDue;
    s->pools.insert_or_assign(std::string(poolName), std::move(pool));
    s->recent.Forget();  // a name it lacked may be this one
    return raw;
}

SpawnPool* PoolManager::Get(std::string_view poolName) {
    PoolService* s = Service();
    if (!s) return nullptr;
    if (SpawnPool* pool = nullptr; s->recent.Find(poolName, pool)) return pool;
    auto it = s->pools.find(poolName);
    if (it == s->pools.end()) {
        s->recent.NoteAbsent(poolName);
        return nullptr;
    }
    s->recent.Note(poolName, it->first, it->second.get());
    return it->second.get();
}

bool PoolManager::Destroy(std::string_view poolName) {
    PoolService* s = Service();
    if (!s) return false;
    auto it = s->pools.find(std::string(poolName));
    if (it == s->pools.end()) return false;
    if (Transform* g = it->second->group()) Object::Destroy(g->gameObject());
    s->recent.Forget();
    s->pools.erase(it);
    return true;
}

void PoolManager::DestroyAll() {
    PoolService* s = Service();
    if (!s) return;
    std::vector<std::string> names;
    for (const auto& [name, pool] : s->pools) names.push_back(name);
    for (const std::string& n : names) Destroy(n);
}

SpawnPool* PoolManager::EffectPool(std::string_view poolName, Transform* parent, int32_t count,
                                   const std::function<GameObject*(int32_t index)>& lookOf) {
    if (SpawnPool* existing = Get(poolName)) return existing;
    SpawnPool* pool = Create(poolName, parent);
    if (!pool) return nullptr;
    for (int32_t index = 1; index <= count; ++index) {
        GameObject* look = lookOf ? lookOf(index) : nullptr;
        if (!look) continue;
        auto settings = std::make_unique<PrefabPool>(look);
        settings->preloadAmount = 2;
        settings->limitInstances = false;
        settings->cullDespawned = true;
        settings->cullDelay = 200;
        settings->cullMaxPerPass = 3;
        pool->CreatePrefabPool(std::move(settings));
    }
    return pool;
}

}  // namespace engine
