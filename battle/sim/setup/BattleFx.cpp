/*
 * Converts battle values for the view and records view requests as text lines. The recorder
 * appends each request it keeps to Lines in call order, and the effect objects and looping sounds
 * it hands out write their later requests to the same list. That gives one sequence in which a
 * spawn, its moves and its despawn can be matched by name and number. Those objects keep a
 * reference to the recorder that owns them, so it must stay at one address while they are in use.
 */
#include "battle/sim/setup/BattleFx.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "base/Format.h"

FxVector3 BattleFxMath::ToVector3(const FixVector3& v) {
    return FxVector3{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

FxVector2 BattleFxMath::ToVector2(const FixVector2& v) {
    return FxVector2{static_cast<float>(v.x), static_cast<float>(v.y)};
}

// Builds one 32-bit number digit by digit and then cuts it into four bytes. "FF8000FF" gives r 1,
// g 128 / 255 (about 0.502), b 0 and a 1. Shorter text fills from the right: "FF" sets only the
// alpha, to 1. A leading "#" is not a digit, so such text gives the zero colour.
FxColor BattleFxMath::ToColor(std::string_view strColor) {
    uint32_t c = 0;
    int32_t digits = 0;
    for (char ch : strColor) {
        uint32_t d = 0;
        if (ch >= '0' && ch <= '9')
            d = static_cast<uint32_t>(ch - '0');
        else if (ch >= 'a' && ch <= 'f')
            d = static_cast<uint32_t>(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F')
            d = static_cast<uint32_t>(ch - 'A' + 10);
        else
            return FxColor{};
        // More than eight digits would push the first ones out of the 32 bits, so the whole text
        // is refused instead.
        if (++digits > 8) return FxColor{};
        c = (c << 4) | d;
    }
    return FxColor{static_cast<float>(c >> 24) / 255.0f, static_cast<float>((c >> 16) & 0xFFu) / 255.0f,
                   static_cast<float>((c >> 8) & 0xFFu) / 255.0f, static_cast<float>(c & 0xFFu) / 255.0f};
}

// The division truncates: 7 gold sends 0 icons, 35 sends 3, and 95 gives 9, cut to 8. Move points
// skip the division, so 5 sends 5. A negative count ends as 0.
int32_t BattleFxMath::FlyFxCount(BattleItemType type, int32_t count, bool movePointEffectOn) {
    int32_t n = count;
    if (type == BattleItemType::MovePoint) {
        if (!movePointEffectOn) return 0;
    } else {
        n = count / 10;
    }
    if (n == 0) return 0;
    if (n < 1) return 0;
    return n > 8 ? 8 : n;
}

namespace {

// Writes the raw fixed-point numbers, so no float rounding can make two different positions look
// alike in the lines.
std::string Raw(const FixVector3& v) {
    return std::to_string(v.x.RawValue()) + " " + std::to_string(v.y.RawValue()) + " " + std::to_string(v.z.RawValue());
}

// An effect object that writes its requests as lines "<name>#<n> <request>". Turns and poses come
// every frame and are left out unless the recorder asks for unit view positions.
class EffectObjectRecorder final : public EffectObject {
public:
    EffectObjectRecorder(BattleFxRecorder& fx, std::string name) : m_fx(fx), m_name(std::move(name)) {}
    void SetActive(bool active) override { Line(active ? "show" : "hide"); }
    void SetPosition(const FixVector3& position) override { Line("at " + Raw(position)); }
    // The rotation returned is the default one whatever the point, so code that keeps it gets no
    // real facing from a recorder.
    BodyRotation FaceTo(const FixVector3& point, float seconds) override {
        if (m_fx.UnitViewPositions) Line(base::Format("face {0} {1}", Raw(point), seconds));
        return BodyRotation{};
    }
    void SetPose(const FxVector3& p, const BodyRotation&) override {
        if (m_fx.UnitViewPositions) Line(base::Format("pose {0} {1} {2}", p.x, p.y, p.z));
    }
    void StretchLength(float scale) override {
        if (m_fx.UnitViewPositions) Line(base::Format("stretch {0}", scale));
    }
    float PlayDeath() override {
        // Zero counts as having a clip; with a negative length no line is written and the caller
        // gets that negative value back.
        if (m_fx.DeathClipLength >= 0.0f) Line("death");
        return m_fx.DeathClipLength;
    }
    const std::string& Name() const { return m_name; }

private:
    void Line(const std::string& text) { m_fx.Lines.push_back(m_name + " " + text); }
    BattleFxRecorder& m_fx;
    std::string m_name;
};

// A looping sound that writes its stop as "<name>#<n> stop".
class FxSoundRecorder final : public FxSound {
public:
    FxSoundRecorder(BattleFxRecorder& fx, std::string name) : m_fx(fx), m_name(std::move(name)) {}
    // True from creation until the first Stop, since a recorded sound never ends by itself. A
    // second Stop writes its line again.
    bool IsPlaying() const override { return m_playing; }
    void Stop() override {
        m_playing = false;
        m_fx.Lines.push_back(m_name + " stop");
    }

private:
    BattleFxRecorder& m_fx;
    std::string m_name;
    bool m_playing = true;
};

}  // namespace

void BattleFxRecorder::SpawnEffectRandomTurn(std::string_view pool, std::string_view name, const FixVector3& position) {
    Lines.push_back("effect turned " + std::string(pool) + " " + std::string(name) + " " + Raw(position));
}

// The position is written unshifted, with the range after it. Nothing random is drawn here, so
// equal requests give equal lines.
void BattleFxRecorder::SpawnEffectRandomShift(std::string_view pool, std::string_view name, const FixVector3& position,
                                              float range) {
    Lines.push_back(base::Format("effect shifted {0} {1} ", pool, name) + Raw(position) + base::Format(" {0}", range));
}

// Sounds are numbered separately from effect objects, starting at 0. The number comes from the
// list size before the push, and entries are not removed, so it is not used twice.
FxSound* BattleFxRecorder::PlayLoopSound(std::string_view audio) {
    const std::string name = std::string(audio) + "#" + std::to_string(m_sounds.size());
    m_sounds.push_back(std::make_unique<FxSoundRecorder>(*this, name));
    Lines.push_back("sound loop " + name);
    return m_sounds.back().get();
}

// This request belongs to the presentation interface but goes into the same Lines, which keeps its
// order relative to the effects. The battle is not named, so two sides sharing a recorder cannot
// be told apart here.
void BattleFxRecorder::ForbidTowerIcons(const Battle&, int32_t towerID) {
    Lines.push_back("tower icons forbid " + std::to_string(towerID));
}

void BattleFxRecorder::ReleaseTowerIcons(const Battle&) { Lines.push_back("tower icons release"); }

// One counter serves all effect names: a first "a" and then a first "b" become "a#0" and "b#1".
// Callers downcast the result to EffectObjectRecorder, so this must go on creating that type.
EffectObject* BattleFxRecorder::NewObject(std::string name) {
    name += "#" + std::to_string(m_objects.size());
    m_objects.push_back(std::make_unique<EffectObjectRecorder>(*this, name));
    return m_objects.back().get();
}

EffectObject* BattleFxRecorder::SpawnEffectObject(std::string_view pool, std::string_view name,
                                                  const FixVector3& position) {
    EffectObject* made = NewObject(std::string(name));
    Lines.push_back("spawn " + std::string(pool) + " " + static_cast<EffectObjectRecorder*>(made)->Name() + " " +
                    Raw(position));
    return made;
}

// The line gives the height but not the unit, so it does not show which unit carries the effect.
EffectObject* BattleFxRecorder::SpawnEffectOnUnit(std::string_view pool, std::string_view name, Unit&, float height) {
    EffectObject* made = NewObject(std::string(name));
    Lines.push_back(
        base::Format("spawn {0} {1} on unit {2}", pool, static_cast<EffectObjectRecorder*>(made)->Name(), height));
    return made;
}

void BattleFxRecorder::DespawnEffectObject(std::string_view pool, EffectObject* object) {
    // The cast gives null for a null pointer or another kind of effect object, and the line then
    // says "none". A recorded object is not freed here, so its pointer stays valid after the
    // despawn.
    const auto* recorded = dynamic_cast<const EffectObjectRecorder*>(object);
    Lines.push_back("despawn " + std::string(pool) + " " + (recorded ? recorded->Name() : std::string("none")));
}

void BattleFxRecorder::PlayLevelUpEffect(const FixVector3& position) { Lines.push_back("levelup " + Raw(position)); }

// Unlike PlayLoopSound this hands back nothing to stop; the loop flag only becomes the closing 1
// or 0.
void BattleFxRecorder::PlaySound(std::string_view audio, bool loop) {
    Lines.push_back("sound " + std::string(audio) + (loop ? " 1" : " 0"));
}

void BattleFxRecorder::Shake(float timeLength, float shakeRange, float frequency, float damping) {
    Lines.push_back(base::Format("shake {0} {1} {2} {3}", timeLength, shakeRange, frequency, damping));
}

void BattleFxRecorder::StopShake() { Lines.push_back("stopshake"); }

// Records the icons that would fly, not the amount asked for: 95 gold is written as 8. A result of
// 0 still writes a line.
void BattleFxRecorder::FlyFx(const FixVector3& srcPosition, BattleItemType type, int32_t count, bool right) {
    const int32_t n = BattleFxMath::FlyFxCount(type, count, MovePointEffect);
    Lines.push_back("fly " + std::to_string(static_cast<int32_t>(type)) + " " + std::to_string(n) + " " +
                    Raw(srcPosition) + (right ? " 1" : " 0"));
}

void BattleFxRecorder::SpawnEffect(std::string_view pool, std::string_view name, const FixVector3& position) {
    Lines.push_back("effect " + std::string(pool) + " " + std::string(name) + " " + Raw(position));
}

void BattleFxRecorder::TipsCrit(const FixVector3& position, int32_t damage) {
    Lines.push_back("tip crit " + std::to_string(damage) + " " + Raw(position));
}

void BattleFxRecorder::ShowItemTip(std::string_view tip, int32_t itemID, int32_t count, const FixVector3& position) {
    Lines.push_back(base::Format("tip {0} {1} {2} ", tip, itemID, count) + Raw(position));
}

void BattleFxRecorder::ShowTalk(std::string_view key) { Lines.push_back("talk " + std::string(key)); }

void BattleFxRecorder::ShowRedTip(std::string_view key) { Lines.push_back("red tip " + std::string(key)); }

void BattleFxRecorder::HideTechChoice() { Lines.push_back("hide tech choice"); }

// The count is written as it comes; the division and the limit of 8 in FlyFxCount do not apply
// here.
void BattleFxRecorder::FlyDungeonMovePoints(int32_t count) {
    Lines.push_back("fly dungeon mp " + std::to_string(count));
}

void BattleFxRecorder::SetTimeScale(float scale) { Lines.push_back(base::Format("timescale {0}", scale)); }

void BattleFxRecorder::PlayMusic(std::string_view rowID, bool loop) {
    Lines.push_back("music " + std::string(rowID) + (loop ? " 1" : " 0"));
}

void BattleFxRecorder::HideHeroView() { Lines.push_back("hide hero"); }

void BattleFxRecorder::DisableStepper() { Lines.push_back("stepper off"); }

// The switch is read at each call, so turning it on midway records positions from then on.
void BattleFxRecorder::SetUnitViewPosition(Unit&, float x, float y, float z) {
    if (UnitViewPositions) Lines.push_back(base::Format("unit view {0} {1} {2}", x, y, z));
}
