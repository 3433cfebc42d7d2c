#pragma once
// Pools of UI objects and effects. Two kinds live side by side:
// - pools of the engine's spawner (engine/SpawnPool.h): "GUI", the info screens' 3D scenery,
//   owned by UIPool, and "MinorEffect", small effects spawned on models by EffectSpawn;
//   AutoDespawn hands a spawned effect back after its time;
// - UISpawnPool, a registry of its own keeping exactly one inactive instance per template name
//   under a named root object ("UI_GuideDialogue", "UI_Tower", "UI_UNIT").
// UIAutoFree drops the textures of every AutoFreeRawImage under the UI root when a battle starts
// loading; each AutoFreeRawImage loads its picture again when it is shown.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/OrderedMap.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/SpawnPool.h"

namespace engine {
class GameObject;
class RawImage;
class Transform;
}  // namespace engine

// The spawner settings a pool gives each template on its first use.
struct UIPoolSettings {
    int32_t preload = 1;
    int32_t limit = 3;
    float cullDelay = 200;
    int32_t cullMaxPerPass = 3;
    std::unique_ptr<engine::PrefabPool> Make(engine::GameObject* prefab) const;
};

class UIPool : public engine::MonoBehaviour {
public:
    static inline UIPool* Instance = nullptr;
    static constexpr const char* kPoolName = "GUI";
    static constexpr UIPoolSettings kSettings{1, 30, 200, 3};

    UIPool() = default;
    UIPool(const UIPool&) = delete;

    engine::SpawnPool* guiPool = nullptr;

    // An instance of the named template under the parent; the template is loaded (synchronously,
    // ResManager::LoadPrefab) on its first request. nullptr past the limit of 30 or when the
    // template cannot be had.
    engine::Transform* Spawn(std::string_view name, engine::Transform* parent);
    // Destroys "GUI" with its instances (runs on ResManager::CleanedAllBundle).
    void DestroyPool();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CheckPooled();
    WidgetSubscription m_cleaned;
};

class UISpawnPool {
public:
    std::string m_name;
    engine::Ref<engine::GameObject> m_root;
    base::OrderedMap<std::string, engine::Ref<engine::GameObject>> m_objs;

    // Every pool made through CreatePool, by name (per engine: a new engine starts with none).
    static std::map<std::string, std::unique_ptr<UISpawnPool>, std::less<>>& m_pools();
    // The pool of that name; a new one with a root object under parent_root when absent (an
    // existing pool keeps its root).
    static UISpawnPool* CreatePool(std::string_view pool_name, engine::GameObject* parent_root);
    // The client restart forgets every pool (their objects go with the scene).
    static void ResetAll();

    // The registered instance of the object's name without the copy mark, made (an inactive copy
    // under the root) when new.
    engine::GameObject* Create(engine::GameObject* obj);
    // The instance of the name, active; the template loaded when not registered yet. nullptr when
    // it cannot be had.
    engine::GameObject* Spawn(std::string_view name);
    engine::GameObject* CreateAndSpawn(std::string_view name) { return Spawn(name); }
    // Deactivates the registered instance of that name; other names are ignored.
    void Despawn(engine::Transform* tf);
    // Destroys every instance and the root and forgets the pool (this object is freed).
    void Clear();
};

class EffectSpawn : public engine::MonoBehaviour {
public:
    static constexpr const char* kPoolName = "MinorEffect";
    static constexpr UIPoolSettings kSettings{1, 3, 200, 3};
    enum class SpawanType : int32_t { None = 0, Follow = 1, Rotate = 2 };

    EffectSpawn() = default;
    EffectSpawn(const EffectSpawn&) = default;

    engine::Ref<engine::Transform> rotate_root;

    engine::Transform* Spawn(std::string_view effect_name) { return _Spawn(effect_name, SpawanType::None); }
    engine::Transform* SpawnFollow(std::string_view effect_name) { return _Spawn(effect_name, SpawanType::Follow); }
    engine::Transform* SpawnRotate(std::string_view effect_name) { return _Spawn(effect_name, SpawanType::Rotate); }
    // nullptr when the template cannot be had or three of it are out.
    engine::Transform* _Spawn(std::string_view effect_name, SpawanType type);

protected:
    void Awake() override;
};

class AutoDespawn : public engine::MonoBehaviour, public engine::PoolNotice {
public:
    AutoDespawn() = default;
    AutoDespawn(const AutoDespawn&) = default;

    float time = 2;
    // The pool that spawned it, by name (a pool may be destroyed while the effect is out).
    std::string spawnPool;
    bool spawned = false;
    float despawnTime = 0;

    void DespawnSelf();
    void OnSpawned(engine::SpawnPool& pool) override;
    void OnDespawned(engine::SpawnPool& pool) override;

protected:
    void Update() override;
    void OnDisable() override { DespawnSelf(); }
};

class UIAutoFree : public engine::MonoBehaviour {
public:
    static inline UIAutoFree* instance = nullptr;
    static UIAutoFree* Instance() { return instance; }

    UIAutoFree() = default;
    UIAutoFree(const UIAutoFree&) = delete;

    bool findAll = false;
    std::vector<engine::Ref<engine::RawImage>> rawImageList;

    void AddRawImage(engine::RawImage* ri);
    // Drops the listed pictures' textures (the UI tree searched the first time) and asks the
    // engine to unload what nothing uses.
    void Free();

protected:
    void Awake() override;
    void OnDestroy() override;
};

class AutoFreeRawImage : public engine::MonoBehaviour {
public:
    AutoFreeRawImage() = default;
    AutoFreeRawImage(const AutoFreeRawImage&) = default;

    std::string TexturePath;
    engine::Ref<engine::RawImage> ri;

protected:
    void Awake() override;
    void OnEnable() override;
};
