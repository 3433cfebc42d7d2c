#pragma once
// The battle-wide view: the sights, sounds and engine switches that battle code asks for (level-up
// and hit effects, sounds and music, camera shakes, the flying gold and move-point icons, the
// global time scale, the stepper switch, the unit views' positions between frames). The view
// library implements IBattleFx; a battle without views gets the silent one, tests and tools the
// recorder. None of these touches battle state or draws from the battle's generator, and the
// conversions below are the only place where battle positions become floats. Both sides of a
// match share one.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/FixVector2.h"
#include "base/FixVector3.h"
#include "battle/sim/core/Body.h"
#include "battle/sim/setup/BattlePresentation.h"

class Unit;

struct FxVector2 {
    float x = 0.0f;
    float y = 0.0f;
};
struct FxVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
struct FxColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

enum class BattleItemType : int32_t { MovePoint = 200001, Gold = 200002, Life = 200003 };

class BattleFxMath {
public:
    static FxVector3 ToVector3(const FixVector3& v);
    static FxVector2 ToVector2(const FixVector2& v);
    // Eight hexadecimal digits RRGGBBAA, each channel / 255 in single precision. Text that is no
    // hexadecimal number reads as 0 (transparent black).
    static FxColor ToColor(std::string_view strColor);
    // How many icons FlyFx sends: move points fly only while the tutorial's switch is on and count
    // as given; other items count / 10; then 0 .. 8.
    static int32_t FlyFxCount(BattleItemType type, int32_t count, bool movePointEffectOn);
};

// An object spawned from an effect pool that battle code keeps for a while: a bullet's flight
// model, a lightning segment, a hit effect that follows a unit. It belongs to its pool; the battle
// only asks it to show, hide, turn and stretch, and gives it back (IBattleFx::DespawnEffectObject).
class EffectObject {
public:
    virtual ~EffectObject() = default;
    virtual void SetActive(bool active) { (void)active; }
    // Moves it at once.
    virtual void SetPosition(const FixVector3& position) { (void)position; }
    // Turns it toward a point at once (seconds 0) or over that many seconds; answers its rotation
    // at this moment, which a bullet keeps for the view step.
    virtual BodyRotation FaceTo(const FixVector3& point, float seconds) {
        (void)point;
        (void)seconds;
        return BodyRotation{};
    }
    // Its place between two logic frames (the view step).
    virtual void SetPose(const FxVector3& position, const BodyRotation& rotation) {
        (void)position;
        (void)rotation;
    }
    // Stretches its particle drawing (the child "bullet", else itself) to a length scale; nothing
    // without one.
    virtual void StretchLength(float scale) { (void)scale; }
    // Plays its "death" animation: the clip's length in seconds, or below zero when it has none.
    virtual float PlayDeath() { return -1.0f; }
};

// A looping sound that battle code keeps and stops (a storm while its skill lasts). It belongs to
// the view; the battle only asks whether it plays and stops it.
class FxSound {
public:
    virtual ~FxSound() = default;
    virtual bool IsPlaying() const { return false; }
    virtual void Stop() {}
};

class IBattleFx {
public:
    virtual ~IBattleFx() = default;
    virtual void PlayLevelUpEffect(const FixVector3& position) { (void)position; }
    virtual void PlaySound(std::string_view audio, bool loop) {
        (void)audio;
        (void)loop;
    }
    virtual void Shake(float timeLength, float shakeRange, float frequency, float damping) {
        (void)timeLength;
        (void)shakeRange;
        (void)frequency;
        (void)damping;
    }
    virtual void StopShake() {}
    virtual void FlyFx(const FixVector3& srcPosition, BattleItemType type, int32_t count, bool right) {
        (void)srcPosition;
        (void)type;
        (void)count;
        (void)right;
    }
    // Spawns a named effect of a pool at a position ("godhurt" of "MinorEffect").
    virtual void SpawnEffect(std::string_view pool, std::string_view name, const FixVector3& position) {
        (void)pool;
        (void)name;
        (void)position;
    }
    // A named effect of a pool turned about the vertical axis by a whole number of degrees (0 to
    // 359) that the view draws from the engine's own random numbers, never the battle's.
    virtual void SpawnEffectRandomTurn(std::string_view pool, std::string_view name, const FixVector3& position) {
        (void)pool;
        (void)name;
        (void)position;
    }
    // A named effect of a pool near a position: each ground coordinate (x, z) moved by up to
    // `range` either way, drawn by the view from the engine's own random numbers.
    virtual void SpawnEffectRandomShift(std::string_view pool, std::string_view name, const FixVector3& position,
                                        float range) {
        (void)pool;
        (void)name;
        (void)position;
        (void)range;
    }
    // A looping sound; none when there is no view.
    virtual FxSound* PlayLoopSound(std::string_view audio) {
        (void)audio;
        return nullptr;
    }
    // An effect object of a pool at a position, hidden or shown; none when there is no view.
    virtual EffectObject* SpawnEffectObject(std::string_view pool, std::string_view name, const FixVector3& position) {
        (void)pool;
        (void)name;
        (void)position;
        return nullptr;
    }
    // An effect object as a child of a unit's view at a local height, local scale 1; none when
    // there is no view.
    virtual EffectObject* SpawnEffectOnUnit(std::string_view pool, std::string_view name, Unit& unit, float height) {
        (void)pool;
        (void)name;
        (void)unit;
        (void)height;
        return nullptr;
    }
    // Gives an effect object back to its pool (none: nothing).
    virtual void DespawnEffectObject(std::string_view pool, EffectObject* object) {
        (void)pool;
        (void)object;
    }
    // The critical-hit tip ("TipsCrit" of the pool "UI") with the damage at a unit's screen point.
    virtual void TipsCrit(const FixVector3& position, int32_t damage) {
        (void)position;
        (void)damage;
    }
    // An item tip of a pool object ("TipsAddItem", "BigTipsAddItem") showing an item's icon and a
    // count at a battle position.
    virtual void ShowItemTip(std::string_view tip, int32_t itemID, int32_t count, const FixVector3& position) {
        (void)tip;
        (void)itemID;
        (void)count;
        (void)position;
    }
    // The battle screen's talk box with the localised text of a key (it stops game time until
    // closed).
    virtual void ShowTalk(std::string_view key) { (void)key; }
    // The red warning tip with the localised text of a key.
    virtual void ShowRedTip(std::string_view key) { (void)key; }
    // Hides the card dungeon's tech choice panel.
    virtual void HideTechChoice() {}
    // The card dungeon's move points given by a card fly from the battle screen's move-point
    // anchor; `count` is the points given / 10. The screen knows where the anchor is.
    virtual void FlyDungeonMovePoints(int32_t count) { (void)count; }
    // The engine's global time scale.
    virtual void SetTimeScale(float scale) { (void)scale; }
    // Plays the music row of that id.
    virtual void PlayMusic(std::string_view rowID, bool loop) {
        (void)rowID;
        (void)loop;
    }
    virtual void HideHeroView() {}
    // Switches the stepper on the battle's root object off: no further frames run.
    virtual void DisableStepper() {}
    // A unit view's local position for this engine frame.
    virtual void SetUnitViewPosition(Unit& unit, float x, float y, float z) {
        (void)unit;
        (void)x;
        (void)y;
        (void)z;
    }
};

// Writes every request as one line ("sound Fight_BuildOver 0", "levelup 1 0 2", ...), for tests and
// for the battle runner's trace; also the battle screen's requests ("tower icons forbid 101"), when
// it is plugged in as the presentation too. Unit view positions are left out unless asked for: they
// come every engine frame and say nothing about the battle.
class BattleFxRecorder : public IBattleFx, public IBattlePresentation {
public:
    void PlayLevelUpEffect(const FixVector3& position) override;
    void PlaySound(std::string_view audio, bool loop) override;
    void Shake(float timeLength, float shakeRange, float frequency, float damping) override;
    void StopShake() override;
    void FlyFx(const FixVector3& srcPosition, BattleItemType type, int32_t count, bool right) override;
    void SpawnEffect(std::string_view pool, std::string_view name, const FixVector3& position) override;
    void SpawnEffectRandomTurn(std::string_view pool, std::string_view name, const FixVector3& position) override;
    void SpawnEffectRandomShift(std::string_view pool, std::string_view name, const FixVector3& position,
                                float range) override;
    FxSound* PlayLoopSound(std::string_view audio) override;
    void ForbidTowerIcons(const Battle& battle, int32_t towerID) override;
    void ReleaseTowerIcons(const Battle& battle) override;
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

    bool MovePointEffect = true;
    bool UnitViewPositions = false;
    // Whether effect objects have a "death" clip, and its length.
    float DeathClipLength = -1.0f;
    std::vector<std::string> Lines;

private:
    EffectObject* NewObject(std::string name);
    // The objects live as long as the recorder, as pooled objects outlive their use.
    std::deque<std::unique_ptr<EffectObject>> m_objects;
    std::deque<std::unique_ptr<FxSound>> m_sounds;
};
