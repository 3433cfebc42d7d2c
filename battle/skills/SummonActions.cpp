/*
 * Turns two kinds of monster skill into summons, both hooked to skill events in Init and both
 * ending in a SpawnMonster call later than the cast. SandBugSpawnMonster puts timers in between,
 * one per road cell; CarShootGoblin puts bullets in between and remembers them in bulletIDList,
 * which Volley fills and OnLanding checks. Delays and scatter come from battle->Random, so adding,
 * dropping or reordering a draw shifts the draws that follow it in the battle. A monster row or
 * caster state that can't be found is logged and that step is given up.
 */
#include "battle/skills/SummonActions.h"

#include <string>

#include "base/Format.h"
#include "base/Wrap32.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Unit.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/sim/units/UnitStates.h"
#include "battle/skills/ActiveSkill.h"
#include "battle/skills/Bullet.h"
#include "config/Config.h"

namespace {

FixVector2 Ground(const Unit& u) { return BattleFunc::ToFixVector2(u.Prop->Pos()); }

// Only writes the log entry; the caller still has to return by itself.
void Skip(std::string_view kind, std::string_view why) {
    BattleLog::LogError(base::Format("skill action {0} skipped: {1}", kind, why));
}

}  // namespace

// ---- SandBugSpawnMonster -------------------------------------------------------------------------

void SandBugSpawnMonster::Init(Battle& owner, Unit* caster, ActiveSkill* skill,
                               const table::ActiveSkillActionDefine* row, int32_t level) {
    ActiveSkillAction::Init(owner, caster, skill, row, level);
    // The handler holds a bare this, so the action has to live as long as the skill can raise the
    // event.
    skill->OnSkillStart.Add([this] { OnSkillStart(); });
}

void SandBugSpawnMonster::OnSkillStart() {
    // The cell the caster stands on now is the open end of the loop: with PrevPathIdx() 3 and e 6,
    // cells 3, 4 and 5 each get a monster. With e at or below the start there is none.
    const int32_t e = battle->Map->InPathIndex(Ground(*unit));
    const auto* run =
        unit->Fsm ? unit->Fsm->GetState<SandBugRunState>(static_cast<int32_t>(SandBugState::SandBugRun)) : nullptr;
    if (!run) {
        Skip("SandBugSpawnMonster", "the caster has no burrowing walk");
        return;
    }
    const std::vector<BattleGrid>& path = battle->Map->Path();
    // Every delay is drawn at the cast, one per cell in road order, before any spawn runs.
    for (int32_t i = run->PrevPathIdx(); i < e; ++i) {
        // Skipped before the draw, so an index off the road uses up no random number.
        if (i < 0 || static_cast<size_t>(i) >= path.size()) continue;
        const Fix64 d = battle->Random->Next(Fix64::Zero, Fix64::FromRaw(MaxDelayRaw));
        const BattleGrid cell = path[static_cast<size_t>(i)];
        // The cell is captured by value, but this is not: the action must outlast the longest
        // delay.
        battle->BattleTimer->TimeOut(d, [this, cell] { SpawnAt(cell); });
    }
}

// Runs from the timer, once per cell. The growth factors passed on are one, whatever the caster's
// own are, unlike in CarShootGoblin.
void SandBugSpawnMonster::SpawnAt(BattleGrid cell) {
    const int32_t m = static_cast<int32_t>(ActionArgs[0]);
    const table::MonsterDefine* row = battle->Config().GetMonsterByid(m);
    if (!row) {
        Skip("SandBugSpawnMonster", base::Format("no monster row {0}", m));
        return;
    }
    const FixVector2 pos = BattleFunc::GetSpawnMonsterPos(*battle->Random, *row, cell);
    // Also after the caster died: once it has left the list, the summon is appended.
    battle->Actions->SpawnMonster(m, pos, Fix64::Zero, Fix64::One, Fix64::One, false, unit);
}

// ---- CarShootGoblin ------------------------------------------------------------------------------

void CarShootGoblin::Init(Battle& owner, Unit* caster, ActiveSkill* skill, const table::ActiveSkillActionDefine* row,
                          int32_t level) {
    ActiveSkillAction::Init(owner, caster, skill, row, level);
    // Read once here, after the base Init; SandBugSpawnMonster reads its argument at each spawn
    // instead.
    monsterID = static_cast<int32_t>(ActionArgs[0]);
    grid = static_cast<int32_t>(ActionArgs[1]);
    bulletID = static_cast<int32_t>(ActionArgs[2]);
    skill->OnActionStart.Add([this] { Volley(); });
    skill->OnBulletHit.Add([this](::Bullet* b, const std::vector<Unit*>& hit, int32_t) { OnLanding(b, hit); });
}

void CarShootGoblin::Volley() {
    // A sum past the int32 range wraps instead of being undefined, and the check below turns a
    // negative result away. With ValidEndIndex() 14 the last usable index is 12: a caster on cell
    // 10 with grid 2 fires, with grid 3 it does not.
    const int32_t i = base::WrapAdd(battle->Map->InPathIndex(Ground(*unit)), grid);
    const std::vector<BattleGrid>& path = battle->Map->Path();
    // Too close to the road's end or before its start: nothing, the previous volley's list stays.
    if (i < 0 || i > battle->Map->ValidEndIndex() - 2 || static_cast<size_t>(i) >= path.size()) return;
    const BattleGrid c = path[static_cast<size_t>(i)];
    const table::MonsterDefine* row = battle->Config().GetMonsterByid(monsterID);
    if (!row) {
        Skip("CarShootGoblin", base::Format("no monster row {0}", monsterID));
        return;
    }
    // Replaces the old list with an empty one, so bullets of the previous volley still in flight
    // no longer summon.
    bulletIDList.emplace();
    for (int32_t n = 0; n < row->Count; ++n) {
        // Two statements fix the order of the draws; as arguments of one call their order would be
        // unspecified. Raw 1900 is about 0.46, less than half a cell, so the point stays nearest
        // to the chosen cell.
        const Fix64 dx = battle->Random->Next(Fix64::FromRaw(-SpreadRaw), Fix64::FromRaw(SpreadRaw));
        const Fix64 dz = battle->Random->Next(Fix64::FromRaw(-SpreadRaw), Fix64::FromRaw(SpreadRaw));
        // A plain point for the bullet to fly to: in no list of the battle, no id.
        Unit* point = battle->Adopt(std::make_shared<Unit>(battle->Units()));
        point->SetProp(std::make_unique<UnitProperty>(battle->Units(), point, 1, Fix64::One, std::string()));
        point->Prop->Pos(FixVector3(Fix64(c.x) + dx, Fix64::Zero, Fix64(c.y) + dz));
        // The list shares ownership, so a held bullet's address can't be reused by a newer bullet
        // and matched by mistake in OnLanding.
        bulletIDList->push_back(HoldBullet(battle->BulletManager->CreateBullet(unit, point, activeSkill, bulletID)));
    }
}

void CarShootGoblin::OnLanding(::Bullet* bullet, const std::vector<Unit*>& targets) {
    if (!bulletIDList || !bullet) return;
    bool ours = false;
    for (const auto& held : *bulletIDList) ours = ours || held.get() == bullet;
    if (!ours || targets.empty() || !targets[0]) return;
    Fix64 hpGrowUp = Fix64::One;
    Fix64 goldGrowUp = Fix64::One;
    Unit* host = nullptr;
    // Only a monster caster has growth factors to hand on and becomes the host; the kind check is
    // also what makes the cast below valid. Any other caster summons with factors of one and no
    // host.
    if (unit->Kind() == UnitKind::Monster) {
        const auto* caster = static_cast<Monster*>(unit);
        hpGrowUp = caster->Prop->HpGrowUp;
        goldGrowUp = caster->Prop->GoldGrowUp;
        host = unit;
    }
    battle->Actions->SpawnMonster(monsterID, Ground(*targets[0]), Fix64::Zero, hpGrowUp, goldGrowUp, false, host);
}

template <class W>
void CarShootGoblin::WriteState(W& w) const {
    WriteBaseState<ActiveSkillAction>(w, *this);
    // Tells "no volley yet" from a volley of zero bullets, as Bullets is 0 in both cases.
    w.Bool("HasVolley", bulletIDList.has_value());
    w.Int("Bullets", bulletIDList ? static_cast<int64_t>(bulletIDList->size()) : 0);
}
STATE_WRITERS_OF(CarShootGoblin);
