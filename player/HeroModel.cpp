/*
 * Derives a hero's stage, features, skills, skins and slot grants from the configuration tables
 * and the hero's level and star. The constructor settles the stage, the worn skin, the stage
 * features and the skill ids; the unlock flags and the skin lists are filled when UpdateSkillInfo
 * and UpdateSkin are called. UpdateSkillInfo reads m_features and m_stage, so both must be current
 * before it runs. The slot getters go back to the tables on each call and do not depend on those
 * cached fields.
 */
#include "player/HeroModel.h"

#include <algorithm>
#include <climits>

#include "battle/sim/setup/BattleInfo.h"
#include "config/PerLevel.h"
#include "player/ItemSystem.h"

namespace {

// Keeps the skin lists free of duplicates, so UpdateSkin can run again after each item change.
void AddOnce(std::vector<int32_t>& list, int32_t id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

}  // namespace

HeroModel::HeroModel(const table::Config& config, int32_t heroId, int32_t level, int32_t exp, int32_t star,
                     int32_t skin)
    : m_hero_id(heroId), m_level(level), m_exp(exp), m_star(star), m_config(&config) {
    m_stage = GetCurrentStage();
    m_skinId = skin;
    if (skin == 0) {
        // There is no break, so the last initial row wins. If no row matches, m_skinId stays 0.
        for (const auto& row : config.HeroSkin) {
            if (row.HeroId == heroId && row.InitialSkin) m_skinId = row.ItemId;
        }
    }
    UpdateFeatureOwn();
    // A hero without stage features keeps 0 for its three skill ids, even if its hero row lists
    // active skills.
    if (config._feature_hero_stage.count(heroId) != 0) {
        const table::HeroDefine* hero = config.GetHeroByid(heroId);
        if (hero != nullptr) {
            const std::vector<int32_t>& skills = hero->ActiveSkill;
            if (skills.size() > 0) Skill_1_id = skills[0];
            if (skills.size() > 1) Skill_2_id = skills[1];
            if (skills.size() > 2) Skill_3_id = skills[2];
        }
    }
}

int32_t HeroModel::GetCurrentStage() const {
    auto it = m_config->_feature_hero_stage.find(m_hero_id);
    if (it == m_config->_feature_hero_stage.end()) return 0;
    int32_t stage = 0;
    // Rows are looked up by number from 1 upwards and a later match replaces an earlier one. With
    // trigger levels 1, 10 and 20, a hero at level 15 gets the Stage of row 2.
    for (int32_t k = 1; k <= static_cast<int32_t>(it->second.size()); ++k) {
        auto row = it->second.find(k);
        if (row != it->second.end() && row->second != nullptr && row->second->TriggerLevel <= m_level) {
            stage = row->second->Stage;
        }
    }
    return stage;
}

void HeroModel::UpdateFeatureOwn() {
    m_stage = GetCurrentStage();
    auto it = m_config->_feature_hero_stage.find(m_hero_id);
    if (it == m_config->_feature_hero_stage.end()) return;
    for (const auto& [k, row] : it->second) {
        // An entry already present is left as it is, so a stage stored by InitFeatures from pairs
        // survives this update.
        if (row != nullptr && row->Stage <= m_stage && !m_features.contains(row->id)) {
            m_features[row->id] = HeroFeatureModel(row->id, row->Stage);
        }
    }
}

void HeroModel::InitFeatures() {
    auto it = m_config->_feature_hero.find(m_hero_id);
    if (it == m_config->_feature_hero.end()) return;
    for (const table::HeroFeatureDefine* row : it->second) {
        // Uses m_stage as last computed; after a level change the stage has to be refreshed first.
        if (row != nullptr && row->Stage <= m_stage) m_features[row->id] = HeroFeatureModel(row->id, row->Stage);
    }
}

void HeroModel::InitFeatures(const std::vector<int32_t>& pairs) {
    // The bound i + 1 keeps the pair inside the list: {7, 1, 9, 2, 5} stores 7 at stage 1 and 9 at
    // stage 2 and drops the 5.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        m_features[pairs[i]] = HeroFeatureModel(pairs[i], pairs[i + 1]);
    }
}

void HeroModel::UpdateSkillInfo() {
    auto it = m_config->_feature_hero.find(m_hero_id);
    if (it != m_config->_feature_hero.end()) {
        for (const table::HeroFeatureDefine* row : it->second) {
            if (row == nullptr) continue;
            for (int32_t actionId : row->ActionList) {
                const table::HeroFeatureActionDefine* action = m_config->GetHeroFeatureActionByid(actionId);
                if (action == nullptr || action->HeroFeatureType != table::HeroFeatureType::UnlockSkill) continue;
                // The whole part of the first value, rounding down like the battle's reads.
                int64_t skill = table::GetArg(action->ActionArgs1, 1).RawValue() >> 12;
                auto feature = m_features.find(row->id);
                // Having the feature is not enough: its own stored stage must also lie within the
                // hero's current stage.
                bool unlocked = feature != m_features.end() && feature->second.m_stage <= m_stage;
                // A skill that no UnlockSkill action names matches nothing here and keeps its
                // earlier flag, which starts as true.
                if (skill == Skill_1_id) {
                    Skill_1_Feature_ID = row->id;
                    Skill_1_Unlock = unlocked;
                } else if (skill == Skill_2_id) {
                    Skill_2_Feature_ID = row->id;
                    Skill_2_Unlock = unlocked;
                } else if (skill == Skill_3_id) {
                    Skill_3_Feature_ID = row->id;
                    Skill_3_Unlock = unlocked;
                }
            }
        }
    }
    // The lists are copies. A later change to a single skill field shows in them only after the
    // next call.
    Skills_Id = {Skill_1_id, Skill_2_id, Skill_3_id};
    Skills_Unlock = {Skill_1_Unlock, Skill_2_Unlock, Skill_3_Unlock};
    Skills_Feature_ID = {Skill_1_Feature_ID, Skill_2_Feature_ID, Skill_3_Feature_ID};
}

void HeroModel::UpdateSkin(const std::function<bool(int32_t)>& holds) {
    for (const auto& row : m_config->HeroSkin) {
        if (row.HeroId != m_hero_id) continue;
        // An empty holds function is allowed; then only the initial skins count as owned.
        if (row.InitialSkin || (holds && holds(row.ItemId))) AddOnce(m_ownSkin, row.ItemId);
        AddOnce(m_heroAllSkin, row.ItemId);
    }
}

void HeroModel::UpdateSkin() {
    const ItemSystem* items = ItemSystem::Instance;
    // Without an item manager the lambda answers false for each skin, which leaves the initial
    // ones.
    UpdateSkin([items](int32_t itemId) { return items != nullptr && items->GetItemCount(itemId) >= 1; });
}

namespace {

// The whole part of the first argument, rounding down as the battle's reads do.
int32_t WholeFirst(const std::vector<Fix64>& args) {
    return args.empty() ? 0 : static_cast<int32_t>(args[0].RawValue() >> 12);
}

}  // namespace

namespace {

// The sum over rows 1 .. n of one hero's index (stage or star number -> row) that `reached` admits,
// of the first arguments of their actions of `type` (`action` looks an action id up).
template <class Index, class Reached, class Action>
int64_t SumSlots(const Index& index, int32_t heroId, table::HeroFeatureType type, Reached reached, Action action) {
    // Summed in 64 bits because the first arguments come from table data; SlotsOf cuts the total
    // back to 32 bits once both sums are added.
    int64_t slots = 0;
    auto rows = index.find(heroId);
    if (rows == index.end()) return 0;
    for (int32_t k = 1; k <= static_cast<int32_t>(rows->second.size()); ++k) {
        auto row = rows->second.find(k);
        if (row == rows->second.end() || row->second == nullptr || !reached(*row->second)) continue;
        for (int32_t actionId : row->second->ActionList) {
            // The lookup returns a feature action or a wake action depending on the caller, so the
            // pointer type is deduced. Both row types need HeroFeatureType and ActionArgs1.
            const auto* found = action(actionId);
            if (found != nullptr && found->HeroFeatureType == type) slots += WholeFirst(found->ActionArgs1);
        }
    }
    return slots;
}

}  // namespace

int32_t HeroModel::SlotsOf(table::HeroFeatureType type) const {
    const table::Config& config = *m_config;
    // Features are admitted by level and wakes by star, and the two sums add up: one slot from a
    // feature and one from a wake give 2.
    const int64_t slots = SumSlots(
                              config._feature_hero_stage, m_hero_id, type,
                              [this](const table::HeroFeatureDefine& row) { return row.TriggerLevel <= m_level; },
                              [&config](int32_t id) { return config.GetHeroFeatureActionByid(id); }) +
                          SumSlots(
                              config._herowake_star, m_hero_id, type,
                              [this](const table::HeroWakeDefine& row) { return row.Star <= m_star; },
                              [&config](int32_t id) { return config.GetHeroWakeActionByid(id); });
    return static_cast<int32_t>(std::clamp<int64_t>(slots, INT32_MIN, INT32_MAX));
}

int32_t HeroModel::GetAddSlotNumber() const { return SlotsOf(table::HeroFeatureType::AddTowerSlot); }

int32_t HeroModel::GetAddGodTowerSlotNumber() const { return SlotsOf(table::HeroFeatureType::AddGodTowerSlot); }

SprotoType::rep::Hero HeroModel::GetRepHero() const {
    SprotoType::rep::Hero hero;
    hero.id(m_hero_id);
    hero.level(m_level);
    hero.star(m_star);
    hero.skin(m_skinId);
    return hero;
}

std::string HeroModel::GetHeroQuilityName(int32_t skin) const {
    // A temporary battle hero does the calculation, so the name follows the battle's quality
    // rules. Passing a skin previews it without changing m_skinId.
    const BattleInfo::Hero hero(m_hero_id, m_level, m_star, skin == 0 ? m_skinId : skin, true, m_config);
    return hero.GetHeroQuality(*m_config);
}

void HeroModel::InvokeChanged() {
    if (!on_changed) return;
    on_changed();
    m_stage = GetCurrentStage();
}
