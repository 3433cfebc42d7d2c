// The hub's kinds that place towers, monsters, dummies and bullets, move units, end the battle, pay
// gold or move points, and show camera shakes and effects. None of them draws itself (the spawns
// they call may); FireEffect's turn is the view's own.
#include <string>
#include <vector>

#include "base/Format.h"
#include "base/Wrap32.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/sim/units/UnitStates.h"
#include "battle/skills/Actions.h"
#include "battle/skills/ActiveSkill.h"
#include "battle/skills/Bullet.h"
#include "battle/skills/SkillAction.h"
#include "config/Config.h"

namespace {

// A null unit and a unit of another kind both give null, so callers need one test before using the
// result, and the cast is reached only once the kind is known.
Monster* AsMonster(Unit* u) { return u && u->Kind() == UnitKind::Monster ? static_cast<Monster*>(u) : nullptr; }

int32_t Int(Fix64 v) { return static_cast<int32_t>(v); }

// Battle points are flat: their y is the world's z, which is why the effects below put p.y back as
// the third coordinate.
FixVector2 Ground(const Unit& u) { return BattleFunc::ToFixVector2(u.Prop->Pos()); }

// The height at which effects stand on the ground: 0.2.
const Fix64 kEffectHeight = Fix64::FromRaw(819);

// No half cell is added, so cell (3, 5) gives the point (3, 5).
FixVector2 CellPoint(BattleGrid g) { return FixVector2(Fix64(g.x), Fix64(g.y)); }

}  // namespace

// Returns true on every path, skipped and unhandled kinds included, so the result does not tell
// whether anything happened. The caster must not be null, since most cases read it without a test;
// the target may be null, and the cases that read its position test it first.
bool Actions::DoWorldKind(Unit* unit, Unit* target, BaseSkillAction& action, table::SkillAction kind) {
    // The meaning of the four numbers depends on the kind: a[0] is a row id for the effects but a
    // factor on the speed for Transfer.
    const std::array<Fix64, 4>& a = action.ActionArgs;
    // Null for a passive action. Cases that want the aiming point either skip the action then or
    // fall back to the caster's place.
    ActiveSkillAction* active = action.Active();
    const std::vector<BattleGrid>& path = battle.Map->Path();
    // The road index of the caster's cell, and that index moved by an offset within the road.
    const auto roadIndex = [&] { return battle.Map->InPathIndex(Ground(*unit)); };
    // With 10 road cells and a valid end of 12 this gives 9; with a valid end of 7 it gives 7. On
    // an empty road it could not exceed -1, so the cases test path.empty() before they call it.
    const auto validEnd = [&] {
        // A valid end past the road's cells is read as its last cell.
        return BattleFunc::Min(battle.Map->ValidEndIndex(), static_cast<int32_t>(path.size()) - 1);
    };
    switch (kind) {
        // ---- placing units and bullets ----------------------------------------------------------
        case table::SkillAction::BuildTower: {
            // The aiming point belongs to an active skill; a passive action has none.
            if (!active) {
                Skip(kind, "a passive action has no skill to aim");
                return true;
            }
            FixVector2 pos = active->activeSkill->FirePos;
            // a[3] chooses the place: 1 is the caster's, 2 the target's, and other values keep the
            // aiming point. A passive action has been turned away by now, even if it asked for 1
            // or 2.
            const int32_t at = Int(a[3]);
            if (at == 1) {
                pos = Ground(*unit);
            } else if (at == 2) {
                if (!target) {
                    Skip(kind, "no target");
                    return true;
                }
                pos = Ground(*target);
            }
            SpawnSpriteTower(Int(a[0]), unit, pos, a[1], {a[2]});
            return true;
        }
        case table::SkillAction::SpawnMonster: {
            Fix64 hpGrowUp = Fix64::One;
            Fix64 goldGrowUp = Fix64::One;
            // A monster caster hands its own growth factors to what it spawns; with another caster
            // both stay at 1.
            if (Monster* caster = AsMonster(unit)) {
                hpGrowUp = caster->Prop->HpGrowUp;
                goldGrowUp = caster->Prop->GoldGrowUp;
            }
            // Used only without a target, and read in two ways. From 1 up in size it counts road
            // cells: at index 8 with a valid end of 9, an offset of 3 gives 11, which is clamped
            // to 9. Below 1 it is a distance from the caster's exact position.
            const Fix64 offset = a[2];
            FixVector2 pos;
            if (target) {
                pos = Ground(*target);
            } else if (path.empty()) {
                Skip(kind, "the map has no road");
                return true;
            } else if (Fix64::Abs(offset) >= Fix64::One) {
                // Past either end of the road: its first or last valid cell.
                pos = CellPoint(path[static_cast<size_t>(
                    BattleFunc::Clamp(base::WrapAdd(roadIndex(), Int(offset)), 0, validEnd()))]);
            } else {
                pos = Ground(*unit);
                const int32_t index = roadIndex();
                // The direction needs the next cell too. As validEnd() is at most the last index,
                // index + 1 stays within the road. A caster with a negative index, or at or past
                // the valid end, keeps its position unshifted.
                if (index >= 0 && index < validEnd()) {
                    // Left and Down subtract (unlike SpawnPosEffect, deliberate).
                    switch (
                        BattleFunc::GetDir(path[static_cast<size_t>(index)], path[static_cast<size_t>(index) + 1])) {
                        // For a caster at x = 3.2 and an offset of 0.5, Right gives 3.7 and Left
                        // gives 2.7. A negative offset reverses the shift.
                        case Dir::Right: pos.x = pos.x + offset; break;
                        case Dir::Up: pos.y = pos.y + offset; break;
                        case Dir::Left: pos.x = pos.x - offset; break;
                        case Dir::Down: pos.y = pos.y - offset; break;
                        case Dir::Invalid: break;
                    }
                }
            }
            SpawnMonster(Int(a[0]), pos, a[1], hpGrowUp, goldGrowUp, false, unit);
            return true;
        }
        case table::SkillAction::CreateDummy: {
            const FixVector2 pos = active ? active->activeSkill->FirePos : Ground(*unit);
            Unit* dummy = SpawnDummyUnit(pos, a[0], "dummy");
            // The dummy's skill is added at level 1, whatever the level of the skill that created
            // it. No dummy means no skill, without a message.
            if (dummy) dummy->AddPassiveSkill(Int(a[1]), 1);
            return true;
        }
        case table::SkillAction::FireBullet:
            // The target is passed on untested and may be null, and a passive action passes a null
            // skill.
            battle.BulletManager->CreateBullet(unit, target, active ? active->activeSkill : nullptr, Int(a[0]));
            return true;
        case table::SkillAction::DestroyBullet:
            if (!active || !active->Bullet) {
                Skip(kind, active ? "the action has no bullet" : "a passive action has no bullet");
                return true;
            }
            active->Bullet->Destroy();
            return true;

        // ---- moving units -----------------------------------------------------------------------
        case table::SkillAction::Transfer: {
            // The target is moved, not the caster; a null target ends here as well.
            Monster* monster = AsMonster(target);
            if (!monster) {
                Skip(kind, "the target is no monster");
                return true;
            }
            Fix64 speed = monster->Prop->MoveSpd;
            // A monster whose current speed is zero is measured by its panel speed, or the product
            // below would be zero whatever a[0] is.
            if (speed == Fix64::Zero) speed = monster->Prop->PanelMoveSpd;
            Fix64 distance = speed * a[0];
            // At least one: a speed of 0.2 with a factor of 2 gives 0.4, which is raised to 1. A
            // negative product is raised too, so the negated number handed to TranMonster is
            // always below zero.
            if (distance < Fix64::One) distance = Fix64::One;
            monster->IsPause = true;
            // Without a state machine or a run state the monster is not shifted, but it is still
            // paused and released after a[1].
            auto* run = monster->Fsm
                            ? monster->Fsm->GetState<MonsterRunState>(static_cast<int32_t>(MonsterState::MonsterRun))
                            : nullptr;
            if (run) run->TranMonster(-Int(distance));
            // Not cancelled: when holds overlap, the first release frees the monster (deliberate).
            battle.BattleTimer->TimeOut(a[1], [monster] { monster->IsPause = false; });
            return true;
        }
        case table::SkillAction::Jump: {
            if (!target) {
                Skip(kind, "no target");
                return true;
            }
            const FixVector3 to = target->Prop->Pos();
            // The caster keeps its own height and takes only x and z from the target.
            unit->Prop->Pos(FixVector3(to.x, unit->Prop->Pos().y, to.z));
            return true;
        }

        // ---- ending the battle ------------------------------------------------------------------
        case table::SkillAction::GameWin:
            // The game state changes only when the game-over event comes, so a monster whose death
            // runs GameWin again inside AllMonsterDie queues another game-over; the first one ends
            // the battle and the later ones find it over (deliberate).
            if (battle.BattleInfo->GameState != GameState::Unfinish) return true;
            // Set before the kill, so spawning is already paused while the deaths run their
            // actions and during the delay before the game-over event.
            battle.SpawnManager->PauseSpawn = true;
            battle.AllMonsterDie();
            battle.BattleTimer->TimeOut(Fix64(3), [this] { battle.BattleEvent->DispatchGameOver(true); });
            return true;

        // ---- gold and move points ---------------------------------------------------------------
        case table::SkillAction::AddGold:
            // While the current wave is negative, neither gold nor a tip is given.
            if (battle.SpawnManager->CurWave() < 0) return true;
            battle.Gold(battle.Gold() + a[0]);
            // The tip needs a place to appear, so without a target the gold is paid without one.
            // It shows a[0] as a whole number, while the sum above uses a[0] as it stands.
            if (target)
                battle.Fx->ShowItemTip("TipsAddItem", static_cast<int32_t>(BattleItemType::Gold), Int(a[0]),
                                       target->Prop->Pos());
            return true;
        case table::SkillAction::AddMp:
            if (battle.SpawnManager->CurWave() < 0 || !battle.Hero) return true;
            // The amount is made whole before it is added; a negative one takes move points away.
            battle.Hero->Prop->MovePoint(battle.Hero->Prop->MovePoint() + Int(a[0]));
            return true;

        // ---- camera and effects (views only) ----------------------------------------------------
        case table::SkillAction::CameraShake:
            // The fixed-point numbers become floats only on their way to the view, and nothing
            // comes back into the battle.
            battle.Fx->Shake(static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]),
                             static_cast<float>(a[3]));
            return true;
        case table::SkillAction::FireEffect: {
            const table::EffectDefine* row = battle.Config().GetEffectByid(Int(a[0]));
            if (!row) {
                Skip(kind, base::Format("no effect row {0}", Int(a[0])));
                return true;
            }
            const FixVector2 p = active ? active->activeSkill->FirePos : Ground(*unit);
            const FixVector3 at(p.x, kEffectHeight, p.y);
            // Every name in the row is shown, all at the same point; a row with no names shows
            // nothing and logs no skip.
            for (const std::string& name : row->EffectName) {
                const std::string effect = battle.HeroFeature->ReplaceEffect(name);
                if (row->Rotate)
                    battle.Fx->SpawnEffectRandomTurn("Effect", effect, at);
                else
                    battle.Fx->SpawnEffect("Effect", effect, at);
            }
            return true;
        }
        case table::SkillAction::FireEffectOnUnit: {
            const table::EffectDefine* row = battle.Config().GetEffectByid(Int(a[0]));
            // Only the row's first name is used here, so an empty list has to be refused before
            // EffectName[0] is read.
            if (!row || row->EffectName.empty()) {
                Skip(kind, base::Format("no effect row {0} with a name", Int(a[0])));
                return true;
            }
            if (!target) {
                Skip(kind, "no target");
                return true;
            }
            // A copy, so raising its y for the attach point leaves the target where it is.
            FixVector3 at = target->Prop->Pos();
            const UnitProperty& p = *target->Prop;
            // A row without attach points raises nothing, as Rotate does.
            const table::AttachPos attach = row->AttachPos.empty() ? table::AttachPos::Rotate : row->AttachPos[0];
            if (attach == table::AttachPos::Head)
                at.y = at.y + p.Head;
            else if (attach == table::AttachPos::Foot)
                at.y = at.y + p.Foot;
            else if (attach == table::AttachPos::Center)
                at.y = at.y + p.Center;
            battle.Fx->SpawnEffect("MinorEffect", battle.HeroFeature->ReplaceEffect(row->EffectName[0]), at);
            return true;
        }
        case table::SkillAction::SpawnPosEffect: {
            const table::EffectDefine* row = battle.Config().GetEffectByid(Int(a[0]));
            if (!row) {
                Skip(kind, base::Format("no effect row {0}", Int(a[0])));
                return true;
            }
            const Fix64 offset = a[1];
            FixVector2 p;
            // A map without a road still shows the effect, at the caster, where SpawnMonster would
            // skip.
            if (path.empty()) {
                p = Ground(*unit);
            } else if (Fix64::Abs(offset) >= Fix64::One) {
                p = CellPoint(path[static_cast<size_t>(
                    BattleFunc::Clamp(base::WrapAdd(roadIndex(), Int(offset)), 0, validEnd()))]);
            } else {
                p = Ground(*unit);
                const int32_t index = roadIndex();
                // The same bound as in SpawnMonster keeps index + 1 within the road; outside it
                // the effect stands at the caster.
                if (index >= 0 && index < validEnd()) {
                    // The offset is added whichever way the road runs (deliberate).
                    const Dir dir =
                        BattleFunc::GetDir(path[static_cast<size_t>(index)], path[static_cast<size_t>(index) + 1]);
                    // On a road running left, a caster at x = 5 with an offset of 0.5 gets the
                    // effect at 5.5, where SpawnMonster would use 4.5. Directions other than Right
                    // and Left, Invalid included, shift y.
                    if (dir == Dir::Right || dir == Dir::Left)
                        p.x = p.x + offset;
                    else
                        p.y = p.y + offset;
                }
            }
            const FixVector3 at(p.x, kEffectHeight, p.y);
            for (const std::string& name : row->EffectName)
                battle.Fx->SpawnEffect("MinorEffect", battle.HeroFeature->ReplaceEffect(name), at);
            return true;
        }
        // Nothing is done for these kinds and no skip is logged.
        default:
            // DragonHead and the kinds with classes of their own.
            return true;
    }
}
