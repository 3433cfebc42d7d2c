#include "battle/sim/units/Unit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/BattleRandom.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/StateFixedRun.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/MonsterCellIndex.h"
#include "config/Config.h"

namespace {

int32_t RowID(const ActiveSkillBase* skill) { return skill->ActiveSkillDefine ? skill->ActiveSkillDefine->id : 0; }
int32_t RowID(const PassiveSkillBase* skill) { return skill->passiveSkillDefine ? skill->passiveSkillDefine->id : 0; }
int32_t Priority(const ActiveSkillBase* skill) {
    return skill->ActiveSkillDefine ? skill->ActiveSkillDefine->Priority : 0;
}

}  // namespace

// A new unit, or a unit's new property, may take the place of one the monster cell index knows
// (the same address): the index is made again before its next answer.
Unit::Unit(UnitBattle& owner) : battle(owner), Tags(this) {
    if (MonsterCellIndex* index = battle.MonsterIndex()) index->Stale();
    BuffManager = battle.Skills().NewBuffManager();
    if (BuffManager) BuffManager->Init(battle, this);
}

Unit::~Unit() = default;

void Unit::SetProp(std::unique_ptr<UnitProperty> prop) {
    m_prop = std::move(prop);
    Prop = m_prop.get();
    if (MonsterCellIndex* index = battle.MonsterIndex()) index->Stale();
}

void Unit::Update() {
    if (IsDead || IsPause) return;
    if (Fsm) Fsm->Update();
    // The count is read again before every step: a skill added meanwhile is stepped this frame.
    for (size_t i = 0; i < ActiveSkills.size(); ++i) ActiveSkills[i]->Update();
    if (BuffManager) BuffManager->Update();
}

void Unit::Dispose() { DestroyAllSkill(); }

void Unit::DestroyAllSkill() {
    for (size_t i = 0; i < PassiveSkills.size(); ++i) PassiveSkills[i]->Destroy();
    PassiveSkills.clear();
    for (size_t i = 0; i < ActiveSkills.size(); ++i) ActiveSkills[i]->Destroy();
    ActiveSkills.clear();
}

ActiveSkillBase* Unit::AddActiveSkill(int32_t skillID, int32_t level, bool locked) {
    const table::ActiveSkillDefine* row = battle.Config().GetActiveSkillByid(skillID);
    if (!row) {
        // The skill cannot be set up without its row: it is left out, the same on every peer.
        BattleLog::LogError("active skill without a row not added: " + std::to_string(skillID));
        return nullptr;
    }
    std::unique_ptr<ActiveSkillBase> made = battle.Skills().NewActiveSkill(locked);
    ActiveSkillBase* skill = made.get();
    m_activeSkills.push_back(std::move(made));
    skill->Init(battle, this, row, level);
    if (!locked) {
        ActiveSkills.push_back(skill);
        SortAcitveSkill();
    }
    return skill;
}

NormalAttackBase* Unit::AddNormalAttack(int32_t skillID, int32_t level) {
    const table::ActiveSkillDefine* row = battle.Config().GetActiveSkillByid(skillID);
    if (!row) {
        BattleLog::LogError("normal attack without a row not added: " + std::to_string(skillID));
        return nullptr;
    }
    std::unique_ptr<NormalAttackBase> made = battle.Skills().NewNormalAttack();
    NormalAttackBase* skill = made.get();
    m_activeSkills.push_back(std::move(made));
    skill->Init(battle, this, row, level);
    ActiveSkills.push_back(skill);
    NormalAttack = skill;
    SortAcitveSkill();
    return skill;
}

PassiveSkillBase* Unit::AddPassiveSkill(int32_t skillID, int32_t level) {
    const table::PassiveSkillDefine* row = battle.Config().GetPassiveSkillByid(skillID);
    if (!row) {
        BattleLog::LogError("passive skill without a row not added: " + std::to_string(skillID));
        return nullptr;
    }
    std::unique_ptr<PassiveSkillBase> made = battle.Skills().NewPassiveSkill();
    PassiveSkillBase* skill = made.get();
    m_passiveSkills.push_back(std::move(made));
    skill->Init(battle, this, row, level);
    if (!skill->Islocked) PassiveSkills.push_back(skill);
    return skill;
}

void Unit::RemovePassiveSkill(int32_t skillID) {
    for (size_t i = PassiveSkills.size(); i-- > 0;) {
        if (RowID(PassiveSkills[i]) != skillID) continue;
        PassiveSkills[i]->Destroy();
        PassiveSkills.erase(PassiveSkills.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void Unit::RemoveActiveSkill(int32_t skillID) {
    for (size_t i = ActiveSkills.size(); i-- > 0;) {
        if (RowID(ActiveSkills[i]) != skillID) continue;
        ActiveSkills.erase(ActiveSkills.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void Unit::SkillLevelUp(int32_t level) {
    // The normal attack is levelled twice (directly and as a list entry); levelling is idempotent.
    if (NormalAttack) NormalAttack->LevelUp(level);
    for (size_t i = 0; i < ActiveSkills.size(); ++i) ActiveSkills[i]->LevelUp(level);
    for (size_t i = 0; i < PassiveSkills.size(); ++i) PassiveSkills[i]->LevelUp(level);
}

void Unit::SortAcitveSkill() {
    BattleFunc::XSort<ActiveSkillBase*>(ActiveSkills,
                                        [](ActiveSkillBase* const& a, ActiveSkillBase* const& b) -> int32_t {
                                            const int32_t pa = Priority(a);
                                            const int32_t pb = Priority(b);
                                            return pb < pa ? -1 : (pb > pa ? 1 : 0);
                                        });
}

void Unit::ResetSkillCD() {
    for (ActiveSkillBase* skill : ActiveSkills)
        if (skill->SkillTriggerType == SkillTriggerType::CD || skill->SkillTriggerType == SkillTriggerType::CDRandom)
            skill->CD = Fix64::Zero;
}

void Unit::ResetSkillRandomRate() {
    for (size_t i = 0; i < ActiveSkills.size(); ++i) ActiveSkills[i]->SkillRandomRate = battle.Random().Next(100);
}

bool Unit::IsMatchTags(const table::TargetArgs& targetArgs, const Unit* source) const {
    // The table reader always makes the three lists (empty for an empty column).
    if (!Tags.HasTags(targetArgs.TagsList)) return false;
    if (Tags.HasExceptTags(targetArgs.ExceptTagsList, source)) return false;
    return Tags.IsTeam(targetArgs.TeamList);
}

ActiveSkillBase* Unit::GetActiveSkillByID(int32_t skillID) const {
    for (ActiveSkillBase* skill : ActiveSkills)
        if (RowID(skill) == skillID) return skill;
    BattleLog::Log("cant find skill:" + std::to_string(skillID) + " " + std::to_string(battle.BattleInfo().Mode));
    return nullptr;
}

PassiveSkillActionBase* Unit::GetPassiveSkillActionByID(int32_t passSkillActionID) const {
    for (PassiveSkillBase* skill : PassiveSkills)
        for (const auto& action : skill->PassiveSkillActions)
            if (action && action->ActionID == passSkillActionID) return action.get();
    BattleLog::Log("cant find passSkillActionID:" + std::to_string(passSkillActionID) + " " +
                   std::to_string(battle.BattleInfo().Mode));
    return nullptr;
}

// A walking unit mostly stays in its cell from one frame to the next: that test is inline in the
// step, the map's lookup kept out of it.
inline Fix64 Unit::GroundHeight(BattleGrid cell) {
    if (!m_groundKnown || !(cell == m_groundCell) || battle.GroundStamp() != m_groundStamp) ReadGroundHeight(cell);
    return m_groundHeight;
}

void Unit::ReadGroundHeight(BattleGrid cell) {
    m_groundHeight = battle.GetGridHeight(cell);
    m_groundCell = cell;
    m_groundStamp = battle.GroundStamp();
    m_groundKnown = true;
}

bool Unit::MoveToTarget(FixVector2 targetPos) {
    const Fix64 speed = MoveSpeed();
    const FixVector3 now = Prop->Pos();
    const FixVector2 current = BattleFunc::ToFixVector2(now);
    const FixVector2 offset = targetPos - current;
    const FixVector2 direction = offset.GetNormalized();
    const Fix64 sqrDistance = FixVector2::SqrMagnitude(offset);
    const FixVector2 step = (direction * speed) * BattleDefine::FrameLen;
    const Fix64 sqrStep = FixVector2::SqrMagnitude(step);
    if (sqrStep >= sqrDistance) {
        Prop->Pos(FixVector3(targetPos.x, now.y, targetPos.y));
        return true;
    }
    const FixVector2 next = current + step;
    const BattleGrid cell = BattleFunc::GetGridPos(next);
    Prop->Pos(FixVector3(next.x, Prop->Height + GroundHeight(cell), next.y));
    if (TurnsWhileMoving() && View) View->FaceToPos(targetPos, false, false);
    return false;
}

void Unit::WatchTarget() {
    if (Targets.empty() || Targets[0] == this) return;
    if (View) View->FaceToUnit(Targets[0]);
}

namespace {

// A tag's element up to its number's eight bytes: the element's kind and the number's tag byte.
constexpr StateKindHash kTagOpen = FixedRunHash(9 + 3 + 1, [](uint64_t h) {
    return StateHashStep::Byte(StateHashStep::Chars(StateHashStep::Byte(h, StateKindHash::GroupTag), "Tag"), 0x03);
});
// What follows the tag's number when its count is 1 (nearly every count): the count and the end.
constexpr StateKindHash kTagCountOneClose =
    FixedRunHash(9 + 1, [](uint64_t h) { return StateHashStep::Byte(StateHashStep::Tagged(h, 0x03, 1), 0x02); });

// The state hash over a unit's tags, as their elements' fields give it: a unit carries a few tags
// and the hash is taken every traced frame, so each element's fixed bytes take one step.
uint64_t HashTags(uint64_t h, const TagCounts& tags) {
    for (const auto& [tag, count] : tags) {
        h = AfterRun(kTagOpen, h);
        const auto v = static_cast<uint64_t>(static_cast<int64_t>(tag));
        h = v < 0x100 ? (h ^ v) * StateHashStep::Pow[8] : StateHashStep::Word(h, v);
        if (count == 1) {
            h = AfterRun(kTagCountOneClose, h);
        } else {
            h = StateHashStep::Byte(StateHashStep::Tagged(h, 0x03, static_cast<uint64_t>(static_cast<int64_t>(count))),
                                    0x02);
        }
    }
    return h;
}

// An empty list's kind, its count of 0 and its end: one run of fixed bytes.
template <StateKindText T>
constexpr StateKindHash kEmptyList = FixedRunHash(9 + T.View().size() + 9 + 1, [](uint64_t h) {
    return StateHashStep::Byte(StateHashStep::Tagged(StateHashStep::Group(h, kStateKind<T>), 0x03, 0), 0x02);
});

// A list of `count` elements, each written by `element(i)`; many of a unit's lists are empty, which
// the state hash takes in one step.
template <StateKindText T, class W, class Element>
[[gnu::always_inline]] inline void WriteList(W& f, size_t count, Element&& element) {
    if constexpr (std::is_same_v<W, StateChain<StateHashForm>>) {
        if (count == 0) {
            f.value = AfterRun(kEmptyList<T>, f.value);
            return;
        }
    }
    f.BeginList(kStateKind<T>, count);
    for (size_t i = 0; i < count; ++i) element(i);
    f.End();
}

// A list of one element up to the element's fields: the list's kind, its count of 1 and the
// element's kind; then the element's end and the list's.
template <StateKindText T, StateKindText E>
constexpr StateKindHash kOneElementOpen = FixedRunHash(9 + T.View().size() + 9 + 9 + E.View().size(), [](uint64_t h) {
    return StateHashStep::Group(StateHashStep::Tagged(StateHashStep::Group(h, kStateKind<T>), 0x03, 1), kStateKind<E>);
});
constexpr StateKindHash kTwoEnds =
    FixedRunHash(2, [](uint64_t h) { return StateHashStep::Byte(StateHashStep::Byte(h, 0x02), 0x02); });

// A list of parts, each an element of kind E written by its own writers; most units have none or
// one skill of a kind, which the state hash takes around the part in one step each side.
template <StateKindText T, StateKindText E, class W, class Parts>
[[gnu::always_inline]] inline void WriteParts(W& f, const Parts& parts) {
    const size_t count = parts.size();
    if constexpr (std::is_same_v<W, StateChain<StateHashForm>>) {
        if (count == 0) {
            f.value = AfterRun(kEmptyList<T>, f.value);
            return;
        }
        if (count == 1) {
            f.value = AfterRun(kOneElementOpen<T, E>, f.value);
            f.Write(*parts[0]);
            f.value = AfterRun(kTwoEnds, f.value);
            return;
        }
    }
    f.BeginList(kStateKind<T>, count);
    for (size_t i = 0; i < count; ++i) {
        f.BeginElement(kStateKind<E>, i);
        f.Write(*parts[i]);
        f.End();
    }
    f.End();
}

}  // namespace

void Unit::WriteUnitState(BattleStateWriter& w) const {
    WriteUnitFields(w);
    if (Prop) Prop->WriteSyncState(w);
}

void Unit::WriteUnitFields(BattleStateWriter& w) const {
    // One run of fields over the unit and its parts (its state machine, skills and buffs), each
    // part taking the chain from the run and giving it back through its own writers.
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.Int("ID", Prop ? Prop->ID : 0);
        f.Bool("IsDead", IsDead);
        f.Bool("IsPause", IsPause);
        f.Int("State", Fsm ? Fsm->CurrentState() : StateMachine::NoState);
        f.Bool("FsmPause", Fsm && Fsm->Pause);
        if (Fsm) f.Write(*Fsm);
        // A unit's tags seldom change, and units of a kind carry the same ones.
        const TagCounts& tags = Tags.Tags;
        const StateRawRun raw{reinterpret_cast<const unsigned char*>(tags.data()),
                              tags.size() * sizeof(TagCounts::value_type)};
        f.Fields(
            battle.HashMemos(), "Tags", m_tagsMemo, raw, [&](auto& g) __attribute__((always_inline)) {
                g.BeginList("Tags"_kind, tags.size());
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(g)>, StateChain<StateHashForm>>) {
                    g.value = HashTags(g.value, tags);
                } else {
                    size_t i = 0;
                    for (const auto& [tag, count] : tags) {
                        g.BeginElement("Tag"_kind, i++);
                        g.Int("tag", tag);
                        g.Int("count", count);
                        g.End();
                    }
                }
                g.End();
            });
        f.Int("NormalAttack", NormalAttack ? RowID(NormalAttack) : 0);
        WriteParts<"ActiveSkills", "ActiveSkill">(f, ActiveSkills);
        WriteParts<"PassiveSkills", "PassiveSkill">(f, PassiveSkills);
        WriteList<"Targets">(
            f, Targets.size(), [&](size_t t) __attribute__((always_inline)) {
                f.IntAt(t, Targets[t] && Targets[t]->Prop ? Targets[t]->Prop->ID : 0);
            });
        if (BuffManager) f.Write(*BuffManager);
    });
}

void Unit::WriteSyncState(BattleStateWriter& w) const { WriteUnitState(w); }
