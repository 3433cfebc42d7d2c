/*
 * Compares the units that skill actions bring in with the SummonUnit list of the row owning the
 * skill. CheckSummonDeclarations makes one pass per table, and each pass goes from row to skill
 * list to skill to action through CheckRows, CheckChain and CheckAction. An undeclared unit is
 * logged and the walk goes on, while a broken reference comes back as a failed Status that every
 * level hands up at once.
 */
#include "devtools/console/ConfigCheck.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Fix64.h"
#include "base/Format.h"
#include "base/Log.h"
#include "config/Config.h"

namespace console {

namespace {

// The whole part toward negative infinity, its low 32 bits as the id (2.5 gives 2, -1.5 gives -2).
int32_t UnitId(Fix64 value) { return static_cast<int32_t>(static_cast<int64_t>(value)); }

// The message is a view, so its text must outlive the pass; string literals do. In it {0} is the
// row's id and {1} the unit's.
struct Pass {
    table::SkillAction kind;
    std::string_view message;
};

// One action of a row's skill: a finding when it is of the pass's kind and its unit is not
// declared.
template <class Action, class Row>
base::Status CheckAction(const Action& action, const Row& row, const Pass& pass) {
    // The kind is tested first, so actions of other kinds may have an empty argument list.
    if (action.SkillAction != pass.kind) return {};
    if (action.ActionArgs1.empty())
        return base::Status::Fail(
            base::Format("CheckConfig: action {0} of row {1} has no first argument", action.id, row.id));
    const int32_t unit = UnitId(action.ActionArgs1[0]);
    // A row 12 that lists units 3 and 4 but has an action with first argument 5 logs "Monster 12
    // need Summon 5". Two actions with the same undeclared unit log it twice.
    if (std::find(row.SummonUnit.begin(), row.SummonUnit.end(), unit) == row.SummonUnit.end())
        base::LogError(base::Format(pass.message, row.id, unit));
    // A finding still returns success, which lets the remaining actions be checked.
    return {};
}

// One chain: the skills of a list, each skill's actions. The lookups log their own miss lines.
template <class Row, class SkillLookup, class ActionLookup>
base::Status CheckChain(const std::vector<int32_t>& skills, const Row& row, const Pass& pass, SkillLookup skillOf,
                        ActionLookup actionOf, std::string_view what) {
    for (int32_t skillId : skills) {
        const auto* skill = skillOf(skillId);
        if (!skill) return base::Status::Fail(base::Format("CheckConfig: no {0} skill {1}", what, skillId));
        for (int32_t actionId : skill->ActionList) {
            const auto* action = actionOf(actionId);
            if (!action)
                return base::Status::Fail(base::Format("CheckConfig: no {0} skill action {1}", what, actionId));
            if (base::Status s = CheckAction(*action, row, pass); !s) return s;
        }
    }
    return {};
}

template <class Row>
base::Status CheckRows(const table::Config& config, const std::vector<Row>& rows, const Pass& pass) {
    // Active and passive skills come from different lookups, so each pair is wrapped in lambdas
    // and CheckChain stays one template for both.
    const auto active = [&](int32_t id) { return config.GetActiveSkillByid(id); };
    const auto activeAction = [&](int32_t id) { return config.GetActiveSkillActionByid(id); };
    const auto passive = [&](int32_t id) { return config.GetPassiveSkillByid(id); };
    const auto passiveAction = [&](int32_t id) { return config.GetPassiveSkillActionByid(id); };
    for (const Row& row : rows) {
        if (base::Status s = CheckChain(row.ActiveSkill, row, pass, active, activeAction, "active"); !s) return s;
        if (base::Status s = CheckChain(row.PassiveSkill, row, pass, passive, passiveAction, "passive"); !s) return s;
    }
    return {};
}

}  // namespace

base::Status CheckSummonDeclarations(const table::Config& config) {
    using table::SkillAction;
    base::LogInfo(kCheckConfigBanner);
    if (base::Status s = CheckRows(config, config.Monster, {SkillAction::SpawnMonster, "Monster {0} need Summon {1}"});
        !s)
        return s;
    if (base::Status s = CheckRows(config, config.Tower, {SkillAction::BuildTower, "Tower {0} need Summon {1}"}); !s)
        return s;
    if (base::Status s = CheckRows(config, config.GodTower, {SkillAction::BuildTower, "GodTower {0} need Summon {1}"});
        !s)
        return s;
    if (base::Status s = CheckRows(config, config.Hero, {SkillAction::BuildTower, "Hero {0} need Summon {1}"}); !s)
        return s;
    base::LogInfo(kCheckConfigBanner);
    return {};
}

}  // namespace console
