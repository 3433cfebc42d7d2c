/*
 * Carries out the map rules' requests on the battle: it looks up placed units, spawns units,
 * changes their skills, tags and buffs, and reads or sets the hero's and the side's values.
 * Nothing is cached between calls, so each one sees the battle as it is at that moment. Without a
 * hero the hero calls do nothing or answer 0 or null, whereas a unit passed in is used unchecked
 * and must not be null. Event subscriptions are handed to the battle's Hold.
 */
#include "battle/sim/battle/BattleMapHost.h"

#include <any>
#include <memory>

#include "base/Wrap32.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/map/MapTypes.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "config/Config.h"

// A tower whose row sets CanSetWalk can be walked over. Everything else found on the cell blocks,
// including units that are not of the Tower kind, since TowerRow gives null for them.
IMapHost::PlacedUnit BattleMapHost::PlacedUnitAt(BattleGrid grid) const {
    const Unit* unit = m_battle.BuildManager->HasPlacedUnit(grid.x, grid.y);
    if (!unit) return PlacedUnit::None;
    const table::TowerDefine* row = TowerRow(unit);
    return row && row->CanSetWalk ? PlacedUnit::WalkableTower : PlacedUnit::Blocking;
}

int32_t BattleMapHost::HeroMovePoint() const { return m_battle.Hero ? m_battle.Hero->Prop->MovePoint() : 0; }

void BattleMapHost::AddHeroMovePoint(int32_t points) {
    // Goes through the MovePoint setter so that its limit applies; WrapAdd gives an overflowing
    // sum a defined 32-bit result, which plain signed addition would not.
    if (m_battle.Hero) m_battle.Hero->Prop->MovePoint(base::WrapAdd(m_battle.Hero->Prop->MovePoint(), points));
}

UnitBattle* BattleMapHost::Side() { return &m_battle.Units(); }

Unit* BattleMapHost::SpawnDummyUnit(FixVector2 pos, Fix64 duration, std::string_view name) {
    return m_battle.Actions->SpawnDummyUnit(pos, duration, name);
}

Unit* BattleMapHost::SpawnTower(int32_t towerID, FixVector2 pos, Fix64 duration, Fix64 needGold, bool neutral,
                                bool needBuildTime) {
    return m_battle.Actions->SpawnTower(towerID, pos, duration, needGold, neutral, needBuildTime);
}

Unit* BattleMapHost::SpawnMonster(int32_t monsterID, FixVector2 pos, Fix64 duration, Fix64 hpGrowUp, Fix64 goldGrowUp) {
    return m_battle.Actions->SpawnMonster(monsterID, pos, duration, hpGrowUp, goldGrowUp, false, nullptr);
}

// Builds a stationary caster on the cell: a bare unit with position, direction and flying
// distance, one active skill from the brush row, and the tower states to run it. `dir` is cast to
// Dir unchecked, so the caller must pass a valid value.
void BattleMapHost::SpawnSnowBall(BattleGrid cell, int32_t type, int32_t dir, int32_t dist) {
    const table::Config& config = m_battle.Config();
    // Without brush 31 or its skill there is nothing to cast: no snowball.
    const table::BrushDefine* brush = config.GetBrushByid(static_cast<int32_t>(EnumBrushType::SnowBall));
    const table::ActiveSkillDefine* skillRow = brush ? config.GetActiveSkillByid(brush->SkillID) : nullptr;
    if (!skillRow) return;
    // Built by hand, not through the action hub: it takes no unit number.
    auto made = std::make_shared<Unit>(m_battle.Units());
    made->SetProp(std::make_unique<UnitProperty>(m_battle.Units(), made.get(), 1, Fix64::One, ""));
    // Ownership passes to the battle here; the rest works on the plain pointer it returns.
    Unit* unit = m_battle.Adopt(std::move(made));
    unit->Prop->Pos(FixVector3(Fix64(cell.x), Fix64::Zero, Fix64(cell.y)));
    unit->Prop->dir = static_cast<Dir>(dir);
    unit->Prop->FlyDist = Fix64(dist);
    m_battle.Dummys.push_back(unit);
    m_battle.Fx->SpawnEffect("Effect", "snowball" + std::to_string(type), unit->Prop->Pos());
    // Type 1 fires the row's own bullet and each higher type the next id: type 3 with BulletID 500
    // gives 502. If the skill can't be added, the unit is still kept and gets its states.
    if (ActiveSkillBase* skill = unit->AddActiveSkill(skillRow->id, 1, false))
        skill->BulletId = base::WrapSub(base::WrapAdd(type, skillRow->BulletID), 1);
    // The any holds exactly a Unit*, and std::any_cast matches only the exact type, so passing a
    // derived pointer here would break a reader that asks for Unit*.
    unit->Fsm = StateMachine::Create<TowerState>(StateArgs{std::any(unit)}, *m_battle.States);
    unit->Fsm->Configure(
        std::vector<StateMachine::Trigger>{{std::string(SkillCompleteTrigger), static_cast<int32_t>(TowerState::Skill),
                                            static_cast<int32_t>(TowerState::Stand)}});
    // Entered last, so that the state finds position, skill and trigger already in place.
    unit->Fsm->ChangeState(TowerState::Stand);
}

void BattleMapHost::AddPassiveSkill(Unit* unit, int32_t skillID, int32_t level) {
    unit->AddPassiveSkill(skillID, level);
}

void BattleMapHost::AddTag(Unit* unit, int32_t tag) { unit->Tags.AddTags({tag}); }

bool BattleMapHost::HasTag(const Unit* unit, int32_t tag) const { return unit->Tags.HasTag(tag); }

bool BattleMapHost::IsMatchTags(const Unit* unit, const table::TargetArgs& args, const Unit* source) const {
    return unit->IsMatchTags(args, source);
}

FixVector3 BattleMapHost::Position(const Unit* unit) const { return unit->Prop->Pos(); }

const table::TowerDefine* BattleMapHost::TowerRow(const Unit* unit) const {
    // The kind check is what makes the cast to Tower valid.
    if (unit->Kind() != UnitKind::Tower) return nullptr;
    return static_cast<const Tower*>(unit)->Prop->TowerDefine;
}

void BattleMapHost::AddBuff(Unit* unit, Unit* source, int32_t buffID, Fix64 duration, int32_t level, Fix64 rate) {
    // For a unit without a buff manager the buff is dropped silently.
    if (unit->BuffManager) unit->BuffManager->AddBuff(source, buffID, duration, level, rate);
}

void BattleMapHost::SetNormalAttackRangeType(Unit* unit, table::TargetRangeType type) {
    if (unit->NormalAttack) unit->NormalAttack->TargetArgs.RangeType = type;
}

void BattleMapHost::SetMonsterHP(Unit* monster, Fix64 hp) {
    if (monster->Kind() != UnitKind::Monster) return;
    MonsterProperty& prop = *static_cast<Monster*>(monster)->Prop;
    // ConfigHP is set first and HP is then filled from MaxHP, not from `hp`, so the monster ends
    // at full health by whatever maximum its property holds after the setter. In reverse order HP
    // would take the old maximum.
    prop.ConfigHP(hp);
    prop.HP = prop.MaxHP;
}

void BattleMapHost::OnUnitDead(Unit* unit, std::function<void()> handler) {
    // The handler may run long after this call, so whatever it captures must live as long as the
    // subscription.
    m_battle.Hold(unit->OnDead.Subscribe(std::move(handler)));
}

void BattleMapHost::OnSpawn(SpawnKind kind, std::function<void(Unit*)> handler) {
    ::BattleEvent& events = *m_battle.BattleEvent;
    // Each event passes its own unit type; the small lambdas convert it to Unit* so that one
    // handler signature serves all four kinds.
    switch (kind) {
        case SpawnKind::Hero: m_battle.Hold(events.HeroSpawn.Subscribe([handler](::Hero* u) { handler(u); })); break;
        case SpawnKind::Monster:
            m_battle.Hold(events.MonsterSpawn.Subscribe([handler](Monster* u) { handler(u); }));
            break;
        case SpawnKind::Tower: m_battle.Hold(events.TowerSpawn.Subscribe([handler](Tower* u) { handler(u); })); break;
        case SpawnKind::GodTower:
            m_battle.Hold(events.GodTowerSpawn.Subscribe([handler](GodTower* u) { handler(u); }));
            break;
    }
}

// No check for duplicates: a unit added twice is listed twice.
void BattleMapHost::AddRobber(Unit* unit) { m_battle.Robbers.push_back(unit); }

Unit* BattleMapHost::HeroUnit() { return m_battle.Hero; }

void BattleMapHost::ChangeHeroLife(int32_t life, bool force) {
    if (m_battle.Hero) m_battle.Hero->ChangeLife(life, force);
}

// Writes both values directly instead of going through ChangeLife, and does not cap life at
// maxLife; the caller has to pass a matching pair.
void BattleMapHost::SetHeroLife(int32_t life, int32_t maxLife) {
    if (!m_battle.Hero) return;
    m_battle.Hero->Prop->MaxLife = maxLife;
    m_battle.Hero->Prop->Life = life;
}

Fix64 BattleMapHost::Gold() const { return m_battle.Gold(); }

// Replaces the balance rather than adding to it, so a gain is passed as Gold() plus the amount.
void BattleMapHost::Gold(Fix64 value) { m_battle.Gold(value); }

// Touches only the result's tally. Gold that should be both owned and counted needs the setter
// above as well.
void BattleMapHost::AddGetGold(Fix64 gold) { m_battle.BattleResult->AddGetGold(gold); }
