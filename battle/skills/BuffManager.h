#pragma once
// A unit's buffs: the one way to add, stack, restart and remove them. A request (row id, duration,
// level, strength) becomes a new buff, a stronger replacement, one more layer or a restarted end by
// the row's replace rule; buffs the unit is immune to are refused; ended buffs leave the list at
// the manager's next Update, once per step of the unit. The manager also keeps the unit's shown
// buff effects (tint, attached effects, replaced animations, overlay counters, the sheep shape) in
// line with its buffs.
//
//   Buff* slow = unit->BuffManager->AddBuff(tower, 3001, Fix64(2), 1, Fix64());   // none: refused
//   unit->BuffManager->RemoveBuff({16}, 1000);                                    // by tag
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Fix64.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/skills/Buff.h"

class Battle;
namespace table {
struct BuffDefine;
}

class BuffManager final : public BuffManagerBase {
public:
    // The unit's battle must be a Battle.
    void Init(UnitBattle& battle, Unit* unit) override;

    // A duration of 0 or less lasts 3600 s; the duration is scaled by the unit's buff or debuff
    // time rate. None when the row is missing, the unit is immune or a replacement is refused.
    Buff* AddBuff(Unit* source, int32_t buffID, Fix64 duration, int32_t level, Fix64 rate) override;
    bool IsImmuneBuff(const table::BuffDefine& buffDefine) const;
    Buff* ReplaceBuff(Unit* source, const table::BuffDefine& buffDefine, Fix64 duration, int32_t level, Fix64 rate);
    Buff* OverlayBuff(Unit* source, const table::BuffDefine& buffDefine, Fix64 duration, int32_t level, Fix64 rate);
    Buff* ResetTimeBuff(Unit* source, const table::BuffDefine& buffDefine, Fix64 duration, int32_t level, Fix64 rate);
    Buff* AddNewBuff(Unit* source, const table::BuffDefine& buffDefine, Fix64 duration, int32_t level, Fix64 rate);

    // Last to first; ended buffs still listed match (and count) too. A count of 0 or less removes
    // every match.
    void RemoveBuff(const std::vector<int32_t>& tags, int32_t count) override;
    void ReduceBuffLayer(int32_t tag, int32_t layerCount) override;
    void RemoveAllBuff() override;
    void RemoveBuffByID(int32_t buffID) override;

    // Every buff's Update, then the ended ones leave the list; the shown effects follow when
    // anything left or changed its layers. Most units' managers have nothing to do in a frame:
    // that test is all they pay, without the walk's setup.
    void Update() override {
        if (buffs.empty() || (m_stepping == 0 && !m_changed)) return;
        Step();
    }
    // A listed buff ended or its layers' shown effect changed: the next Update looks at them all.
    void BuffChanged() { m_changed = true; }
    void RefreshEffect();
    // Shows a monster as a sheep or as itself again.
    void Sheep(bool sheep);

    Buff* GetBuff(int32_t buffID) const override;
    Buff* GetBuffByTag(int32_t tag) const override;
    std::vector<BuffBase*> Buffs() const override;
    // IsSheep, then every listed buff.
    STATE_WRITERS(override);

    Battle* battle = nullptr;
    // In order of addition; an ended buff stays until the next Update.
    std::vector<std::shared_ptr<Buff>> buffs;
    bool IsSheep = false;

private:
    [[gnu::noinline]] void Step();
    uint64_t HashBuffs(uint64_t chain) const;
    // Nested updates of this manager, and what the inner ones dropped from the list while an
    // outer one may still be in a buff's Update.
    int32_t m_updating = 0;
    std::vector<std::shared_ptr<Buff>> m_dropped;
    // The listed buffs with a per-frame step (counted again whenever the list is looked at), and
    // whether a buff may have ended or be waiting for its shown effect since the last look: with
    // neither, an Update touches no buff.
    size_t m_stepping = 0;
    bool m_changed = false;
    // The first live buff of the same rule and type.
    Buff* FindSame(const table::BuffDefine& buffDefine) const;
};
