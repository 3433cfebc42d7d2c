/*
 * Hands out pooled UI objects and effects by template name, in two ways. UIPool and EffectSpawn go
 * through TemplateIn, which loads a template through ResManager on first use and registers it with
 * the engine's spawner, which then makes the instances up to a limit. UISpawnPool keeps its own
 * registry and switches one instance per name on and off. AutoDespawn starts counting when the
 * spawner notifies it and returns its object by pool name. UIAutoFree and AutoFreeRawImage work
 * apart from the pools: one drops textures, the other loads them again on enable.
 */
#include "core/ui/UIPools.h"

#include "base/Log.h"
#include "core/ResManager.h"
#include "core/XUtility.h"
#include "core/ui/UIManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Service.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"

using engine::GameObject;
using engine::Transform;

// With limitFIFO off, an instance that is out is not taken back to serve a new request, so callers
// must expect nullptr. With limit 3, a fourth request while three are out gets nothing.
std::unique_ptr<engine::PrefabPool> UIPoolSettings::Make(GameObject* prefab) const {
    auto pp = std::make_unique<engine::PrefabPool>(prefab);
    pp->preloadAmount = preload;
    pp->limitInstances = true;
    pp->limitAmount = limit;
    pp->limitFIFO = false;
    pp->cullDespawned = true;
    pp->cullDelay = cullDelay;
    pp->cullMaxPerPass = cullMaxPerPass;
    return pp;
}

namespace {

GameObject* LoadTemplate(std::string_view name) {
    if (!ResManager::Instance) {
        base::LogError("no resource manager to load " + std::string(name));
        return nullptr;
    }
    return ResManager::Instance->LoadPrefab(name);
}

// The template registered under that name in the pool, loaded and registered on first use.
engine::PrefabPool* TemplateIn(engine::SpawnPool& pool, std::string_view name, const UIPoolSettings& settings) {
    if (engine::PrefabPool* pp = pool.GetPrefabPool(name)) return pp;
    GameObject* prefab = LoadTemplate(name);
    if (!prefab) return nullptr;
    // The loaded prefab's own name can differ from the requested one; this second lookup keeps it
    // from being registered twice.
    if (engine::PrefabPool* pp = pool.GetPrefabPool(prefab->name())) return pp;
    return pool.CreatePrefabPool(settings.Make(prefab));
}

}  // namespace

// ---- UIPool -----------------------------------------------------------------------------------

void UIPool::Awake() {
    Instance = this;
    // ResManager must exist by now, or no subscription is made and cleaning the bundles does not
    // empty this pool. Life() bounds the subscription because the lambda holds this.
    if (ResManager::Instance)
        m_cleaned = ResManager::Instance->CleanedAllBundle.Subscribe([this] { DestroyPool(); }, Life());
}

void UIPool::OnDestroy() {
    // Another UIPool may have taken over Instance since, so only the current holder clears it.
    if (Instance == this) Instance = nullptr;
}

void UIPool::CheckPooled() {
    // guiPool is a bare pointer, so the name is looked up as well: a pool destroyed through
    // PoolManager would leave the pointer set but dangling.
    if (!guiPool || !engine::PoolManager::Get(kPoolName)) guiPool = engine::PoolManager::Create(kPoolName);
}

Transform* UIPool::Spawn(std::string_view name, Transform* parent) {
    CheckPooled();
    engine::PrefabPool* pp = TemplateIn(*guiPool, name, kSettings);
    if (!pp || !pp->prefab()) return nullptr;
    return guiPool->Spawn(pp->prefab(), parent);
}

void UIPool::DestroyPool() {
    if (guiPool) engine::PoolManager::Destroy(kPoolName);
    // With the pointer cleared, the next Spawn creates the pool again and registers its templates
    // afresh.
    guiPool = nullptr;
}

// ---- UISpawnPool ------------------------------------------------------------------------------

namespace {

struct SpawnPools : engine::EngineService {
    std::map<std::string, std::unique_ptr<UISpawnPool>, std::less<>> pools;
};

}  // namespace

std::map<std::string, std::unique_ptr<UISpawnPool>, std::less<>>& UISpawnPool::m_pools() {
    return engine::Engine::Get().GetService<SpawnPools>().pools;
}

void UISpawnPool::ResetAll() {
    // Drops the records only; unlike Clear, it destroys no game object.
    if (engine::Engine::Current()) m_pools().clear();
}

UISpawnPool* UISpawnPool::CreatePool(std::string_view pool_name, GameObject* parent_root) {
    auto& pools = m_pools();
    if (auto it = pools.find(pool_name); it != pools.end()) return it->second.get();
    auto pool = std::make_unique<UISpawnPool>();
    pool->m_name = std::string(pool_name);
    GameObject* root = GameObject::Create(pool->m_name);
    if (parent_root) root->transform()->SetParent(parent_root->transform(), false);
    pool->m_root = root;
    // Taken before the move below, which leaves pool empty.
    UISpawnPool* out = pool.get();
    pools.emplace(pool->m_name, std::move(pool));
    return out;
}

GameObject* UISpawnPool::Create(GameObject* obj) {
    if (!obj) return nullptr;
    const std::string key = XUtility::CutNameCloneMark(obj->name());
    auto it = m_objs.find(key);
    // An entry can outlive its object. A dead reference counts as absent and is replaced by
    // insert_or_assign below.
    if (it == m_objs.end() || !it->second) {
        GameObject* copy = engine::Object::Instantiate(obj);
        // The copy carries the bare key as its name, so Despawn finds the entry again from the
        // object's name.
        copy->SetName(key);
        copy->SetActive(false);
        if (GameObject* root = m_root.Get()) copy->transform()->SetParent(root->transform(), false);
        m_objs.insert_or_assign(key, engine::Ref<GameObject>(copy));
        return copy;
    }
    return it->second.Get();
}

GameObject* UISpawnPool::Spawn(std::string_view name) {
    auto it = m_objs.find(std::string(name));
    if (it == m_objs.end() || !it->second) {
        if (GameObject* prefab = LoadTemplate(name)) Create(prefab);
        // Looked up again because Create files the copy under the prefab's own name; the requested
        // name must match that key to be found.
        it = m_objs.find(std::string(name));
    }
    if (it == m_objs.end() || !it->second) return nullptr;
    GameObject* go = it->second.Get();
    go->SetActive(true);
    return go;
}

void UISpawnPool::Despawn(Transform* tf) {
    if (!tf) return;
    // Matching is by name, not by pointer: the object switched off is the registered one, even if
    // tf belongs to another object of the same name.
    auto it = m_objs.find(XUtility::CutNameCloneMark(tf->gameObject()->name()));
    if (it != m_objs.end())
        if (GameObject* go = it->second.Get()) go->SetActive(false);
}

void UISpawnPool::Clear() {
    for (auto& [key, obj] : m_objs)
        if (GameObject* go = obj.Get()) engine::Object::Destroy(go);
    m_objs.clear();
    if (GameObject* root = m_root.Get()) engine::Object::Destroy(root);
    m_root = nullptr;
    auto& pools = m_pools();
    // Must stay the last step, as erasing the entry deletes this object and no member may be
    // touched afterwards. The pointer comparison spares a different pool registered under the same
    // name.
    if (auto it = pools.find(m_name); it != pools.end() && it->second.get() == this) pools.erase(it);  // frees this
}

// ---- EffectSpawn ------------------------------------------------------------------------------

void EffectSpawn::Awake() { rotate_root = transform()->Find("Character/Rotate"); }

Transform* EffectSpawn::_Spawn(std::string_view effect_name, SpawanType type) {
    engine::SpawnPool* pool = engine::PoolManager::Get(kPoolName);
    if (!pool) {
        GameObject* holder = GameObject::Create("PoolPrefab");
        pool = engine::PoolManager::Create(kPoolName, holder->transform());
    }
    engine::PrefabPool* pp = TemplateIn(*pool, effect_name, kSettings);
    if (!pp || !pp->prefab()) return nullptr;
    Transform* fx = pool->Spawn(pp->prefab());
    if (!fx) return nullptr;
    fx->SetPosition(transform()->position());
    if (type == SpawanType::Rotate) {
        // Without a "Character/Rotate" child the effect hangs on this object's own transform and
        // takes its rotation instead.
        Transform* parent = rotate_root ? rotate_root.Get() : transform();
        fx->SetParent(parent, true);
        fx->SetRotation(parent->rotation());
    } else if (type == SpawanType::Follow) {
        fx->SetParent(transform(), true);
    }
    return fx;
}

// ---- AutoDespawn ------------------------------------------------------------------------------

void AutoDespawn::OnSpawned(engine::SpawnPool& pool) {
    spawned = true;
    spawnPool = pool.poolName();
    // A pooled instance is reused, so the time counted in its previous use has to be reset.
    despawnTime = 0;
}

void AutoDespawn::OnDespawned(engine::SpawnPool&) { spawned = false; }

void AutoDespawn::Update() {
    if (!spawned) return;
    despawnTime += engine::Time::deltaTime();
    // With time 2 and frames of 0.5 seconds, the counter reads 0.5, 1.0, 1.5, 2.0 and the effect
    // goes back on the fourth update.
    if (despawnTime >= time) DespawnSelf();
}

void AutoDespawn::DespawnSelf() {
    if (!spawned) return;
    // Cleared before the pool is called: if despawning disables the object, OnDisable enters here
    // again and must find nothing left to do.
    spawned = false;
    if (engine::SpawnPool* pool = engine::PoolManager::Get(spawnPool)) pool->Despawn(transform());
}

// ---- UIAutoFree -------------------------------------------------------------------------------

void UIAutoFree::Awake() { instance = this; }

void UIAutoFree::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UIAutoFree::AddRawImage(engine::RawImage* ri) {
    if (!ri) return;
    for (const auto& r : rawImageList)
        if (r.Get() == ri) return;
    rawImageList.emplace_back(ri);
}

void UIAutoFree::Free() {
    // The tree is searched once. Images that appear later add themselves in
    // AutoFreeRawImage::Awake, and AddRawImage drops duplicates.
    if (!findAll) {
        GameObject* root = UIManager::Instance ? UIManager::Instance->UIRoot : nullptr;
        if (root)
            for (AutoFreeRawImage* free : root->GetComponentsInChildren<AutoFreeRawImage>(true))
                AddRawImage(free->ri ? free->ri.Get() : free->GetComponent<engine::RawImage>());
        findAll = true;
    }
    // Destroyed images must leave the list first, since the next loop dereferences each entry
    // unchecked.
    std::erase_if(rawImageList, [](const engine::Ref<engine::RawImage>& r) { return !r; });
    for (const auto& r : rawImageList) r->texture = nullptr;
    engine::Resources::UnloadUnusedAssets();
}

// ---- AutoFreeRawImage -------------------------------------------------------------------------

void AutoFreeRawImage::Awake() {
    ri = GetComponent<engine::RawImage>();
    if (ri && UIAutoFree::Instance()) UIAutoFree::Instance()->AddRawImage(ri.Get());
}

void AutoFreeRawImage::OnEnable() {
    engine::RawImage* image = ri.Get();
    // Loads only when the texture is missing, as after UIAutoFree::Free; an image that stays
    // enabled through Free is not reloaded until it is enabled again.
    if (image && !image->texture) image->texture = engine::Resources::Load<engine::Texture2D>(TexturePath);
}
