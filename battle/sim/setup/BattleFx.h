#pragma once
// The battle-wide view: the sights, sounds and engine switches that battle code asks for (level-up
// and hit effects, sounds and music, camera shakes, the flying gold and move-point icons, the
// global time scale, the stepper switch, the unit views' positions between frames). The view
// library implements IBattleFx; a battle without views gets the silent one, tests and tools the
// recorder. None of these touches battle state or draws from the battle's generator, and the
// conversions below are the only place where battle positions become floats. Both sides of a
// match share one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/FixVector2.h"
#include "base/FixVector3.h"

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
// for the battle runner's trace. Unit view positions are left out unless asked for: they come every
// engine frame and say nothing about the battle.
class BattleFxRecorder : public IBattleFx {
public:
    void PlayLevelUpEffect(const FixVector3& position) override;
    void PlaySound(std::string_view audio, bool loop) override;
    void Shake(float timeLength, float shakeRange, float frequency, float damping) override;
    void StopShake() override;
    void FlyFx(const FixVector3& srcPosition, BattleItemType type, int32_t count, bool right) override;
    void SpawnEffect(std::string_view pool, std::string_view name, const FixVector3& position) override;
    void TipsCrit(const FixVector3& position, int32_t damage) override;
    void ShowItemTip(std::string_view tip, int32_t itemID, int32_t count, const FixVector3& position) override;
    void ShowTalk(std::string_view key) override;
    void ShowRedTip(std::string_view key) override;
    void HideTechChoice() override;
    void SetTimeScale(float scale) override;
    void PlayMusic(std::string_view rowID, bool loop) override;
    void HideHeroView() override;
    void DisableStepper() override;
    void SetUnitViewPosition(Unit& unit, float x, float y, float z) override;

    bool MovePointEffect = true;
    bool UnitViewPositions = false;
    std::vector<std::string> Lines;
};
