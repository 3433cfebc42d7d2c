// The hub's operations on life: damage, kills and healing, and the kinds of skill actions that
// deal damage or kill.
#include "base/Wrap32.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/skills/Actions.h"
#include "battle/skills/ActiveSkill.h"
#include "battle/skills/SkillAction.h"
#include "config/gen/TableRecords.h"

namespace {

Monster* AsMonster(Unit* u) { return u && u->Kind() == UnitKind::Monster ? static_cast<Monster*>(u) : nullptr; }
// A god tower has a kind of its own and gives null here, so DamageTower does not touch it and its
// hits are left out of the tower statistics.
Tower* AsTower(Unit* u) { return u && u->Kind() == UnitKind::Tower ? static_cast<Tower*>(u) : nullptr; }
// Null when the unit is null, has no normal attack, or has one of another class.
NormalAttack* NormalAttackOf(Unit* u) { return u ? dynamic_cast<NormalAttack*>(u->NormalAttack) : nullptr; }

Fix64 Percent(Fix64 r) { return r / Fix64(100); }

// A damage type from an argument, or the caster's normal one when the argument is 0.
table::DamageType TypeOr(Fix64 arg, const Unit& caster) {
    // Because 0 means "the caster's type", a damage type numbered 0 cannot be asked for through
    // such an argument. TypeOf has no such fallback and passes 0 on as it is.
    return arg != Fix64::Zero ? static_cast<table::DamageType>(static_cast<int32_t>(arg))
                              : caster.Prop->GetNormalDamageType();
}

table::DamageType TypeOf(Fix64 arg) { return static_cast<table::DamageType>(static_cast<int32_t>(arg)); }

}  // namespace

// ---- damage, kill, healing -----------------------------------------------------------------------

bool Actions::Damage(Unit* source, Monster* target, Fix64 damageValue, table::DamageType damageType,
                     Fix64 igonrePDEFRate, Fix64 igonreMDEFRate) {
    // True means that the target is dead after the call, not that this hit killed it. Leaving
    // early also keeps a second hit on the same monster from paying gold and sending the death
    // events again.
    if (target->IsDead) return true;
    Fix64 d = damageValue;
    // Every Physic or Magic hit draws its ignore chance, also at a rate of 0.
    if (damageType == table::DamageType::Physic || damageType == table::DamageType::Magic) {
        const bool physic = damageType == table::DamageType::Physic;
        Fix64 r = Percent(physic ? target->Prop->PDEFRate : target->Prop->MDEFRate);
        // A successful ignore roll drops the whole defence, not a part of it.
        if (battle.Random->IsHit(static_cast<int32_t>(physic ? igonrePDEFRate : igonreMDEFRate))) r = Fix64::Zero;
        // A defence above 100 makes the damage negative, which heals (deliberate).
        d = d * (Fix64::One - r);
    }
    // Applied after defence and to every damage type. A Physic hit of 200 against PDEFRate 30
    // becomes 140, and an ExtraDamageRate of 10 raises it to 154.
    d = d * (Fix64::One + Percent(target->Prop->ExtraDamageRate));
    // Both notices go out before ChangeHP, so listeners see the HP from before the hit.
    battle.BattleEvent->DispatchDamage(source, target, d, damageType);
    target->DispatchAttacked(source);
    if (source) {
        // The statistics take the full damage, including what exceeds the HP left. Only heroes and
        // towers are counted; a hit without a source or from another class is not.
        BattleStatData& stat = battle.BattleResult->StatData();
        if (source->Kind() == UnitKind::Hero) {
            stat.HeroAttackDamage = base::WrapAdd(stat.HeroAttackDamage, static_cast<int32_t>(d));
        } else if (Tower* tower = AsTower(source)) {
            stat.AddTowerAttackDamage(tower->Prop->TowerDefine->TowerType, static_cast<int32_t>(d));
        }
    }
    if (target->ChangeHP(-d)) {
        DespawnMonster(target, true, true, true, true);
        // The killer is told last, when DespawnMonster has already paid the gold and set IsDead.
        if (source) source->DispatchKill(target);
        return true;
    }
    return false;
}

// The zero rates go through the same ignore roll as other values, so both overloads use the
// battle's random numbers in the same way.
bool Actions::Damage(Unit* source, Monster* target, Fix64 damageValue, table::DamageType damageType) {
    return Damage(source, target, damageValue, damageType, Fix64::Zero, Fix64::Zero);
}

// Towers take the value as given: no defence, no extra rate and no statistics. A tower whose HP
// runs out is only announced through DispatchTowerHpZero; this method does not despawn it. The
// source may be null, as DamageTower passes null for a caster that is no monster.
void Actions::Damage(Unit* source, Tower* tower, Fix64 damageValue, table::DamageType damgageType) {
    Fix64 d = damageValue;
    battle.BattleEvent->DispatchDamage(source, tower, d, damgageType);
    tower->DispatchAttacked(source);
    if (tower->ChangeHP(-d)) tower->DispatchTowerHpZero();
}

void Actions::Kill(Monster* monster, bool playDeathAnim) {
    // The amount is fixed, so a monster with 25000 HP can be left above 0. Its removal therefore
    // does not depend on the result of this call. The kill pays gold but has no source, so no unit
    // receives DispatchKill.
    monster->ChangeHP(-Fix64(10000));
    // Dead whatever the change did: an invincible monster is removed too (deliberate).
    monster->IsDead = true;
    DespawnMonster(monster, true, playDeathAnim, true, true);
}

void Actions::Kill(Hero* hero) { hero->ChangeLife(-10000, true); }

// For units with no despawn of their own. Overloads are chosen by the pointer's static type, so a
// monster passed as Unit* would land here and keep its views; DoSkillAction casts to the real
// class first for that reason.
void Actions::Kill(Unit* unit) {
    unit->IsDead = true;
    unit->DispatchDead();
}

// The rate is a fraction, not a percentage: 0.25 of 800 MaxHP asks for 200. The rates of
// HealByValue come on top.
void Actions::HealByRate(Monster* target, Fix64 healRate) {
    if (target->IsDead) return;
    HealByValue(target, target->Prop->MaxHP * healRate);
}

void Actions::HealByValue(Monster* target, Fix64 healValue) {
    if (target->IsDead) return;
    // HealRateBuff is a percentage added to 1, while the battle's HealRate is a plain factor. A
    // heal of 200 with a buff of 50 and a HealRate of 0.5 gives 200 * 1.5 * 0.5 = 150.
    Fix64 h = healValue * (Fix64::One + Percent(target->Prop->HealRateBuff));
    h = h * battle.BattleProperty->HealRate;
    target->ChangeHP(h);
}

// The tower gets the value unchanged, without the monsters' heal rates. The result tells whether
// it is at full HP afterwards, also when it was full before.
bool Actions::HealByTower(Tower* tower, Fix64 healValue) {
    tower->ChangeHP(healValue);
    return tower->Prop->Hp >= tower->Prop->MaxHP;
}

// ---- kinds ---------------------------------------------------------------------------------------

bool Actions::DoSkillAction(Unit* unit, Unit* target, BaseSkillAction* action) {
    // The switch below is the first of three stages: what it does not handle goes to DoStatusKind
    // and from there to DoWorldKind. Its own cases return true except for a normal attack that
    // missed.
    const table::SkillAction kind = action->SkillActionKind();
    // Kinds numbered above 64 end here as done, before the target or the arguments are looked at.
    if (static_cast<int32_t>(kind) > 64) return true;
    const std::array<Fix64, 4>& a = action->ActionArgs;
    ActiveSkillAction* active = action->Active();
    // Kinds that need a monster or a tower do nothing (and draw nothing) on another class.
    Monster* monster = AsMonster(target);
    switch (kind) {
        case table::SkillAction::Damage:
            if (monster) Damage(unit, monster, a[0], TypeOf(a[1]));
            return true;
        case table::SkillAction::DamageWithNormalAttack: {
            NormalAttack* attack = NormalAttackOf(unit);
            // The base is the damage stored by the caster's last normal attack that landed, crit
            // included: 120 with A1 of 50 gives 60. Multiplying before dividing can round
            // differently from Percent(a[0]) in fixed point, so the order affects the result.
            if (monster && attack)
                Damage(unit, monster, (attack->Damage * a[0]) / Fix64(100), unit->Prop->GetNormalDamageType());
            return true;
        }
        case table::SkillAction::DamageWithAttack: {
            if (!monster) return true;
            // An A1 of 0 or less stands for 100 percent. With A1 of 150 and an attack of 80 the
            // hit is 120 before defence.
            const Fix64 rate = a[0] > Fix64::Zero ? a[0] : Fix64(100);
            Damage(unit, monster, Percent(rate) * unit->Prop->Attack(), TypeOr(a[1], *unit));
            return true;
        }
        case table::SkillAction::DamageWithMaxHP:
        case table::SkillAction::DamageWithCurHP: {
            if (!monster) return true;
            const Fix64 base = kind == table::SkillAction::DamageWithMaxHP ? monster->Prop->MaxHP : monster->Prop->HP;
            Fix64 damage = Percent(a[0]) * base;
            // A3 is an upper limit, and 0 or less means none. Ten percent of 5000 HP is 500, which
            // a limit of 300 cuts to 300.
            if (a[2] > Fix64::Zero) damage = BattleFunc::Clamp(damage, Fix64::Zero, a[2]);
            Damage(unit, monster, damage, TypeOf(a[1]));
            return true;
        }
        case table::SkillAction::DamageChain: {
            if (!monster) return true;
            // A passive action has no bullet: it counts no jumps.
            const int32_t jumps = active ? active->BulletJumpCount : 0;
            // A3 is the percentage added per jump, linear and not compounded: 100 damage with A3
            // of 20 after 2 jumps is 140. A negative A3 weakens later hits.
            Damage(unit, monster, a[0] * (Fix64::One + Fix64(jumps) * Percent(a[2])), TypeOf(a[1]));
            return true;
        }
        case table::SkillAction::DamageWithHPPercent:
        case table::SkillAction::DamageRateWithHPPercent: {
            if (!monster) return true;
            const Fix64 threshold = a[0] > Fix64::Zero ? a[0] : Fix64(100);
            // A monster exactly at the threshold is still hit. The default of 100 lets through
            // every monster that is not above full HP.
            if (monster->Prop->HPPercent() > threshold) return true;
            Fix64 damage = a[2];
            if (kind == table::SkillAction::DamageRateWithHPPercent) {
                // For the rate kind an empty A3 means 100 percent of the attack. For the flat kind
                // A3 is the damage itself, so 0 stays 0.
                const Fix64 rate = a[2] > Fix64::Zero ? a[2] : Fix64(100);
                damage = Percent(rate) * unit->Prop->Attack();
            }
            Damage(unit, monster, damage, TypeOr(a[1], *unit));
            return true;
        }
        case table::SkillAction::DamageTower: {
            Tower* tower = AsTower(target);
            if (!tower) return true;
            Damage(AsMonster(unit), tower, a[0], TypeOr(a[1], *unit));
            return true;
        }
        case table::SkillAction::NormalAttack:
        case table::SkillAction::DamageChainWithNormalAttack:
        case table::SkillAction::NormalAttackDamage:
            if (!monster) return true;
            return NormalAttackHit(unit, monster, *action, kind);
        case table::SkillAction::Kill:
            if (!target) return true;
            if (monster) {
                // A1 of 0 plays the death animation, and another value removes the monster without
                // it. The other classes ignore A1.
                Kill(monster, a[0] == Fix64::Zero);
            } else if (Tower* tower = AsTower(target)) {
                DespawnTower(tower);
            } else if (target->Kind() == UnitKind::Hero) {
                static_cast<Hero*>(target)->ChangeLife(-10000, true);
            } else if (target->Kind() == UnitKind::GodTower) {
                DespawnGodTower(static_cast<GodTower*>(target), true);
            } else {
                Kill(target);
            }
            return true;
        default:
            // The kinds with classes of their own do their work there.
            return DoStatusKind(unit, target, *action, kind);
    }
}

// Random numbers are drawn in a fixed order: miss, crit, maximum attack, then the ignore chance
// inside Damage. Moving a step changes the outcome of every later roll in the battle.
bool Actions::NormalAttackHit(Unit* unit, Monster* target, BaseSkillAction& action, table::SkillAction kind) {
    NormalAttack* attack = NormalAttackOf(unit);
    // The kind that reads the attack's crit needs the attack.
    if (kind == table::SkillAction::NormalAttack && !attack) return true;
    UnitProperty& caster = *unit->Prop;
    // A caster that cannot miss skips this roll altogether, so it uses one random number fewer.
    if (!caster.IsNoMiss() && battle.Random->IsHit(static_cast<int32_t>(target->Prop->MissRate))) {
        battle.Fx->SpawnEffect("MinorEffect", "miss", target->Prop->Pos());
        // A miss leaves the stored Damage of the attack as it was and sends no land event.
        return false;
    }
    bool crit = false;
    if (kind == table::SkillAction::NormalAttack) {
        // The NormalAttack kind takes the crit from the attack object, while the other two kinds
        // roll their own here and show its effects at once, before the damage is dealt.
        crit = attack->IsCrit();
    } else {
        crit = battle.Random->IsHit(static_cast<int32_t>(caster.CritRate));
        if (crit) {
            battle.Fx->SpawnEffect("MinorEffect", "crit", caster.Pos());
            battle.Fx->SpawnEffect("MinorEffect", "crithit", target->Prop->Pos());
        }
    }
    const Fix64 critBonus = crit ? caster.CritDamageRate : Fix64::Zero;
    Fix64 value = caster.Attack();
    // The first draw is spent either way.
    if (battle.Random->IsHit(caster.MaxAttackPropRateBuff)) value = caster.MaxAttack();
    // CritDamageRate is the extra part only: an attack of 100 with a rate of 50 crits for 150.
    Fix64 damage = value * (Fix64::One + Percent(critBonus));
    if (kind == table::SkillAction::DamageChainWithNormalAttack) {
        const ActiveSkillAction* active = action.Active();
        const int32_t jumps = active ? active->BulletJumpCount : 0;
        // The per-jump percentage is A1 here, where DamageChain reads A3. With A1 of -20 the hit
        // after 3 jumps does 40 percent.
        damage = damage * (Fix64::One + Fix64(jumps) * Percent(action.ActionArgs[0]));
    }
    Damage(unit, target, damage, caster.GetNormalDamageType(), target->Prop->IgnorePDEFRate,
           target->Prop->IgnoreMDEFRate);
    // Stored after the hit, so listeners of the damage events still find the previous value. It is
    // the damage before defence and extra rate, which lets DamageWithNormalAttack send it through
    // Damage without applying them twice.
    if (kind == table::SkillAction::NormalAttack) attack->Damage = damage;
    if (target->View) target->View->Blink();
    if (kind == table::SkillAction::NormalAttack && crit) {
        battle.Fx->SpawnEffect("MinorEffect", "crithit", target->Prop->Pos());
        battle.Fx->TipsCrit(target->Prop->Pos(), static_cast<int32_t>(damage));
    }
    // Sent for all three kinds when the caster has a normal attack, also if the hit killed the
    // target.
    if (attack) attack->DispatchNormalAttackLand(target, damage);
    return true;
}
