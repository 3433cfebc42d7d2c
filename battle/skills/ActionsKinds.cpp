// The hub's kinds that work on buffs, tags, cooldowns and healing, and the kinds that run further
// actions of the same skill at once or later. None of them draws itself; what they call may (a
// passive action's chance, buff handling).
#include <string>
#include <utility>

#include "base/Format.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/sim/units/UnitStates.h"
#include "battle/skills/Actions.h"
#include "battle/skills/ActiveSkill.h"
#include "battle/skills/SkillAction.h"

namespace {

// Null for a null unit and for units of other classes, so callers test the result once. The cast
// relies on Kind() matching the real class.
Monster* AsMonster(Unit* u) { return u && u->Kind() == UnitKind::Monster ? static_cast<Monster*>(u) : nullptr; }

int32_t Int(Fix64 v) { return static_cast<int32_t>(v); }

// The cooldown types whose cooldown a reset ends.
bool ResetsCD(const ActiveSkillBase& skill) {
    return skill.SkillTriggerType == SkillTriggerType::CD || skill.SkillTriggerType == SkillTriggerType::CDRandom;
}

}  // namespace

// Logs and nothing more. The caller still chooses its own return value, and most kinds report true
// after a skip.
void Actions::Skip(table::SkillAction kind, std::string_view why) {
    BattleLog::LogError(base::Format("skill action {0} skipped: {1}", table::EnumName(kind), why));
}

// Reached from the default branch of DoSkillAction; kinds not listed here go on to DoWorldKind. Of
// the kinds handled here, DoActiveSkill alone can return false: a missing target, an unknown skill
// or a failed IsValid. The other cases return true even when they did nothing, so true does not
// prove that an effect took place.
bool Actions::DoStatusKind(Unit* unit, Unit* target, BaseSkillAction& action, table::SkillAction kind) {
    const std::array<Fix64, 4>& a = action.ActionArgs;
    // The kinds below that act on the target need one.
    const auto needTarget = [&] {
        if (target) return true;
        Skip(kind, "no target");
        return false;
    };
    switch (kind) {
        // ---- buffs ------------------------------------------------------------------------------
        case table::SkillAction::AddBuff:
            // The level is the action's own and the rate is zero. NewAddBuff differs in both: it
            // takes the level of one of the caster's skills and works out a rate.
            if (needTarget()) target->BuffManager->AddBuff(unit, Int(a[0]), a[1], action.Level, Fix64::Zero);
            return true;
        case table::SkillAction::NewAddBuff: {
            if (!needTarget()) return true;
            // The skill is looked up on the caster, not on the target, and serves only to supply
            // its level. Because A1 holds the skill id here, the buff id moves to A2 and the value
            // after it to A3.
            ActiveSkillBase* skill = unit->GetActiveSkillByID(Int(a[0]));
            if (!skill) {
                BattleLog::LogError("No activeSkill " + std::to_string(Int(a[0])));
                return true;
            }
            // A4 is a multiplier: 1.5 gives rate 50.
            const Fix64 rate = a[3] * Fix64(100) - Fix64(100);
            // An A4 of 1 gives rate 0, the same as AddBuff passes, while an A4 left at 0 gives
            // -100.
            target->BuffManager->AddBuff(unit, Int(a[1]), a[2], skill->Level, rate);
            return true;
        }
        case table::SkillAction::Infect: {
            if (!needTarget()) return true;
            const int32_t buffID = Int(a[0]);
            BattleLog::Log(std::to_string(battle.Frame()));
            // Infect hands on a buff the caster carries at this moment, so it has to be looked up
            // before anything is added to the target.
            const BuffBase* own = unit->BuffManager->GetBuff(buffID);
            if (!own) {
                Skip(kind, base::Format("the caster has no buff {0}", buffID));
                return true;
            }
            // The new rate builds on the caster's: an own rate of 20 with A3 of 5 arrives as 25.
            // The level comes from the action and not from the caster's buff.
            target->BuffManager->AddBuff(unit, buffID, a[1], action.Level, own->rate + a[2]);
            return true;
        }
        case table::SkillAction::RemoveBuff:
            // An A2 of 0 or less is replaced by 1000, so leaving the argument empty does not pass
            // a count of 0.
            if (needTarget()) target->BuffManager->RemoveBuff({Int(a[0])}, a[1] > Fix64::Zero ? Int(a[1]) : 1000);
            return true;
        case table::SkillAction::ReduceBuffLayer:
            if (needTarget()) target->BuffManager->ReduceBuffLayer(Int(a[0]), Int(a[1]));
            return true;

        // ---- tags -------------------------------------------------------------------------------
        case table::SkillAction::AddTag:
            if (needTarget()) target->Tags.AddTags({Int(a[0])});
            return true;
        case table::SkillAction::RemoveTag:
            if (needTarget()) target->Tags.RemoveTags({Int(a[0])});
            return true;

        // ---- cooldowns --------------------------------------------------------------------------
        case table::SkillAction::ResetSkillCD: {
            if (!needTarget()) return true;
            // A limit of 0 or less is never met: every running cooldown ends.
            const int32_t limit = Int(a[0]);
            int32_t count = 0;
            // List order decides which skills are reset when the limit is smaller than the number
            // of running cooldowns. With a limit of 2 and three skills cooling down, the first two
            // in ActiveSkills are set to 0 and the third keeps running.
            for (size_t i = 0; i < target->ActiveSkills.size(); ++i) {
                ActiveSkillBase* skill = target->ActiveSkills[i];
                // Skipped skills do not use up the limit, since count rises only after a cooldown
                // was really ended. CD can also be negative after ReduceActiveSkillCD, which is
                // why the test is not for equality with zero.
                if (skill->IsNormalAttack() || !ResetsCD(*skill) || skill->CD <= Fix64::Zero) continue;
                skill->CD = Fix64::Zero;
                if (++count == limit) break;
            }
            return true;
        }
        // Unlike ResetSkillCD this does not look at the trigger type or at IsNormalAttack:
        // whichever skill the id finds is set to 0.
        case table::SkillAction::ResetSkillCDById: {
            if (!needTarget()) return true;
            // The lookup logs its own line when the skill is missing.
            if (ActiveSkillBase* skill = target->GetActiveSkillByID(Int(a[0])))
                skill->CD = Fix64::Zero;
            else
                Skip(kind, base::Format("the target has no skill {0}", Int(a[0])));
            return true;
        }
        case table::SkillAction::ReduceActiveSkillCD: {
            if (!needTarget()) return true;
            ActiveSkillBase* skill = target->GetActiveSkillByID(Int(a[0]));
            if (!skill) {
                BattleLog::LogError("ReduceActiveSkillCD 目标没技能activeSkillId" + std::to_string(Int(a[0])));
                return true;
            }
            // No lower bound: the cooldown may go below 0.
            skill->CD = skill->CD - a[1];
            return true;
        }
        case table::SkillAction::TimeControl: {
            // Works only while the caster is in a SkillState that has an active skill. A missing
            // state machine, another state or no skill ends the kind quietly, without a log line.
            const auto* state = unit->Fsm ? dynamic_cast<SkillState*>(unit->Fsm->CurrentClassState()) : nullptr;
            if (!state || !state->ActiveSkill()) return true;
            const Fix64 cd = state->ActiveSkill()->CD;
            // The cooldown of the skill being cast is copied to the caster's other skills whatever
            // their trigger type; normal attacks keep theirs. The value was read before the loop,
            // and the skill it came from simply gets it back.
            for (size_t i = 0; i < unit->ActiveSkills.size(); ++i)
                if (!unit->ActiveSkills[i]->IsNormalAttack()) unit->ActiveSkills[i]->CD = cd;
            return true;
        }

        // ---- healing ----------------------------------------------------------------------------
        case table::SkillAction::Heal: {
            // Mode 1 takes A1 as a percentage of the maximum HP, so 25 asks for a quarter of it.
            // Mode 2 takes A1 as a flat amount. Another mode heals nothing and logs nothing.
            const int32_t mode = Int(a[1]);
            Monster* monster = AsMonster(target);
            if (mode == 1) {
                if (monster)
                    HealByRate(monster, a[0] / Fix64(100));
                else
                    Skip(kind, "mode 1 heals monsters only");
            } else if (mode == 2) {
                // Monsters go through HealByValue and its heal rates. A hero's life changes by the
                // whole number with no rate applied, and other classes are passed over silently.
                if (monster)
                    HealByValue(monster, a[0]);
                else if (target && target->Kind() == UnitKind::Hero)
                    static_cast<Hero*>(target)->ChangeLife(Int(a[0]), false);
            }
            return true;
        }
        case table::SkillAction::HealWithWave: {
            // This kind heals the caster; the target is not used.
            Monster* caster = AsMonster(unit);
            if (!caster) {
                Skip(kind, "the caster is no monster");
                return true;
            }
            const int32_t wave = battle.BattleInfo->BattleType == table::BattleType::ClimbingTower
                                     ? battle.SpawnManager->TotalWave()
                                     : battle.SpawnManager->CurWave();
            // With MaxHP 900, A1 of 50, wave 1 and MoveSpd 2 this is 450 / 9 * 2 = 100, before the
            // rates HealByValue applies. The divisor shrinks the heal as waves go on. It is odd
            // for every whole wave number, so it cannot be 0, even for the wave -1 that stands for
            // the time before the first wave.
            const Fix64 amount =
                caster->Prop->MaxHP * (a[0] / Fix64(100)) / Fix64(2 * wave + 7) * caster->Prop->MoveSpd;
            HealByValue(caster, amount);
            return true;
        }

        // ---- further actions --------------------------------------------------------------------
        case table::SkillAction::DoActiveSkill: {
            // The failures of this kind return false, unlike its neighbours, so the caller can
            // tell that the skill did not start.
            if (!needTarget()) return false;
            ActiveSkillBase* skill = target->GetActiveSkillByID(Int(a[0]));
            if (!skill) {
                Skip(kind, base::Format("the target has no skill {0}", Int(a[0])));
                return false;
            }
            if (!skill->IsValid(true)) return false;
            // A target without a state machine counts as done: true is returned although no skill
            // runs.
            if (!target->Fsm) return true;
            // The any holds exactly an ActiveSkillBase*. A state that unpacks it has to ask for
            // that same pointer type, since any_cast does not convert to a derived or base class.
            const StateArgs args{std::any(skill)};
            // Each class has its own state enum, so the state must be chosen by kind. A kind
            // without a case, such as a god tower, stays in its state and still returns true.
            switch (target->Kind()) {
                case UnitKind::Tower: target->Fsm->ChangeState(TowerState::Skill, args); break;
                case UnitKind::Monster: target->Fsm->ChangeState(MonsterState::Skill, args); break;
                case UnitKind::Hero: target->Fsm->ChangeState(HeroState::Skill, args); break;
                default: break;
            }
            return true;
        }
        case table::SkillAction::Delay: {
            // The callback is not cancelled when the skill or unit goes away: actions live as long
            // as the battle's units, and it checks only that the action exists.
            const int32_t id = Int(a[1]);
            if (ActiveSkillAction* active = action.Active()) {
                // Only the action and the id are carried over. The unit and target of this call
                // are not, so the later DoAction starts without them. The id is looked up when the
                // timer fires, and one that is not found then is dropped without a log line.
                battle.BattleTimer->TimeOut(a[0], [active, id] {
                    if (ActiveSkillAction* next = active->activeSkill->GetAction(id)) next->DoAction(true);
                });
            } else {
                // The lambda copies this pointer. Capturing the reference by value would copy the
                // action object instead, and the delayed call would run on the copy.
                BaseSkillAction* passive = &action;
                battle.BattleTimer->TimeOut(a[0], [passive, id] { passive->RunPassiveAction(id, nullptr); });
            }
            return true;
        }
        case table::SkillAction::DoAction: DoChainedActions(unit, target, action); return true;
        default: return DoWorldKind(unit, target, action, kind);
    }
}

// The four arguments are action ids, run in order within this call. An active action calls
// DoSkillAction directly with the same unit and target, while a passive one goes through
// RunPassiveAction with the target as its option. Since a chained action may itself be of this
// kind, the method can re-enter itself.
void Actions::DoChainedActions(Unit* unit, Unit* target, BaseSkillAction& action) {
    const std::array<Fix64, 4>& a = action.ActionArgs;
    ActiveSkillAction* active = action.Active();
    for (size_t i = 0; i < a.size(); ++i) {
        // An empty slot is skipped and does not end the list: arguments 12, 0, 15, 0 run action 12
        // and then action 15.
        if (a[i] <= Fix64::Zero) continue;
        const int32_t id = static_cast<int32_t>(a[i]);
        // Beyond the limits the nested call is skipped: only a chain that reaches itself gets
        // there, which would otherwise recurse until the stack runs out.
        if (m_chainDepth >= kMaxChainDepth || m_chainRuns >= kMaxChainRuns) {
            Skip(table::SkillAction::DoAction, base::Format("nesting limit reached, action {0} not run", id));
            continue;
        }
        // Depth counts the calls now open, runs counts the calls made since the outermost one
        // began. Both limits are needed: with up to four ids per level, a chain can fan out into a
        // huge number of calls while staying shallow.
        ++m_chainDepth;
        ++m_chainRuns;
        // A guard object undoes the depth on every way out of the loop body. It is destroyed at
        // the end of each pass, before the next id is looked at.
        struct Leave {
            Actions& hub;
            ~Leave() {
                // The run count is cleared only when the outermost call ends. Two ids on the
                // outermost level therefore each start with a fresh count, while ids nested below
                // one of them share its count.
                if (--hub.m_chainDepth == 0) hub.m_chainRuns = 0;
            }
        } leave{*this};
        if (active) {
            // At once: no chance and no search of its own; its result is not read.
            if (ActiveSkillAction* next = active->activeSkill->GetAction(id))
                DoSkillAction(unit, target, next);
            else
                Skip(table::SkillAction::DoAction, base::Format("the skill has no action {0}", id));
        } else {
            // Without a target the list is empty but still passed, which differs from the null
            // pointer Delay passes.
            std::vector<Unit*> options;
            if (target) options.push_back(target);
            // A false result is taken to mean that the id was not found, and is logged as such.
            if (!action.RunPassiveAction(id, &options))
                Skip(table::SkillAction::DoAction, base::Format("the skill has no action {0}", id));
        }
    }
}
