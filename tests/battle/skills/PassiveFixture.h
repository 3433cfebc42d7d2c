#pragma once
// Passive skill rows for the skill tests' small world, and a record of the hits the hub dealt.
//
//   SkillWorld w;
//   PassiveRows rows(w);
//   rows.Skill(800, {801}).cd = Fix64(5);
//   rows.Action(801, table::PassiveTriggerTime::OnHealTower, table::SkillAction::Damage);
//   w.Make();
//   HitLog hits(w.battle());          // every damage the hub offers, with its frame
#include <cstdint>
#include <string>
#include <vector>

#include "SkillsFixture.h"
#include "battle/skills/PassiveSkill.h"
#include "battle/skills/PassiveSkillKinds.h"

namespace skilltest {

// Whole logic frames of the side, one at a time, so every passive trigger of each is seen.
inline void Steps(SkillWorld& w, int32_t n) {
    for (int32_t i = 0; i < n; ++i) w.run->Step();
}

// A search of every monster of the side: no draw, every monster alive.
inline table::TargetArgs AllMonsters() {
    table::TargetArgs a;
    a.Target = table::TargetType::None;
    a.Center = table::TargetType::Caster;
    a.RangeType = table::TargetRangeType::FullRange;
    a.Rule = table::TargetRule::All;
    a.Team = "12";
    a.Count = 1000;
    return a;
}

class PassiveRows {
public:
    explicit PassiveRows(SkillWorld& world) : w(world) {
        table::TowerDefine& bare = w.towerLike(kBareTower);
        bare.NormalAttack = 0;
        bare.TowerType = 2;
    }

    table::PassiveSkillDefine& Skill(int32_t id, std::vector<int32_t> actions) {
        table::PassiveSkillDefine& row = FindOrAdd(w.config->PassiveSkill, id);
        row.ActionList = std::move(actions);
        return row;
    }
    // An action dealing `damage` Real damage (no defence draw) to every monster by default.
    table::PassiveSkillActionDefine& Action(int32_t id, table::PassiveTriggerTime trigger,
                                            table::SkillAction kind = table::SkillAction::Damage, int32_t damage = 7) {
        table::PassiveSkillActionDefine& row = FindOrAdd(w.config->PassiveSkillAction, id);
        row.PassiveTriggerTime = trigger;
        row.SkillAction = kind;
        row.TargetArgs = AllMonsters();
        row.ActionArgs1 = {Fix64(damage)};
        row.ActionArgs2 = {Fix64(static_cast<int32_t>(table::DamageType::Real))};
        return row;
    }
    table::PassiveSkillActionDefine& Action(int32_t id) { return FindOrAdd(w.config->PassiveSkillAction, id); }
    // A buff row that stacks (Overlay) up to maxOverlay layers and does nothing else.
    table::BuffDefine& StackingBuff(int32_t id, int32_t maxOverlay,
                                    table::ReplaceRule rule = table::ReplaceRule::Overlay) {
        table::BuffDefine& row = w.buff(id);
        row.ReplaceRule = rule;
        row.MaxOverlayCount = maxOverlay;
        row.Type = id;
        return row;
    }

    SkillWorld& w;
};

// Every damage offered by the hub: frame, target id and value.
struct HitLog {
    struct Hit {
        int32_t frame;
        int32_t target;
        Fix64 value;
        table::DamageType type;
    };
    explicit HitLog(Battle& b) : battle(b) {
        sub = b.BattleEvent->DamageEvent.Subscribe([this](Unit*, Unit* target, Fix64& value, table::DamageType type) {
            hits.push_back(Hit{battle.Frame(), target->Prop->ID, value, type});
        });
    }
    // The hits of one value (the passive test actions deal a value of their own).
    std::vector<int32_t> FramesOf(Fix64 value) const {
        std::vector<int32_t> frames;
        for (const Hit& h : hits)
            if (h.value == value) frames.push_back(h.frame);
        return frames;
    }
    size_t CountOf(Fix64 value) const { return FramesOf(value).size(); }

    Battle& battle;
    std::vector<Hit> hits;
    base::Subscription sub;
};

inline PassiveSkill* AddPassive(Unit* unit, int32_t id, int32_t level = 1) {
    return dynamic_cast<PassiveSkill*>(unit->AddPassiveSkill(id, level));
}

}  // namespace skilltest
