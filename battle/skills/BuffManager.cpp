#include "battle/skills/BuffManager.h"

#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/BlockPool.h"
#include "battle/sim/core/ScratchList.h"
#include "battle/sim/core/StateFixedRun.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Unit.h"
#include "battle/skills/Actions.h"
#include "config/Config.h"

namespace {

// A request without a duration lasts an hour.
constexpr int32_t kDefaultDuration = 3600;

bool Holds(const std::vector<int32_t>& tags, int32_t tag) {
    for (int32_t t : tags)
        if (t == tag) return true;
    return false;
}

bool HoldsAny(const std::vector<int32_t>& tags, const std::vector<int32_t>& wanted) {
    for (int32_t t : wanted)
        if (Holds(tags, t)) return true;
    return false;
}

}  // namespace

void BuffManager::Init(UnitBattle& units, Unit* owner) {
    battle = units.Owner();
    if (!battle) throw std::logic_error("buffs live inside a battle");
    unit = owner;
}

// ---- adding ------------------------------------------------------------------------------------------

Buff* BuffManager::AddBuff(Unit* source, int32_t buffID, Fix64 duration, int32_t level, Fix64 rate) {
    if (duration <= Fix64::Zero) duration = Fix64(kDefaultDuration);
    const table::BuffDefine* row = battle->Config().GetBuffByid(buffID);
    // The lookup logged the missing row; there is nothing to build.
    if (!row) return nullptr;
    const Fix64 t = row->IsGood ? unit->Prop->BuffTimeRate() : unit->Prop->DebuffTimeRate();
    duration = duration * (Fix64::One + t / Fix64(100));
    if (IsImmuneBuff(*row)) {
        battle->BattleLog->LogFileUnit(unit->Prop->ID, "immuneBuff: {0}", buffID);
        return nullptr;
    }
    switch (row->ReplaceRule) {
        case table::ReplaceRule::Replace: return ReplaceBuff(source, *row, duration, level, rate);
        case table::ReplaceRule::Overlay: return OverlayBuff(source, *row, duration, level, rate);
        case table::ReplaceRule::ResetTime: return ResetTimeBuff(source, *row, duration, level, rate);
    }
    return nullptr;
}

bool BuffManager::IsImmuneBuff(const table::BuffDefine& row) const {
    if (row.BuffTag.empty()) return false;
    for (const auto& buff : buffs) {
        const std::vector<int32_t>& immune = buff->buffDefine->ImmuneTag;
        if (!immune.empty() && HoldsAny(immune, row.BuffTag)) return true;
    }
    return false;
}

Buff* BuffManager::FindSame(const table::BuffDefine& row) const {
    for (const auto& buff : buffs)
        if (!buff->IsDead && buff->buffDefine->ReplaceRule == row.ReplaceRule && buff->buffDefine->Type == row.Type)
            return buff.get();
    return nullptr;
}

Buff* BuffManager::ReplaceBuff(Unit* source, const table::BuffDefine& row, Fix64 duration, int32_t level, Fix64 rate) {
    if (Buff* old = FindSame(row)) {
        if (row.ReplacePriority < old->buffDefine->ReplacePriority) return nullptr;
        // Its end stays on the wheel and finds it dead.
        old->Destroy();
    }
    return AddNewBuff(source, row, duration, level, rate);
}

Buff* BuffManager::OverlayBuff(Unit* source, const table::BuffDefine& row, Fix64 duration, int32_t level, Fix64 rate) {
    // The request's own numbers are not used on an existing buff.
    if (Buff* old = FindSame(row)) {
        old->AddOverlay();
        return old;
    }
    return AddNewBuff(source, row, duration, level, rate);
}

Buff* BuffManager::ResetTimeBuff(Unit* source, const table::BuffDefine& row, Fix64 duration, int32_t level,
                                 Fix64 rate) {
    if (Buff* old = FindSame(row)) {
        old->ResetTime();
        return old;
    }
    return AddNewBuff(source, row, duration, level, rate);
}

Buff* BuffManager::AddNewBuff(Unit* source, const table::BuffDefine& row, Fix64 duration, int32_t level, Fix64 rate) {
    auto buff = std::allocate_shared<Buff>(BlockAllocator<Buff>());
    buff->manager = this;
    buff->Init(*battle, source, unit, &row, duration, level, rate);
    // A unit that takes one buff mostly takes a few: room for them at once, not one by one.
    if (buffs.capacity() == 0) buffs.reserve(4);
    buffs.push_back(buff);
    if (buff->StepsEachFrame()) ++m_stepping;
    m_changed = true;
    // After the actions' creation steps.
    unit->Tags.AddTags(row.BuffTag);
    RefreshEffect();
    return buff.get();
}

// ---- removing ----------------------------------------------------------------------------------------

void BuffManager::RemoveBuff(const std::vector<int32_t>& tags, int32_t count) {
    int32_t removed = 0;
    for (size_t i = buffs.size(); i-- > 0;) {
        const std::shared_ptr<Buff> buff = buffs[i];
        if (!HoldsAny(buff->buffDefine->BuffTag, tags)) continue;
        buff->Destroy();
        if (++removed == count) return;
    }
}

// Buffs that ended in this step are still listed and lose layers too: their actions' layer hooks
// change the unit's numbers once more (deliberate: battle results depend on it).
void BuffManager::ReduceBuffLayer(int32_t tag, int32_t layerCount) {
    for (size_t i = buffs.size(); i-- > 0;) {
        const std::shared_ptr<Buff> buff = buffs[i];
        if (Holds(buff->buffDefine->BuffTag, tag)) buff->ReduceOverlay(layerCount);
    }
}

void BuffManager::RemoveAllBuff() {
    for (size_t i = buffs.size(); i-- > 0;) {
        const std::shared_ptr<Buff> buff = buffs[i];
        buff->Destroy();
    }
}

void BuffManager::RemoveBuffByID(int32_t buffID) {
    for (size_t i = buffs.size(); i-- > 0;) {
        const std::shared_ptr<Buff> buff = buffs[i];
        if (buff->buffDefine->id == buffID) buff->Destroy();
    }
}

void BuffManager::Step() {
    // Plain pointers: only this step drops buffs from the list, so each stays alive while its
    // Update runs; an update of this manager nested in it keeps what it drops until this one
    // ends.
    struct Depth {
        BuffManager& m;
        explicit Depth(BuffManager& manager) : m(manager) { ++m.m_updating; }
        ~Depth() {
            if (--m.m_updating == 0) m.m_dropped.clear();
        }
    } depth(*this);
    // A buff none of whose actions step would only walk them.
    if (m_stepping != 0)
        for (size_t i = 0; i < buffs.size(); ++i)
            if (buffs[i]->StepsEachFrame()) buffs[i]->Update();
    if (!m_changed) return;
    // Stable: the others keep their order.
    bool dirty = false;
    for (const std::shared_ptr<Buff>& buff : buffs) dirty = dirty || buff->IsDead;
    if (dirty) {
        if (m_updating > 1) {
            for (std::shared_ptr<Buff>& buff : buffs)
                if (buff->IsDead) m_dropped.push_back(buff);
        }
        std::erase_if(buffs, [](const std::shared_ptr<Buff>& buff) { return buff->IsDead; });
    }
    for (size_t i = 0; i < buffs.size() && !dirty; ++i) dirty = buffs[i]->overlayEffectDirty;
    if (dirty) RefreshEffect();
    // What the list holds now, whatever the refresh set off: a buff it passed over (its effect
    // shown by an earlier one) stays waiting, and so does one that ended meanwhile.
    m_changed = false;
    m_stepping = 0;
    for (const std::shared_ptr<Buff>& buff : buffs) {
        m_changed = m_changed || buff->IsDead || buff->overlayEffectDirty;
        if (buff->StepsEachFrame()) ++m_stepping;
    }
}

// ---- lookups and state -------------------------------------------------------------------------------

Buff* BuffManager::GetBuff(int32_t buffID) const {
    for (const auto& buff : buffs)
        if (buff->buffDefine->id == buffID) return buff.get();
    return nullptr;
}

Buff* BuffManager::GetBuffByTag(int32_t tag) const {
    for (size_t i = buffs.size(); i-- > 0;)
        if (Holds(buffs[i]->buffDefine->BuffTag, tag)) return buffs[i].get();
    return nullptr;
}

std::vector<BuffBase*> BuffManager::Buffs() const {
    std::vector<BuffBase*> list;
    list.reserve(buffs.size());
    for (const auto& buff : buffs) list.push_back(buff.get());
    return list;
}

namespace {

// The fields of a manager that is no sheep, around its buffs' own, are the same for every manager
// with as many buffs: the hash takes each run of them in one step. Made once, constant after.
struct BuffListRuns {
    static constexpr size_t Counts = 5;  // lists of one to four buffs (none is kEmptyManager)
    StateFixedRun open[Counts];          // up to the first buff's fields, by the count
    StateFixedRun between;               // one buff's end and the next one's kind
    StateFixedRun close;                 // the last buff's end and the list's and manager's ends

    static const BuffListRuns& Get() {
        static const BuffListRuns runs;
        return runs;
    }

private:
    [[gnu::noinline]] BuffListRuns() {
        for (size_t n = 1; n < Counts; ++n)
            open[n] = StateFixedRun::Of([n](auto& f) {
                f.Begin("BuffManager"_kind);
                f.Bool("IsSheep", false);
                f.BeginList("Buffs"_kind, n);
                f.BeginElement("Buff"_kind, 0);
            });
        between = StateFixedRun::Of([](auto& f) {
            f.End();
            f.BeginElement("Buff"_kind, 1);
        });
        close = StateFixedRun::Of([](auto& f) {
            f.End();
            f.End();
            f.End();
        });
    }
};

template <class W>
void WriteManager(const BuffManager& m, W& w) {
    const auto& buffs = m.buffs;
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.Begin("BuffManager"_kind);
        f.Bool("IsSheep", m.IsSheep);
        f.BeginList("Buffs"_kind, buffs.size());
        if (buffs.empty()) {
            f.End();
            f.End();
        } else {
            f.BeginElement("Buff"_kind, 0);
        }
    });
    // What lies between two buffs (the one's end, the next one's begin, the ends) is one run of
    // fields.
    for (size_t i = 0; i < buffs.size(); ++i) {
        w.Write(*buffs[i]);
        w.Fields([&](auto& f) __attribute__((always_inline)) {
            f.End();
            if (i + 1 < buffs.size()) {
                f.BeginElement("Buff"_kind, i + 1);
            } else {
                f.End();
                f.End();
            }
        });
    }
}

// A sheep, or a manager with many buffs: walked field by field.
[[gnu::noinline]] uint64_t WalkManager(const BuffManager& m, uint64_t h) {
    StateChain<StateHashForm> chain(h);
    WriteManager(m, chain);
    return chain.value;
}

// A manager that is no sheep and has no buffs, whole.
constexpr StateKindHash kEmptyManager = FixedRunHash(9 + 11 + 9 + 9 + 5 + 9 + 1 + 1, [](uint64_t h) {
    using S = StateHashStep;
    h = S::Tagged(S::Group(h, "BuffManager"_kind), 0x03, 0);  // the group, IsSheep
    h = S::Tagged(S::Group(h, "Buffs"_kind), 0x03, 0);        // the list, its count
    return S::Byte(S::Byte(h, 0x02), 0x02);                   // the two ends
});

}  // namespace

// A manager with buffs (or a sheep): its buffs' own writers between the runs around them.
[[gnu::noinline]] uint64_t BuffManager::HashBuffs(uint64_t h) const {
    const size_t n = buffs.size();
    if (IsSheep || n == 0 || n >= BuffListRuns::Counts) [[unlikely]]
        return WalkManager(*this, h);
    const BuffListRuns& runs = BuffListRuns::Get();
    h = runs.open[n](h);
    for (size_t i = 0;;) {
        h = buffs[i]->HashSyncState(h);
        if (++i == n) break;
        h = runs.between(h);
    }
    return runs.close(h);
}

template <class W>
void BuffManager::WriteState(W& w) const {
    if constexpr (std::is_same_v<W, StateChain<StateHashForm>>) {
        // Most units carry no buffs: their manager takes one step, the call saving no registers.
        if (!IsSheep && buffs.empty()) [[likely]]
            w.value = AfterRun(kEmptyManager, w.value);
        else
            w.value = HashBuffs(w.value);
    } else {
        WriteManager(*this, w);
    }
}
STATE_WRITERS_OF(BuffManager);

// ---- shown effects -----------------------------------------------------------------------------------

void BuffManager::RefreshEffect() {
    const table::ModelDefine* model = unit->Prop ? unit->Prop->ModelDefine : nullptr;
    if (!model || model->Model.empty()) return;
    const table::Config& config = battle->Config();

    // The effects of the buffs, each effect once, in the buffs' order; an overlay buff's layers by
    // effect. Borrowed lists: the walk runs at every change of a unit's buffs.
    ScratchList<int32_t> ids;
    ScratchList<std::pair<int32_t, int32_t>> layers;
    for (const auto& buff : buffs) {
        const int32_t id = buff->buffDefine->effectID;
        if (id == 0 || Holds(*ids, id)) continue;
        buff->overlayEffectDirty = false;
        if (buff->buffDefine->ReplaceRule == table::ReplaceRule::Overlay)
            layers->emplace_back(id, buff->OverlayCount());
        ids->push_back(id);
    }
    ScratchList<const table::EffectDefine*> effects;
    for (int32_t id : *ids)
        // A missing effect row (the lookup logs it) shows nothing.
        if (const table::EffectDefine* row = config.GetEffectByid(id)) effects->push_back(row);

    // An effect gives way to an earlier one of its type with a strictly higher priority.
    for (size_t a = effects->size(); a-- > 1;)
        for (size_t b = 0; b < a; ++b)
            if ((*effects)[b]->Type == (*effects)[a]->Type && (*effects)[b]->Priority > (*effects)[a]->Priority) {
                effects->erase(effects->begin() + static_cast<std::ptrdiff_t>(a));
                break;
            }

    bool sheep = false;
    for (const table::EffectDefine* e : *effects) {
        sheep = sheep || e->Sheep;
        if (e->EffectName.size() != e->AttachPos.size()) BattleLog::LogError("effectName.count != attachPos.count");
    }
    Sheep(sheep);
    // What the view shows is made only for a unit that has one (the sheep shape may have given it
    // a new one).
    if (!unit->View) return;
    UnitEffects shown;
    for (const table::EffectDefine* e : *effects) {
        if (!e->EffectColor.empty()) shown.Color = e->EffectColor;
        shown.StopAnim = shown.StopAnim || e->StopAnim;
        shown.Gray = shown.Gray || e->Gray;
        shown.Hide = shown.Hide || e->Hide;
        shown.Mushroom = shown.Mushroom || e->Mushroom;
        for (size_t i = 0; i + 1 < e->ReplaceAnim.size(); i += 2)
            shown.ReplaceAnim[e->ReplaceAnim[i]] = e->ReplaceAnim[i + 1];
        if (!e->OverlayNode.empty())
            for (const auto& [id, count] : *layers)
                if (id == e->id) shown.OverlayNodes[e->OverlayNode] = count;
        if (e->EffectName.size() != e->AttachPos.size()) continue;
        for (size_t i = 0; i < e->EffectName.size(); ++i)
            shown.Effects.emplace_back(e->AttachPos[i], battle->HeroFeature->ReplaceEffect(e->EffectName[i]));
    }
    unit->View->AttachEffect(shown);
}

void BuffManager::Sheep(bool sheep) {
    if (unit->Kind() != UnitKind::Monster || unit->IsDead || IsSheep == sheep) return;
    auto* monster = static_cast<Monster*>(unit);
    Actions* hub = Actions::Of(*battle);
    if (!hub) return;
    UnitView* old = monster->View;
    const table::AnimState state = old ? old->State() : table::AnimState::none;
    hub->DespawnView(monster);
    if (sheep)
        hub->SpawnSheep(monster);
    else
        hub->SpawnMonsterView(monster, monster->Prop->Model);
    IsSheep = sheep;
    battle->BattleEvent->DispatchShapeChanged(monster, sheep);
    if (old && monster->Prop->PanelMoveSpd != Fix64::Zero && monster->View)
        monster->View->PlayState(state, static_cast<float>(monster->Prop->MoveSpd / monster->Prop->PanelMoveSpd));
}
