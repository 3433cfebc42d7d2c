#pragma once
// The battle-wide sights and sounds as the scene shows them (`IBattleFx`): pooled sounds from
// "Audio" while battle sound is on, effects from their pools (the level-up "goup", turned or
// shifted ones with the engine's own random numbers, never the battle's), and the icons that fly
// to the HUD's gold and move-point counters, the camera shake. Counters, loop sounds, effect objects, tips,
// the talk box and the engine switches are still the silent ones.
#include <cstdint>
#include <string_view>

#include "battle/sim/setup/BattleFx.h"
#include "engine/LifeToken.h"

namespace engine {
class AudioSource;
class GameObject;
class SpawnPool;
class Transform;
}  // namespace engine

class BattleFxView : public IBattleFx {
public:
    // The HUD counters the icons fly to; without one nothing flies to it.
    engine::Ref<engine::Transform> GoldTarget;
    engine::Ref<engine::Transform> MovePointTarget;
    // The battle camera's object that shakes (none: the current battle scene's camera).
    engine::Ref<engine::GameObject> CameraObject;
    // How many icons the last FlyFx sent.
    int32_t LastFlown = 0;

    void PlayLevelUpEffect(const FixVector3& position) override;
    void PlaySound(std::string_view audio, bool loop) override { PlayPooledSound(audio, loop); }
    void SpawnEffect(std::string_view pool, std::string_view name, const FixVector3& position) override;
    void SpawnEffectRandomTurn(std::string_view pool, std::string_view name, const FixVector3& position) override;
    void SpawnEffectRandomShift(std::string_view pool, std::string_view name, const FixVector3& position,
                                float range) override;
    void FlyFx(const FixVector3& srcPosition, BattleItemType type, int32_t count, bool right) override;
    void Shake(float timeLength, float shakeRange, float frequency, float damping) override;
    void StopShake() override;

    // A copy of the "Audio" pool's template of that name, looping or not; none with battle sound
    // off or without the template.
    static engine::AudioSource* PlayPooledSound(std::string_view audio, bool loop);
    // The emission switch of every particle system on t and its active descendants.
    static void EnableAllParticles(engine::Transform* t, bool enable);
    static engine::Transform* SpawnParticleEffect(engine::SpawnPool& pool, std::string_view name,
                                                  engine::Transform* parent = nullptr);
    static constexpr float ParticleFade = 5.0f;
    // Emission off, back to the pool 5 s later so emitted particles can fade.
    static void DespawnParticleEffect(engine::SpawnPool& pool, engine::Transform* t);
};
