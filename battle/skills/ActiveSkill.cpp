#include "battle/skills/ActiveSkill.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/Wrap32.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/ScratchList.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Tower.h"
#include "battle/skills/Bullet.h"
#include "battle/skills/SkillAction.h"
#include "battle/skills/SkillHashRuns.h"
#include "battle/skills/TargetSearch.h"
#include "config/Config.h"

namespace {

Battle& BattleOf(UnitBattle& units) {
    Battle* owner = units.Owner();
    if (!owner) throw std::logic_error("skills run inside a battle");
    return *owner;
}

int32_t TowerType(const Unit& unit) { return static_cast<const Tower&>(unit).Prop->TowerDefine->TowerType; }

// The effect height of a skill's start effect: 0.2.
const Fix64 kEffectHeight = Fix64::FromRaw(819);

}  // namespace

ActiveSkill::ActiveSkill(bool locked) : ActiveSkillBase(locked) {}

ActiveSkill::~ActiveSkill() = default;

void ActiveSkill::Init(UnitBattle& units, Unit* owner, const table::ActiveSkillDefine* row, int32_t level) {
    battle = &BattleOf(units);
    ActiveSkillDefine = row;
    unit = owner;
    TargetArgs = row->TargetArgs;
    SkillTriggerProp = BattleFunc::GetArg(row->TriggerProbability, level);
    Level = level;

    // The trigger type always reads the level-1 chance, whatever the skill's level.
    const Fix64 p1 = BattleFunc::GetArg(row->TriggerProbability, 1);
    if (row->cd > Fix64::Zero) {
        if (p1 > Fix64::Zero)
            SkillTriggerType = ::SkillTriggerType::CDRandom;
        else if (row->needMp >= 1)
            SkillTriggerType = ::SkillTriggerType::CDMP;
        else
            SkillTriggerType = ::SkillTriggerType::CD;
    } else if (row->NormalAttackCount >= 1) {
        SkillTriggerType = ::SkillTriggerType::NormalAttackCount;
        // A unit without a normal attack has nothing to count: the skill subscribes to nothing.
        if (auto* attack = dynamic_cast<NormalAttack*>(unit->NormalAttack))
            attack->OnNormalAttackStart.Add([this] { OnNormalAttackStart(); });
    } else if (p1 > Fix64::Zero) {
        SkillTriggerType = ::SkillTriggerType::Random;
    } else {
        SkillTriggerType = ::SkillTriggerType::None;
    }

    if (HasCooldown()) {
        const std::vector<Fix64>& delay = row->delayCD;
        if (delay.size() == 1) {
            CD = delay[0];
        } else if (delay.size() == 2) {
            // A pair whose first value lies above its second is no range: the first value, no draw.
            CD = delay[0] > delay[1] ? delay[0] : battle->Random->Next(delay[0], delay[1]);
        }
    }

    for (int32_t id : row->ActionList) AddSkillAction(id, level);
    battle->BattleEvent->DispatchActiveSkillInit(this);
}

bool ActiveSkill::HasCooldown() const {
    return SkillTriggerType == ::SkillTriggerType::CD || SkillTriggerType == ::SkillTriggerType::CDRandom ||
           SkillTriggerType == ::SkillTriggerType::CDMP;
}

bool ActiveSkill::IsValid(bool forceTrigger) {
    if (!IsStateValid(forceTrigger)) return false;
    if (!ActiveSkillDefine->NeedTarget) return true;
    return !FindTarget(BattleFunc::ToFixVector2(unit->Prop->Pos())).empty();
}

bool ActiveSkill::IsStateValid(bool forceTrigger) {
    if (Islocked) return false;
    // A plain cooldown still running fails whatever the unit's state, and the checks below change
    // nothing on the way to that answer: it is given without reaching into the unit.
    if ((SkillTriggerType == ::SkillTriggerType::CD || SkillTriggerType == ::SkillTriggerType::CDMP) &&
        CD > Fix64::Zero)
        return false;
    if (unit->Prop->IsSilence() && !IsNormalAttack()) return false;
    if (IsNormalAttack() && unit->Prop->IsForbidAttack()) return false;
    // The chance as a whole number read as unsigned 32 bits: a negative chance passes as a large
    // number (deliberate: battle results depend on it).
    const auto chancePasses = [this](int32_t rate) {
        const auto p = static_cast<uint32_t>(static_cast<int32_t>(unit->Prop->GetSkillTriggerProp(SkillTriggerProp)));
        return static_cast<int64_t>(rate) <= static_cast<int64_t>(p);
    };
    switch (SkillTriggerType) {
        case ::SkillTriggerType::None: return forceTrigger;
        case ::SkillTriggerType::CD: return CD <= Fix64::Zero;
        case ::SkillTriggerType::CDMP:
            // The hero's move points, whichever unit owns the skill (deliberate: a tower's CDMP
            // skill pays with them too).
            if (CD > Fix64::Zero) return false;
            return battle->Hero && battle->Hero->Prop->MovePoint() >= ActiveSkillDefine->needMp;
        case ::SkillTriggerType::Random: return chancePasses(SkillRandomRate);
        case ::SkillTriggerType::CDRandom:
            if (CD > Fix64::Zero) {
                SkillRandomRate = 100;
                return false;
            }
            return chancePasses(SkillRandomRate);
        case ::SkillTriggerType::NormalAttackCount: return NormalAttackCount >= ActiveSkillDefine->NormalAttackCount;
    }
    return false;
}

const std::vector<Unit*>& ActiveSkill::FindTarget(FixVector2 pos) {
    FirePos = pos;
    if (!TargetSearch::CheckTarget(*battle, unit, TargetArgs, Level, &Targets, true)) {
        // Found into a list of its own (the search reads the last targets), which then trades
        // buffers with the targets; it starts with room for 16, as the targets' list did, instead
        // of growing one place at a time.
        if (m_found.capacity() == 0) m_found.reserve(16);
        TargetSearch::FindTargetInto(m_found, *battle, unit, TargetArgs, Level, &Targets, true, pos);
        Targets.swap(m_found);
        m_found.clear();
        if (TargetArgs.RangeType == table::TargetRangeType::TwoCircle && !Targets.empty())
            FirePos = BattleFunc::ToFixVector2(Targets[0]->Prop->Pos());
    }
    // A hero's cast skills keep the point they were aimed at.
    if (!Targets.empty() && !(unit->Kind() == UnitKind::Hero && !IsNormalAttack()))
        FirePos = BattleFunc::ToFixVector2(Targets[0]->Prop->Pos());
    CopyKeepingRoom(unit->Targets, Targets);
    return Targets;
}

void ActiveSkill::Update() {
    if (!HasCooldown()) return;
    const bool normal = IsNormalAttack();
    // The step is a function of the rate alone, which changes only with buffs: worked out again
    // only when the rate differs from the last frame's. The rate is a function of the unit's
    // field and the skill's own rate: while both stand, so does the step, without the bound.
    const Fix64 field = normal ? unit->Prop->NormalAttackCDRateField() : unit->Prop->SkillCDRateBuff();
    if (m_cdStepKnown && field == m_cdStepField && SkillCDRate == m_cdStepSkillRate) {
        CD = CD - m_cdStep;
        return;
    }
    m_cdStepField = field;
    m_cdStepSkillRate = SkillCDRate;
    const Fix64 rate = (normal ? unit->Prop->NormalAttackCDRateBuff() : field) + SkillCDRate;
    if (!m_cdStepKnown || rate != m_cdStepRate) {
        Fix64 r;
        Fix64 x = rate;
        if (normal) {
            if (x == Fix64(-100)) x = Fix64(-80);
            r = x / Fix64(100);
        } else {
            if (x == Fix64(100)) x = Fix64(99);
            const Fix64 y = x / Fix64(100);
            // Where 1 - y is zero the quotient is raw 0 (the battle's rule for a zero divisor), so
            // r = -1 and the cooldown stands still.
            r = Fix64::One / (Fix64::One - y) - Fix64::One;
        }
        m_cdStep = BattleDefine::FrameLen * (Fix64::One + r);
        m_cdStepRate = rate;
        m_cdStepKnown = true;
    }
    CD = CD - m_cdStep;
}

void ActiveSkill::StartSkill(const std::vector<std::any>&, const std::vector<std::any>& skillArgs) {
    SkillArgs = skillArgs;
    if (HasCooldown()) {
        CD = ActiveSkillDefine->cd;
        if (SkillTriggerType == ::SkillTriggerType::CDMP && battle->Hero)
            battle->Hero->Prop->MovePoint(battle->Hero->Prop->MovePoint() - ActiveSkillDefine->needMp);
    }
    if (!ActiveSkillDefine->SFX.empty()) battle->Fx->PlaySound(ActiveSkillDefine->SFX, false);
    if (!IsNormalAttack()) {
        BattleStatData& stat = battle->BattleResult->StatData();
        if (unit->Kind() == UnitKind::Hero)
            stat.HeroUseSkillCount = base::WrapAdd(stat.HeroUseSkillCount, 1);
        else if (unit->Kind() == UnitKind::Tower)
            stat.AddTowerUseSkillCount(TowerType(*unit), 1);
    }
    OnSkillStart.Raise();
    NormalAttackCount = 0;
}

void ActiveSkill::StartAction() {
    OnActionStart.Raise();
    const int32_t b = BulletId != 0 ? BulletId : ActiveSkillDefine->BulletID;
    if (b != 0) {
        // The row's own bullet decides whether each target gets a bullet; a row without one (the
        // bullet came from BulletId) is decided by the fired bullet's row instead.
        const int32_t decides = ActiveSkillDefine->BulletID != 0 ? ActiveSkillDefine->BulletID : b;
        const table::BulletDefine* bulletRow = battle->Config().GetBulletByid(decides);
        const bool tracePath = bulletRow && bulletRow->BulletType == table::BulletType::TracePath;
        if (ActiveSkillDefine->NeedTarget && !tracePath) {
            for (size_t i = 0; i < Targets.size(); ++i)
                SkillBullet = HoldBullet(battle->BulletManager->CreateBullet(unit, Targets[i], this, b));
        } else {
            battle->BulletManager->CreateBullet(unit, nullptr, this, b);
        }
    }
    if (!ActiveSkillDefine->Effect.empty()) {
        const std::string effect = battle->HeroFeature->ReplaceEffect(ActiveSkillDefine->Effect);
        battle->Fx->SpawnEffect("MinorEffect", effect, FixVector3(FirePos.x, kEffectHeight, FirePos.y));
    }
}

void ActiveSkill::Destroy() {
    for (size_t i = 0; i < activeSkillActions.size(); ++i) activeSkillActions[i]->Destroy();
}

void ActiveSkill::LevelUp(int32_t level) {
    Level = level;
    for (size_t i = 0; i < activeSkillActions.size(); ++i) activeSkillActions[i]->SetLevel(level);
}

ActiveSkillAction* ActiveSkill::AddSkillAction(int32_t actionID, int32_t level) {
    if (ActiveSkillAction* listed = GetAction(actionID)) {
        listed->IsDead = false;
        return listed;
    }
    const table::ActiveSkillActionDefine* row = battle->Config().GetActiveSkillActionByid(actionID);
    if (!row) {
        // An action without a row cannot run: it is left out, the same on every peer.
        BattleLog::LogError("active skill action without a row not added: " + std::to_string(actionID));
        return nullptr;
    }
    std::unique_ptr<ActiveSkillAction> action = NewActiveSkillAction(row->SkillAction);
    ActiveSkillAction* made = action.get();
    // Made ready before it joins the list: the handlers of its init event (hero features) see the
    // skill's actions without it.
    try {
        made->Init(*battle, unit, this, row, level);
    } catch (...) {
        // Its subscriptions stay (they are never taken back), so it lives as long as the skill,
        // unlisted, while the error ends the frame.
        m_unlistedActions.push_back(std::move(action));
        throw;
    }
    activeSkillActions.push_back(std::move(action));
    return made;
}

void ActiveSkill::RemoveSkillAction(int32_t actionID) {
    if (ActiveSkillAction* action = GetAction(actionID)) action->IsDead = true;
}

ActiveSkillAction* ActiveSkill::GetAction(int32_t actionID) const {
    for (const auto& action : activeSkillActions)
        if (action->ActionDefine->id == actionID) return action.get();
    return nullptr;
}

// Of a skill's fields most stay while its row, level, bullet, trigger type and number of actions
// stay: the runs of them between those that change (the lock, the cooldown, the random rate, the
// fire position, the targets' number, the rate, the count and the actions' own fields) are the
// same for every skill with those, so the hash takes each in one step. The fields are the base's
// (ActiveSkillBase::WriteState) and this class's, in their order.
struct ActiveSkillHashRuns {
    std::array<int64_t, 5> key;  // the row's id, the level, the bullet, the trigger type, the actions' number
    StateFixedRun head[2];       // id, level and lock, by the lock
    StateFixedRun middle;        // the bullet, the trigger type and the fire position's kind
    StateFixedRun tail;          // the actions' list up to the first action's fields (or its end)

    static std::array<int64_t, 5> KeyOf(const ActiveSkill& skill) {
        return {skill.ActiveSkillDefine ? skill.ActiveSkillDefine->id : 0, skill.Level, skill.BulletId,
                static_cast<int32_t>(skill.SkillTriggerType), static_cast<int64_t>(skill.activeSkillActions.size())};
    }
    // Whether the runs are the skill's: compared number by number in line, where the arrays'
    // comparison would call memcmp at every hash.
    bool Fits(const ActiveSkill& skill) const {
        const std::array<int64_t, 5> now = KeyOf(skill);
        return ((key[0] ^ now[0]) | (key[1] ^ now[1]) | (key[2] ^ now[2]) | (key[3] ^ now[3]) | (key[4] ^ now[4])) == 0;
    }
};

const ActiveSkillHashRuns* ActiveSkill::MakeHashRuns() const {
    // Every unit with the skill at that level shares its runs.
    return PartStateRuns(
        m_hashed, m_hashRuns, [&] { return ActiveSkillHashRuns::KeyOf(*this); },
        [&](const std::array<int64_t, 5>& key) {
            auto runs = std::make_shared<ActiveSkillHashRuns>();
            runs->key = key;
            for (int locked = 0; locked < 2; ++locked)
                runs->head[locked] = StateFixedRun::Of([&](auto& f) {
                    f.Int("id", key[0]);
                    f.Int("Level", key[1]);
                    f.Bool("Islocked", locked != 0);
                });
            runs->middle = StateFixedRun::Of([&](auto& f) {
                f.Int("BulletId", key[2]);
                f.Int("SkillTriggerType", key[3]);
                f.Begin("FirePos"_kind);
            });
            runs->tail = StateFixedRun::Of([&](auto& f) {
                f.BeginList("Actions"_kind, static_cast<size_t>(key[4]));
                if (key[4] == 0)
                    f.End();
                else
                    f.BeginElement("Action"_kind, 0);
            });
            return runs;
        });
}

template <class W>
void ActiveSkill::WriteState(W& w) const {
    if constexpr (std::is_same_v<W, StateChain<StateHashForm>>) {
        const ActiveSkillHashRuns* made = m_hashRuns && m_hashRuns->Fits(*this) ? m_hashRuns.get() : MakeHashRuns();
        if (made) [[likely]] {
            const ActiveSkillHashRuns& runs = *made;
            w.value = runs.head[Islocked ? 1 : 0](w.value);
            w.Fix("CD", CD);
            w.Int("SkillRandomRate", SkillRandomRate);
            w.value = runs.middle(w.value);
            w.Fix("x", FirePos.x);
            w.Fix("y", FirePos.y);
            w.End();
            w.Int("Targets", static_cast<int64_t>(Targets.size()));
            w.Fix("SkillCDRate", SkillCDRate);
            w.Int("NormalAttackCount", NormalAttackCount);
            w.value = runs.tail(w.value);
            if (!activeSkillActions.empty())
                w.value = SkillActionListRuns::Get().Walk(
                    w.value, activeSkillActions,
                    [](const auto& action, uint64_t c) { return action.HashSyncState(c); });
            return;
        }
    }
    {
        WriteBaseState<ActiveSkillBase>(w, *this);
        w.Fields([&](auto& f) __attribute__((always_inline)) {
            f.Fix("SkillCDRate", SkillCDRate);
            f.Int("NormalAttackCount", NormalAttackCount);
            f.BeginList("Actions"_kind, activeSkillActions.size());
        });
        for (size_t i = 0; i < activeSkillActions.size(); ++i) {
            w.BeginElement("Action"_kind, i);
            w.Write(*activeSkillActions[i]);
            w.End();
        }
        w.End();
    }
}
STATE_WRITERS_OF(ActiveSkill);

// ---- NormalAttack --------------------------------------------------------------------------------

NormalAttack::NormalAttack() : ActiveSkillBase(false), ActiveSkill(false) {}

void NormalAttack::StartAction() {
    // The crit is drawn before the base action fires its bullets.
    isCrit = battle->Random->IsHit(static_cast<int32_t>(unit->Prop->CritRate));
    ActiveSkill::StartAction();
    OnNormalAttackStart.Raise();
    BattleStatData& stat = battle->BattleResult->StatData();
    if (unit->Kind() == UnitKind::Hero)
        stat.HeroAttackCount = base::WrapAdd(stat.HeroAttackCount, 1);
    else if (unit->Kind() == UnitKind::Tower)
        stat.AddTowerAttackCount(TowerType(*unit), 1);
}

template <class W>
void NormalAttack::WriteState(W& w) const {
    WriteBaseState<ActiveSkill>(w, *this);
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.Fix("Damage", Damage);
        f.Bool("isCrit", isCrit);
    });
}
STATE_WRITERS_OF(NormalAttack);
