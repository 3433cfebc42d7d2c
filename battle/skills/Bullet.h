#pragma once
// Bullets: the battle objects that carry an active skill's effect from the unit that fired them
// (the host) to the units they hit. A bullet owns no damage rule: every hit is one report to its
// skill (ActiveSkill::DispatchBulletHit with the units and a jump count) and the skill's actions
// decide what happens. This is the common base; the eight flight kinds are in HomingBullets.h,
// ArcingBullets.h, SweepingBullets.h and LightningChainBullet.h, the side's list in
// BulletManager.h.
//
// Logic and view: positions, clocks and every rounding step are battle logic. The models, effects
// and sounds a bullet asks for go through the battle's IBattleFx and never feed back, except that
// a hit writes the skill's FirePos (logic: later actions read it). The rotations a model answers
// are kept for the view step only.
//
// Lifetime: the manager's list owns a bullet; a timer that ends or jumps it holds it until it
// fires, and a skill or action that keeps the last bullet holds it too.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Fix64.h"
#include "base/FixVector2.h"
#include "base/FixVector3.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/Body.h"
#include "config/gen/TableEnums.h"

class ActiveSkill;
class Battle;
class BattleStateWriter;
class EffectObject;
class IBattleFx;
class Unit;
namespace table {
struct BulletDefine;
struct TargetArgs;
}  // namespace table

class Bullet : public Body, public std::enable_shared_from_this<Bullet> {
public:
    // The common construction: references stored, Pos at the host's attack position.
    Bullet(Unit* host, Unit* target, ActiveSkill* activeSkill, Battle& battle, const table::BulletDefine& bulletDefine);
    ~Bullet() override;
    Bullet(const Bullet&) = delete;
    Bullet& operator=(const Bullet&) = delete;

    // The kind's own construction steps, run by the manager as soon as the bullet is shared (a
    // chain strikes and schedules its jumps here, before the bullet is listed).
    virtual void Build() {}
    // ---- virtual operations after those of Body, in slot order ------------------------------------
    // One logic step; nothing in the base.
    virtual void Update() {}
    // Ends the bullet once: the skill is told, the model goes back, the death effect shows.
    virtual void Destroy();
    // The skill's FirePos becomes the hit point's ground point; hit effect and sound.
    virtual void OnHit(FixVector3 firePos);

    bool IsDead() const { return isDead; }
    // The kind's name in the state hash and the dump.
    virtual StateKind KindName() const = 0;
    // Row, host, target, position and dead flag, then the kind's own fields.
    virtual void WriteSyncState(BattleStateWriter& writer) const;
    // The view step: the flight model between the last and the current position.
    virtual void UpdateView(float t);

    EffectObject* bulletTr = nullptr;
    const table::BulletDefine* bulletDefine;
    ActiveSkill* activeSkill;
    Unit* host;
    Unit* target;
    Battle* battle;

protected:
    IBattleFx& Fx() const;
    // BulletModel[index], or none when the row lists fewer models.
    const std::string* ModelName(size_t index) const;
    // The flight model BulletModel[0] at Pos, hidden while the row delays it.
    void SpawnFlightModel();
    // Shows a delayed model once the flight clock has passed the row's DelayTime.
    void Reveal(Fix64 time);
    // The model faces a point (over seconds, 0: at once); its rotation is kept for the view.
    void Face(const FixVector3& point, float seconds = 0.0f);
    void ReturnFlightModel();
    void ShowDeathEffect();
    void Report(const std::vector<Unit*>& units, int32_t jumpCount);
    // Report of one unit, through a borrowed list.
    void ReportOne(Unit* unit, int32_t jumpCount);
    // The target's hit position for the row's hit point.
    FixVector3 HitPos(const Unit& unit) const;
    void LogFile(std::string_view line) const;
    // The skill's target description with every R1 entry set to BulletParam.R x 100, every
    // target taken, around `center`: a bounce's search.
    std::shared_ptr<const table::TargetArgs> BounceArgs(table::TargetType center) const;
    // The skill's target description as a circle around no unit: a path bullet's search.
    std::shared_ptr<const table::TargetArgs> CircleArgs() const;
    // The host's search at the skill's level with one option target (may be none), no range
    // bonus, around firePos; its draws, if its rule draws, come from the battle's generator.
    std::vector<Unit*> Search(const table::TargetArgs& args, Unit* option, FixVector2 firePos) const;
    // The units of found that are not in known, in order.
    static std::vector<Unit*> Unknown(const std::vector<Unit*>& found, const std::vector<Unit*>& known);
    // The first unit of Search's list that is not in known, or none: a bounce's next target,
    // found in a borrowed list.
    Unit* FirstUnknown(const table::TargetArgs& args, Unit* option, FixVector2 firePos,
                       std::span<Unit* const> known) const;
    static void WriteUnits(BattleStateWriter& writer, StateKind name, std::span<Unit* const> units);

    bool isDead = false;
};

// The shared form of a bullet the caller got by pointer (none for a bullet the manager never
// listed): what skills and actions keep.
std::shared_ptr<Bullet> HoldBullet(Bullet* bullet);

// One homing step toward a point: the step and whether it arrives (its squared length reaches the
// squared distance left).
struct HomingStep {
    FixVector3 step;
    bool arrives = false;
};
HomingStep Homing(const FixVector3& from, const FixVector3& to, Fix64 speed);
