#include "battle/skills/Buff.h"

#include <array>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/Wrap32.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/StateFixedRun.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/skills/ActiveSkill.h"
#include "battle/skills/BuffAction.h"
#include "battle/skills/BuffManager.h"
#include "battle/skills/KnockbackBuff.h"
#include "config/Config.h"

namespace {

Monster* AsMonster(Unit* u) { return u->Kind() == UnitKind::Monster ? static_cast<Monster*>(u) : nullptr; }
Hero* AsHero(Unit* u) { return u->Kind() == UnitKind::Hero ? static_cast<Hero*>(u) : nullptr; }
bool IsTower(const Unit* u) { return u->Kind() == UnitKind::Tower; }

// The fade of a FadeOut buff's model, in seconds.
constexpr float kFadeOutSeconds = 2.5f;

// A plain action over one number of the unit, with its accessors held in place: a buff makes
// several of these, and hooks wrapping the accessors took a heap block each. Its synced state is
// the plain action's.
template <class T, class Get, class Set>
class NumberAction final : public BuffAction {
public:
    NumberAction(T value, Get getter, Set setter, bool stacking)
        : v(value), get(getter), set(setter), stacks(stacking) {}
    void Create() override { set(Plus(get(), v)); }
    void Destroy() override { set(Minus(get(), stacks ? Layers(v, buff->OverlayCount()) : v)); }
    void AddOverlay() override {
        if (stacks) set(Plus(get(), v));
    }
    void ReduceOverlay() override {
        if (stacks) set(Minus(get(), v));
    }

private:
    // Fix64 numbers add as numbers, whole counts wrap as the battle's 32-bit counts do.
    static Fix64 Plus(Fix64 a, Fix64 b) { return a + b; }
    static Fix64 Minus(Fix64 a, Fix64 b) { return a - b; }
    static Fix64 Layers(Fix64 a, int32_t n) { return Buff::Times(a, n); }
    static int32_t Plus(int32_t a, int32_t b) { return base::WrapAdd(a, b); }
    static int32_t Minus(int32_t a, int32_t b) { return base::WrapSub(a, b); }
    static int32_t Layers(int32_t a, int32_t n) { return base::WrapMul(a, n); }

    T v;
    Get get;
    Set set;
    bool stacks;
};

}  // namespace

Buff::Buff() = default;

Buff::~Buff() = default;

Fix64 Buff::Times(Fix64 value, int32_t n) { return Fix64::FromRaw(Fix64::Mul(value.RawValue(), n)); }

void Buff::Init(Battle& owner, Unit* source, Unit* carrier, const table::BuffDefine* row, Fix64 duration, int32_t level,
                Fix64 strength) {
    battle = &owner;
    Source = source;
    unit = carrier;
    buffDefine = row;
    Level = level;
    rate = strength;
    initDuration = duration;
    // The end is on the wheel before any action exists: its node comes first among this buff's.
    ScheduleDestroy(duration);
    overlayCount = 1;
    InitBuffAction();
}

void Buff::ScheduleDestroy(Fix64 seconds) {
    std::weak_ptr<Buff> self = weak_from_this();
    // A buff that left its manager's list is dead: the end then finds nothing to do.
    DestroyTimer = battle->BattleTimer->TimeOut(seconds, [self] {
        if (std::shared_ptr<Buff> buff = self.lock()) buff->Destroy();
    });
}

Fix64 Buff::AdditionValue(Fix64 x) const { return x * (Fix64::One + rate / Fix64(100)); }

void Buff::AddAndInitBuffAction(std::unique_ptr<BuffAction> action) {
    action->Init(*battle, unit, this);
    action->Create();
    if (action->StepsEachFrame()) ++m_steppedActions;
    // Many rows give two actions: room for both at the first.
    if (buffActions.capacity() == 0) buffActions.reserve(2);
    buffActions.push_back(std::move(action));
}

// ---- the actions of the rows, in the rows' order ---------------------------------------------------

void Buff::AddPlain(std::function<void()> create, std::function<void()> destroy, std::function<void()> addOverlay,
                    std::function<void()> reduceOverlay) {
    auto action = std::make_unique<BuffAction>();
    action->OnCreate = std::move(create);
    action->OnDestroy = std::move(destroy);
    action->OnAddOverlay = std::move(addOverlay);
    action->OnReduceOverlay = std::move(reduceOverlay);
    AddAndInitBuffAction(std::move(action));
}

void Buff::AddNone() { AddAndInitBuffAction(std::make_unique<BuffAction>()); }

template <class T, class Get, class Set>
void Buff::AddStacking(T v, Get get, Set set) {
    AddAndInitBuffAction(std::make_unique<NumberAction<T, Get, Set>>(v, get, set, true));
}

template <class Get, class Set>
void Buff::AddFlat(Fix64 v, Get get, Set set) {
    AddAndInitBuffAction(std::make_unique<NumberAction<Fix64, Get, Set>>(v, get, set, false));
}

void Buff::AddCounter(int32_t& counter) {
    int32_t* c = &counter;
    AddPlain([c] { *c = base::WrapAdd(*c, 1); }, [c] { *c = base::WrapSub(*c, 1); });
}

void Buff::AddStun() {
    Unit* u = unit;
    AddPlain(
        [u] {
            u->Prop->Stun = base::WrapAdd(u->Prop->Stun, 1);
            if (!u->Fsm) return;
            // At every application, also when the unit is stunned already.
            if (u->Kind() == UnitKind::Tower || u->Kind() == UnitKind::GodTower)
                u->Fsm->ChangeState(TowerState::Stun);
            else if (u->Kind() == UnitKind::Monster)
                u->Fsm->ChangeState(MonsterState::Stun);
        },
        [u] {
            u->Prop->Stun = base::WrapSub(u->Prop->Stun, 1);
            if (u->Prop->Stun < 1 && u->Fsm) u->Fsm->Fire(StunCompleteTrigger);
        });
}

void Buff::AddSkillRows() {
    const table::BuffArgs& a = buffDefine->BuffArgs;
    Unit* u = unit;
    const int32_t level = Level;
    if (a.PassiveSkill > Fix64::Zero) {
        const auto id = static_cast<int32_t>(a.PassiveSkill);
        AddPlain([u, id, level] { u->AddPassiveSkill(id, level); }, [u, id] { u->RemovePassiveSkill(id); });
    }
    if (a.ActiveSkill > Fix64::Zero && a.SkillActionId == Fix64::Zero) {
        const auto id = static_cast<int32_t>(a.ActiveSkill);
        AddPlain([u, id, level] { u->AddActiveSkill(id, level, false); }, [u, id] { u->RemoveActiveSkill(id); });
    }
    if (a.SkillActionId > Fix64::Zero) {
        // The skill is looked up once, when the buff is made.
        auto* skill = dynamic_cast<ActiveSkill*>(u->GetActiveSkillByID(static_cast<int32_t>(a.ActiveSkill)));
        const auto id = static_cast<int32_t>(a.SkillActionId);
        if (skill)
            AddPlain([skill, id, level] { skill->AddSkillAction(id, level); },
                     [skill, id] { skill->RemoveSkillAction(id); });
        else
            AddNone();
    }
}

// A parameter of another kind of unit (a monster's, a tower's or a hero's number) gets an action
// without hooks, so that it changes nothing and reads nothing.
void Buff::InitBuffAction() {
    const table::BuffArgs& a = buffDefine->BuffArgs;
    const int32_t lv = Level;
    UnitProperty* p = unit->Prop;
    Monster* monster = AsMonster(unit);
    MonsterProperty* mp = monster ? monster->Prop : nullptr;
    Hero* hero = AsHero(unit);
    HeroProperty* hp = hero ? hero->Prop : nullptr;
    const auto carried = [this](bool carries, const auto& build) {
        if (carries)
            build();
        else
            AddNone();
    };
    const auto add = [this](std::unique_ptr<BuffAction> action) { AddAndInitBuffAction(std::move(action)); };

    if (!a.PoisonDamageList.empty())
        carried(monster, [&] {
            auto poison = std::make_unique<PoisonBuff>();
            poison->InitArgs(AdditionValue(a.GetPoisonDamageByLevel(lv)), a.PoisonType);
            add(std::move(poison));
        });
    if (!a.HealTowerList.empty())
        carried(IsTower(unit), [&] {
            auto heal = std::make_unique<HealBuff>();
            heal->InitArgs(AdditionValue(a.GetHealTowerByLevel(lv)));
            add(std::move(heal));
        });
    // Without a source there is no attack to take: nothing is drawn either.
    if (!a.AttackPoisonDamageList.empty())
        carried(monster && Source, [&] {
            const Fix64 x = a.GetAttackPoisonDamageByLevel(lv) / Fix64(100);
            // Reading the source's attack is the battle's draw, after the actions above exist.
            const Fix64 attack = Source->Prop->Attack();
            auto poison = std::make_unique<PoisonBuff>();
            poison->InitArgs(attack * AdditionValue(x), a.PoisonType);
            add(std::move(poison));
        });
    if (!a.SpeedList.empty())
        carried(monster, [&] {
            auto speed = std::make_unique<SpeedBuff>();
            speed->InitArgs(AdditionValue(a.GetSpeedByLevel(lv)));
            add(std::move(speed));
        });
    if (a.Stun) AddStun();
    if (a.Goback) carried(mp, [&] { AddCounter(mp->goingBack); });
    if (a.Silence) AddCounter(p->Silence);
    if (a.NoMiss) AddCounter(p->NoMiss);
    // No action: the view fades at once.
    if (a.FadeOut && unit->View) unit->View->FadeOut(kFadeOutSeconds);

    if (!a.RangeList.empty())
        AddStacking(
            AdditionValue(a.GetRangeByLevel(lv)), [p] { return p->RangeBuff(); }, [p](Fix64 x) { p->RangeBuff(x); });
    if (!a.SkillTriggerProbList.empty())
        AddStacking(
            AdditionValue(a.GetSkillTriggerProbByLevel(lv)), [p] { return p->SkillTriggerProbBuff(); },
            [p](Fix64 x) { p->SkillTriggerProbBuff(x); });
    if (!a.CritRateList.empty())
        AddStacking(
            AdditionValue(a.GetCritRateByLevel(lv)), [p] { return p->CritRateBuff(); },
            [p](Fix64 x) { p->CritRateBuff(x); });
    if (!a.CritDamageRateList.empty())
        AddStacking(
            AdditionValue(a.GetCritDamageRateByLevel(lv)), [p] { return p->CritDamageRateBuff(); },
            [p](Fix64 x) { p->CritDamageRateBuff(x); });
    if (!a.AttackRateList.empty())
        AddStacking(
            AdditionValue(a.GetAttackRateByLevel(lv)), [p] { return p->attackRateBuff; },
            [p](Fix64 x) { p->attackRateBuff = x; });
    if (!a.AttackValueList.empty())
        AddStacking(
            AdditionValue(a.GetAttackValueByLevel(lv)), [p] { return p->attackValueBuff; },
            [p](Fix64 x) { p->attackValueBuff = x; });
    if (!a.SkillCDRateList.empty())
        AddStacking(
            AdditionValue(a.GetSkillCDRateByLevel(lv)), [p] { return p->skillCDRateBuff; },
            [p](Fix64 x) { p->skillCDRateBuff = x; });
    if (!a.NoramlAttackCDRateList.empty())
        AddStacking(
            AdditionValue(a.GetNormalAttackCDRateByLevel(lv)), [p] { return p->normalAttackCDRateBuff; },
            [p](Fix64 x) { p->normalAttackCDRateBuff = x; });
    if (!a.BuffTimeRateList.empty())
        AddStacking(
            AdditionValue(a.GetBuffTimeRateByLevel(lv)), [p] { return p->buffTimeRate; },
            [p](Fix64 x) { p->buffTimeRate = x; });
    if (!a.DebuffTimeRateList.empty())
        AddStacking(
            AdditionValue(a.GetDebuffTimeRateByLevel(lv)), [p] { return p->debuffTimeRate; },
            [p](Fix64 x) { p->debuffTimeRate = x; });
    if (!a.HealRateList.empty())
        carried(mp, [&] {
            AddStacking(
                AdditionValue(a.GetHealRateByLevel(lv)), [mp] { return mp->HealRateBuff; },
                [mp](Fix64 x) { mp->HealRateBuff = x; });
        });
    if (!a.PDEFRateList.empty())
        carried(mp, [&] {
            AddStacking(
                AdditionValue(a.GetPDEFRateByLevel(lv)), [mp] { return mp->PDEFRateBuff(); },
                [mp](Fix64 x) { mp->PDEFRateBuff(x); });
        });
    if (!a.MDEFRateList.empty())
        carried(mp, [&] {
            AddStacking(
                AdditionValue(a.GetMDEFRateByLevel(lv)), [mp] { return mp->MDEFRateBuff(); },
                [mp](Fix64 x) { mp->MDEFRateBuff(x); });
        });
    AddSkillRows();
    if (!a.MinAttackValueRateList.empty())
        AddStacking(
            static_cast<int32_t>(AdditionValue(a.GetMinAttackValueRateByLevel(lv))),
            [p] { return p->MinAttackRateBuff(); }, [p](int32_t x) { p->MinAttackRateBuff(x); });
    if (!a.MaxAttackPropRateList.empty())
        AddFlat(
            AdditionValue(a.GetMaxAttackPropRateByLevel(lv)), [p] { return p->MaxAttackPropRateBuff; },
            [p](Fix64 x) { p->MaxAttackPropRateBuff = x; });
    if (!a.ComboNormalAttackRateList.empty())
        AddFlat(
            AdditionValue(a.GetComboNormalAttackRateByLevel(lv)), [p] { return p->ComboNormalAttackRate; },
            [p](Fix64 x) { p->ComboNormalAttackRate = x; });
    if (!a.ComboSkillRateList.empty())
        AddFlat(
            AdditionValue(a.GetComboSkillRateByLevel(lv)), [p] { return p->ComboSkillRate; },
            [p](Fix64 x) { p->ComboSkillRate = x; });
    if (!a.MissRateList.empty())
        carried(mp, [&] {
            AddFlat(
                AdditionValue(a.GetMissRateByLevel(lv)), [mp] { return mp->MissRateBuff(); },
                [mp](Fix64 x) { mp->MissRateBuff(x); });
        });
    // Back to 0 at the end, also while another shield buff lives (deliberate: battle results
    // depend on it).
    if (!a.ShieldList.empty())
        carried(hp, [&] {
            const auto v = static_cast<int32_t>(AdditionValue(a.GetShieldByLevel(lv)));
            AddPlain([hp, v] { hp->Shield = v; }, [hp] { hp->Shield = 0; });
        });
    if (!a.MPRecoverList.empty())
        carried(hp, [&] {
            AddStacking(
                static_cast<int32_t>(AdditionValue(a.GetMPRecoverByLevel(lv))), [hp] { return hp->MPRecover; },
                [hp](int32_t x) { hp->MPRecover = x; });
        });
    if (!a.HPRateList.empty())
        carried(mp, [&] {
            AddStacking(
                AdditionValue(a.GetHPRateByLevel(lv)), [mp] { return mp->HPRateBuff(); },
                [mp](Fix64 x) { mp->HPRateBuff(x); });
        });
    if (a.ForbidAttack) AddCounter(p->ForbidAttack);
    // Read at the monster's next speed recomputation; back to 0 at the end, also while another such
    // buff lives (deliberate).
    if (!a.SpeedLimitRateList.empty())
        carried(mp, [&] {
            const Fix64 v = AdditionValue(a.GetSpeedLimitRateByLevel(lv));
            AddPlain([mp, v] { mp->SpeedLimitRate = v; }, [mp] { mp->SpeedLimitRate = Fix64::Zero; });
        });
    if (!a.KnockbackList.empty())
        carried(monster, [&] {
            auto knockback = std::make_unique<KnockbackBuff>();
            knockback->InitArgs(AdditionValue(a.GetKnockbackByLevel(lv)));
            add(std::move(knockback));
        });
    if (!a.ExtraDamageList.empty())
        carried(mp, [&] {
            AddFlat(
                AdditionValue(a.GetExtraDamageByLevel(lv)), [mp] { return mp->ExtraDamageRate; },
                [mp](Fix64 x) { mp->ExtraDamageRate = x; });
        });
    // As the shield: 0 at the end whatever else lives (deliberate).
    if (!a.ProtectionList.empty())
        carried(hp, [&] {
            const auto v = static_cast<int32_t>(AdditionValue(a.GetProtectionByLevel(lv)));
            AddPlain([hp, v] { hp->Protection = v; }, [hp] { hp->Protection = 0; });
        });
}

// ---- layers, time and the end ------------------------------------------------------------------------

bool Buff::OverlayEffectDirty() const {
    if (buffDefine->ReplaceRule != table::ReplaceRule::Overlay || buffDefine->effectID <= 0) return false;
    const table::EffectDefine* effect = battle->Config().GetEffectByid(buffDefine->effectID);
    return effect && !effect->OverlayNode.empty();
}

bool Buff::IsMaxOverlay() const { return overlayCount == buffDefine->MaxOverlayCount; }

void Buff::AddOverlay() {
    ResetTime();
    if (overlayCount == buffDefine->MaxOverlayCount) return;
    overlayCount = base::WrapAdd(overlayCount, 1);
    overlayEffectDirty = OverlayEffectDirty();
    if (overlayEffectDirty && manager) manager->BuffChanged();
    for (size_t i = 0; i < buffActions.size(); ++i) buffActions[i]->AddOverlay();
}

void Buff::ReduceOverlay(int32_t layerCount) {
    int32_t target = layerCount != 0 ? base::WrapSub(overlayCount, layerCount) : overlayCount / 2;
    target = BattleFunc::Clamp(target, 0, buffDefine->MaxOverlayCount);
    SetOverlay(target);
}

void Buff::SetOverlay(int32_t overlay) {
    if (overlay < 0 || overlay == overlayCount) return;
    if (overlay > buffDefine->MaxOverlayCount) overlay = buffDefine->MaxOverlayCount;
    if (overlay == 0) {
        BattleTimer::RemoveTimer(DestroyTimer);
        Destroy();
        return;
    }
    if (overlay > overlayCount) {
        const int64_t n = static_cast<int64_t>(overlay) - overlayCount;
        for (int64_t i = 0; i < n; ++i) AddOverlay();
    } else if (overlay < overlayCount) {
        const int64_t n = static_cast<int64_t>(overlayCount) - overlay;
        for (int64_t i = 0; i < n; ++i) ReduceOverlay();
    }
}

void Buff::ReduceOverlay() {
    overlayCount = base::WrapSub(overlayCount, 1);
    overlayEffectDirty = OverlayEffectDirty();
    if (overlayEffectDirty && manager) manager->BuffChanged();
    if (overlayCount > 0) {
        ResetTime();
        for (size_t i = 0; i < buffActions.size(); ++i) buffActions[i]->ReduceOverlay();
    } else {
        BattleTimer::RemoveTimer(DestroyTimer);
        Destroy();
    }
}

void Buff::ResetTime() {
    BattleTimer::RemoveTimer(DestroyTimer);
    ScheduleDestroy(initDuration);
}

void Buff::Destroy() {
    // Nothing is undone on a dead unit: its numbers and tags stay as they were.
    if (unit->IsDead || IsDead) return;
    IsDead = true;
    if (manager) manager->BuffChanged();
    unit->Tags.RemoveTags(buffDefine->BuffTag);
    for (size_t i = 0; i < buffActions.size(); ++i) buffActions[i]->Destroy();
}

void Buff::Update() {
    for (size_t i = 0; i < buffActions.size(); ++i) buffActions[i]->Update();
}

// Left out: the row (its id stands for it), the battle and the units (the source by its id).
// A buff's level, rate and duration are set once, and its actions made once, at its start: the
// runs of them (the level, rate and duration; the two flags and the actions' list up to the first
// action's fields, by the flags) are the same for every buff with those, so the hash takes each in
// one step.
struct BuffHashRuns {
    std::array<int64_t, 4> key;  // the level, the rate's and the duration's raw values, the actions
    StateFixedRun numbers;
    StateFixedRun flagsAndList[4];  // by IsDead * 2 + overlayEffectDirty
};

namespace {
template <class F>
[[gnu::always_inline]] inline void WriteBuffFlagsAndList(F& f, bool dead, bool dirty, size_t actions) {
    f.Bool("IsDead", dead);
    f.Bool("overlayEffectDirty", dirty);
    f.BeginList("Actions"_kind, actions);
    if (actions == 0)
        f.End();
    else
        f.BeginElement("Action"_kind, 0);
}
}  // namespace

const BuffHashRuns* Buff::MakeHashRuns() const {
    return PartStateRuns(
        m_hashed, m_hashRuns,
        [&] {
            return std::array<int64_t, 4>{Level, rate.RawValue(), initDuration.RawValue(),
                                          static_cast<int64_t>(buffActions.size())};
        },
        [&](const std::array<int64_t, 4>& key) {
            auto runs = std::make_shared<BuffHashRuns>();
            runs->key = key;
            runs->numbers = StateFixedRun::Of([&](auto& f) {
                f.Int("Level", key[0]);
                f.Fix("rate", Fix64::FromRaw(key[1]));
                f.Fix("initDuration", Fix64::FromRaw(key[2]));
            });
            for (int flags = 0; flags < 4; ++flags)
                runs->flagsAndList[flags] = StateFixedRun::Of([&](auto& f) {
                    WriteBuffFlagsAndList(f, (flags & 2) != 0, (flags & 1) != 0, static_cast<size_t>(key[3]));
                });
            return runs;
        });
}

template <class W>
void Buff::WriteState(W& w) const {
    const BuffHashRuns* runs = nullptr;
    if constexpr (std::is_same_v<W, StateChain<StateHashForm>>) {
        const bool fits = m_hashRuns && m_hashRuns->key[0] == Level && m_hashRuns->key[1] == rate.RawValue() &&
                          m_hashRuns->key[2] == initDuration.RawValue() &&
                          m_hashRuns->key[3] == static_cast<int64_t>(buffActions.size());
        runs = fits ? m_hashRuns.get() : MakeHashRuns();
    }
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.Int("id", buffDefine->id);
        f.Int("Source", Source && Source->Prop ? Source->Prop->ID : 0);
        f.Int("overlayCount", overlayCount);
        const int64_t expireTick = DestroyTimer ? static_cast<int64_t>(DestroyTimer->ExpireTick) : -1;
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(f)>, StateChain<StateHashForm>>) {
            if (runs) [[likely]] {
                f.value = runs->numbers(f.value);
                f.Int("ExpireTick", expireTick);
                f.value = runs->flagsAndList[(IsDead ? 2 : 0) + (overlayEffectDirty ? 1 : 0)](f.value);
                return;
            }
        }
        f.Int("Level", Level);
        f.Fix("rate", rate);
        f.Fix("initDuration", initDuration);
        f.Int("ExpireTick", expireTick);
        WriteBuffFlagsAndList(f, IsDead, overlayEffectDirty, buffActions.size());
    });
    // Only an action's own fields go through its virtual writer: what lies between two actions
    // (the one's end, the next one's begin, the list's end) is one run of fields.
    for (size_t i = 0; i < buffActions.size(); ++i) {
        w.Write(*buffActions[i]);
        w.Fields([&](auto& f) __attribute__((always_inline)) {
            f.End();
            if (i + 1 < buffActions.size())
                f.BeginElement("Action"_kind, i + 1);
            else
                f.End();
        });
    }
}
STATE_WRITERS_OF(Buff);
