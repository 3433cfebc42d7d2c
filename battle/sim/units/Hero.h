#pragma once
// The side's hero: moved by the player with move points, casting the player's skills; its life is
// the side's life. HeroProperty adds the hero row, star and skin, move points, life, shield and
// protection. The hero is created once and never despawned.
//
//   Hero hero(battle, *row);     // star, skin from the set-up record, level from the techs
//   hero.MoveTo(cell);           // view attached, stored as the battle's hero, then:
//   hero.Init();                 // stand state, wave subscription, tags, skills, hero-spawn event
#include <cstdint>

#include "base/BattleGrid.h"
#include "base/Event.h"
#include "base/Fix64.h"
#include "battle/sim/units/Unit.h"
#include "battle/sim/units/UnitProperty.h"

namespace table {
struct HeroDefine;
}

class HeroProperty : public UnitProperty {
public:
    HeroProperty(UnitBattle& battle, Unit* unit, int32_t star, int32_t skin, int32_t level,
                 const table::HeroDefine& heroDefine);

    int32_t MovePoint() const { return movePoint; }
    // Values below 0 become 0; the move-point-changed event (old, new) is raised on every write,
    // also when nothing changes, then the value is stored.
    void MovePoint(int32_t value);
    // Level; MaxLife from the row (Life is neither raised nor clamped); attack bounds; range.
    void LevelUp(int32_t level);
    table::DamageType GetNormalDamageType() const override;

    void WriteSyncState(BattleStateWriter& writer) const;

    const table::HeroDefine* HeroDefine;
    int32_t movePoint = 0;
    int32_t MPRecover = 0;
    bool Moveable = true;
    int32_t Life = 0;
    int32_t MaxLife = 0;
    int32_t Shield = 0;
    Fix64 SkillCD;
    int32_t Protection = 0;
    int32_t ProtectionMin = 0;
    int32_t star = 0;
    int32_t skin = 0;
};

class Hero : public Unit {
public:
    Hero(UnitBattle& battle, const table::HeroDefine& heroDefine);
    ~Hero() override;

    void Init();
    // The base update, then the shared skill cooldown counts down (also while paused or dead).
    void Update() override;
    // Places the hero on a cell at once, keeping its height.
    void MoveTo(BattleGrid pos);
    // Changes life by `life` (negative for damage); false when life reached zero.
    bool ChangeLife(int32_t life, bool force);
    void Reborn() { ChangeLife(Prop->MaxLife, true); }
    void OnWaveStart(int32_t wave);
    int32_t GetMPRecover() const;
    // Lowers the remaining cooldown of every CD-triggered skill that is not a normal attack.
    void KillSkillTime(Fix64 time);
    void LevelUp();

    UnitKind Kind() const override { return UnitKind::Hero; }
    StateKind KindName() const override { return "Hero"_kind; }
    Fix64 MoveSpeed() const override;
    void WriteSyncState(BattleStateWriter& writer) const override;

    HeroProperty* Prop = nullptr;

private:
    base::Subscription m_waveStart;
};
