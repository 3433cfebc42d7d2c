#pragma once
// The battle-wide sights and sounds as the scene shows them (`IBattleFx`): pooled sounds from
// "Audio" while battle sound is on (looping ones kept by the battle until it stops them), effects
// from their pools (the level-up "goup", turned or shifted ones with the engine's own random
// numbers, never the battle's), effect objects the battle keeps for a while (flight models,
// segments, effects under a unit's view), the critical-hit and item tips from the pool "UI" at a
// battle point's screen place, the icons that fly to the HUD's gold and move-point counters, the
// camera shake, the battle screen's talk box and red tips, the global time scale, the music rows,
// the stepper switch, the unit views' places between logic frames, and the dungeon page's tech
// choice. Both sides of a match share
// one; the loading installs it.
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

#include "battle/sim/setup/BattleFx.h"
#include "engine/LifeToken.h"
#include "engine/Vector3.h"

namespace engine {
class AudioSource;
class Camera;
class GameObject;
class SpawnPool;
class Transform;
}  // namespace engine

// The card dungeon's page as the tech choice's holder: the battle screen's dungeon page hides its
// tech choice panel through this when it implements it.
class TechChoicePanel {
public:
    virtual ~TechChoicePanel() = default;
    virtual void HideTechChoice() = 0;
};

class BattleFxView : public IBattleFx {
public:
    BattleFxView();
    ~BattleFxView() override;

    // The HUD counters the icons fly to; without one nothing flies to it (none set: the battle
    // screen's hub counters).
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
    FxSound* PlayLoopSound(std::string_view audio) override;
    EffectObject* SpawnEffectObject(std::string_view pool, std::string_view name, const FixVector3& position) override;
    EffectObject* SpawnEffectOnUnit(std::string_view pool, std::string_view name, Unit& unit, float height) override;
    void DespawnEffectObject(std::string_view pool, EffectObject* object) override;
    void TipsCrit(const FixVector3& position, int32_t damage) override;
    void ShowItemTip(std::string_view tip, int32_t itemID, int32_t count, const FixVector3& position) override;
    void ShowTalk(std::string_view key) override;
    void ShowRedTip(std::string_view key) override;
    void HideTechChoice() override;
    void FlyDungeonMovePoints(int32_t count) override;
    void SetTimeScale(float scale) override;
    void PlayMusic(std::string_view rowID, bool loop) override;
    void HideHeroView() override;
    void DisableStepper() override;
    void SetUnitViewPosition(Unit& unit, float x, float y, float z) override;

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
    // A battle point seen by the battle camera, put back into the world by the UI camera at the
    // same screen point and depth; the point as it is without either camera.
    static engine::Vector3 GamePosition2UIPosition(engine::Camera* gameCamera, engine::Camera* uiCamera,
                                                   engine::Vector3 pos);
    // The unit's view object, none without one of the scene's.
    static engine::Transform* ViewTransform(const Unit& unit);

    class SceneEffect;
    class SceneSound;

private:
    void FlyIcons(engine::Vector3 from, BattleItemType type, int32_t count, bool right);
    engine::Transform* UITip(std::string_view name, const FixVector3& position);
    // The objects live as long as the view: the battle may still hold one it gave back.
    std::deque<std::unique_ptr<SceneEffect>> m_objects;
    std::deque<std::unique_ptr<SceneSound>> m_sounds;
    bool m_hideHero = false;
};
