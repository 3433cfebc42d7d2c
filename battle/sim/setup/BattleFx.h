#pragma once
// The sights and sounds that battle code asks for: level-up effects, sounds, camera shakes, the
// flying gold and move-point icons, hit effects. The view library implements IBattleFx; a battle
// without views gets the silent one, tests a recorder. None of these touches battle state or draws
// from the battle's generator, and the conversions below are the only place where battle
// positions become floats.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/FixVector2.h"
#include "base/FixVector3.h"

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
};

// Writes every request as one line ("sound Fight_BuildOver 0", "levelup 1 0 2", ...), for tests and
// for the battle runner's trace.
class BattleFxRecorder : public IBattleFx {
public:
    void PlayLevelUpEffect(const FixVector3& position) override;
    void PlaySound(std::string_view audio, bool loop) override;
    void Shake(float timeLength, float shakeRange, float frequency, float damping) override;
    void StopShake() override;
    void FlyFx(const FixVector3& srcPosition, BattleItemType type, int32_t count, bool right) override;
    void SpawnEffect(std::string_view pool, std::string_view name, const FixVector3& position) override;

    bool MovePointEffect = true;
    std::vector<std::string> Lines;
};
