#include "battle/view/render/BattleFxView.h"

#include <string>

#include "battle/view/BattleScene.h"
#include "battle/view/render/XShake.h"
#include "core/AudioManager.h"
#include "core/ui/EffectWidgets.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/ParticleSystem.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"
#include "tutorial/GuideManager.h"

namespace {

engine::Vector3 ToScene(const FixVector3& v) {
    const FxVector3 p = BattleFxMath::ToVector3(v);
    return engine::Vector3{p.x, p.y, p.z};
}

engine::Transform* SpawnAt(std::string_view poolName, std::string_view name, engine::Vector3 position) {
    engine::SpawnPool* pool = engine::PoolManager::Get(poolName);
    if (!pool || !pool->HasPrefab(name)) return nullptr;
    engine::Transform* t = pool->Spawn(name);
    if (t) t->SetPosition(position);
    return t;
}

void SetLayerDeep(engine::Transform* t, int32_t layer) {
    t->gameObject()->SetLayer(layer);
    for (int32_t i = 0; i < t->childCount(); ++i) SetLayerDeep(t->GetChild(i), layer);
}

}  // namespace

void BattleFxView::PlayLevelUpEffect(const FixVector3& position) { SpawnAt("Effect", "goup", ToScene(position)); }

void BattleFxView::SpawnEffect(std::string_view pool, std::string_view name, const FixVector3& position) {
    SpawnAt(pool, name, ToScene(position));
}

void BattleFxView::SpawnEffectRandomTurn(std::string_view pool, std::string_view name, const FixVector3& position) {
    if (engine::Transform* t = SpawnAt(pool, name, ToScene(position)))
        t->SetEulerAngles(engine::Vector3{0, static_cast<float>(engine::Random::Range(0, 360)), 0});
}

void BattleFxView::SpawnEffectRandomShift(std::string_view pool, std::string_view name, const FixVector3& position,
                                          float range) {
    engine::Vector3 p = ToScene(position);
    p.x += engine::Random::Range(-range, range);
    p.z += engine::Random::Range(-range, range);
    SpawnAt(pool, name, p);
}

void BattleFxView::FlyFx(const FixVector3& srcPosition, BattleItemType type, int32_t count, bool right) {
    LastFlown = 0;
    const bool movePoint = type == BattleItemType::MovePoint;
    const bool guideOn = GuideManager::Instance ? GuideManager::Instance->MovePointEffect : true;
    const int32_t n = BattleFxMath::FlyFxCount(type, count, guideOn);
    engine::Transform* target = movePoint ? MovePointTarget.Get() : GoldTarget.Get();
    engine::SpawnPool* pool = engine::PoolManager::Get("Effect");
    if (n < 1 || !target || !pool) return;
    const std::string icon = movePoint ? "energy" : "gold";
    const int32_t uiLayer = engine::LayerMask::NameToLayer("UI");
    for (int32_t i = 0; i < n; ++i) {
        const std::string name = icon + std::to_string(engine::Random::Range(1, 4));
        engine::Transform* t = pool->HasPrefab(name) ? pool->Spawn(name) : nullptr;
        if (!t) continue;
        SetLayerDeep(t, uiLayer);
        if (auto* animator = t->gameObject()->GetComponent<engine::Animator>())
            animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
        auto* fly = t->gameObject()->GetOrAddComponent<GoldFlyFx>();
        fly->SetPool(pool);
        fly->Fly(ToScene(srcPosition), target->position(), movePoint, right);
        ++LastFlown;
    }
}

engine::AudioSource* BattleFxView::PlayPooledSound(std::string_view audio, bool loop) {
    if (AudioManager::Instance && !AudioManager::Instance->m_battle_sound_on()) return nullptr;
    engine::SpawnPool* pool = engine::PoolManager::Get("Audio");
    if (!pool || !pool->HasPrefab(audio)) return nullptr;
    engine::Transform* t = pool->Spawn(audio);
    auto* source = t ? t->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) return nullptr;
    source->loop = loop;
    source->Play();
    return source;
}

void BattleFxView::EnableAllParticles(engine::Transform* t, bool enable) {
    if (!t) return;
    for (auto* ps : t->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(false))
        ps->emission.enabled = enable;
    // The object itself counts even when inactive.
    for (auto* ps : t->gameObject()->GetComponents<engine::ParticleSystem>()) ps->emission.enabled = enable;
}

engine::Transform* BattleFxView::SpawnParticleEffect(engine::SpawnPool& pool, std::string_view name,
                                                     engine::Transform* parent) {
    engine::Transform* t = pool.Spawn(name, parent);
    EnableAllParticles(t, true);
    return t;
}

void BattleFxView::DespawnParticleEffect(engine::SpawnPool& pool, engine::Transform* t) {
    EnableAllParticles(t, false);
    pool.Despawn(t, ParticleFade);
}

namespace {

engine::GameObject* ShakenCamera(const engine::Ref<engine::GameObject>& set) {
    if (engine::GameObject* go = set.Get()) return go;
    const auto& scene = BattleScene::Current;
    return scene && scene->GameCamera ? scene->GameCamera->gameObject() : nullptr;
}

}  // namespace

void BattleFxView::Shake(float timeLength, float shakeRange, float frequency, float damping) {
    XShake::Shake(ShakenCamera(CameraObject), timeLength, shakeRange, frequency, damping);
}

void BattleFxView::StopShake() {
    engine::GameObject* go = ShakenCamera(CameraObject);
    if (XShake* shake = go ? go->GetComponent<XShake>() : nullptr) shake->Stop();
}
