#pragma once
// One hero of the player (owned, or shown but not owned): level, experience, star, the feature
// stage and features reached, its skins and its three active skills. Every derived value comes from
// the hero tables of the configuration it is built with.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "config/Config.h"
#include "protocol/battle/rep.h"

// One feature (talent) the hero has: its row id and the stage at which the hero gets it.
struct HeroFeatureModel {
    int32_t m_feature_id = 0;
    int32_t m_stage = 0;

    HeroFeatureModel() = default;
    explicit HeroFeatureModel(int32_t featureId) : m_feature_id(featureId) {}
    HeroFeatureModel(int32_t featureId, int32_t stage) : m_feature_id(featureId), m_stage(stage) {}
};

class HeroModel {
public:
    int32_t m_hero_id = 0;
    int32_t m_level = 0;
    int32_t m_exp = 0;
    int32_t m_star = 0;  // 0 for a hero not owned
    int32_t m_stage = 0;
    base::OrderedMap<int32_t, HeroFeatureModel> m_features;
    std::vector<int32_t> m_heroAllSkin;
    std::vector<int32_t> m_ownSkin;
    int32_t m_skinId = 0;
    std::function<void()> on_changed;

    int32_t Skill_1_id = 0, Skill_2_id = 0, Skill_3_id = 0;
    bool Skill_1_Unlock = true, Skill_2_Unlock = true, Skill_3_Unlock = true;
    int32_t Skill_1_Feature_ID = 0, Skill_2_Feature_ID = 0, Skill_3_Feature_ID = 0;
    std::vector<int32_t> Skills_Id;
    std::vector<bool> Skills_Unlock;
    std::vector<int32_t> Skills_Feature_ID;

    // Skin 0 means the hero's initial skin (the last skin row of the hero marked initial). The
    // configuration must outlive the model.
    HeroModel(const table::Config& config, int32_t heroId, int32_t level, int32_t exp, int32_t star, int32_t skin);

    // The stage reached at the current level: the Stage of the last stage row whose TriggerLevel the
    // level reaches; 0 for a hero without stage features.
    int32_t GetCurrentStage() const;
    // Recomputes the stage and adds the stage features newly reached.
    void UpdateFeatureOwn();
    // Every feature row of the hero up to the current stage, replacing entries of the same id.
    void InitFeatures();
    // From pairs (feature id, stage); an odd last element is ignored.
    void InitFeatures(const std::vector<int32_t>& pairs);
    // The unlock flag and feature id of each skill from the features that unlock it, then the three
    // lists in skill order.
    void UpdateSkillInfo();
    // Adds every skin of the hero to the full list and those that are initial or held (`holds`
    // tells whether the player holds at least one of an item) to the owned list; never removes.
    void UpdateSkin(const std::function<bool(int32_t itemId)>& holds);
    // The same with the item manager's counts (only the initial skins without one).
    void UpdateSkin();

    // Extra tower slots and god-tower slots of a team that this hero grants: the whole parts of the
    // first arguments of its AddTowerSlot / AddGodTowerSlot actions, of the features its level
    // reaches and the wakes its star reaches (read from the tables by level and star).
    int32_t GetAddSlotNumber() const;
    int32_t GetAddGodTowerSlotNumber() const;
    // {id, level, star, skin} for the battle start and ready requests.
    SprotoType::rep::Hero GetRepHero() const;
    // The text key of the hero's quality with a skin (0: the worn one): its base quality raised by
    // the features, wakes and skin actions that raise it.
    std::string GetHeroQuilityName(int32_t skin) const;
    // Every skill's level is the hero's.
    int32_t Skill_1_level() const { return m_level; }
    int32_t Skill_2_level() const { return m_level; }
    int32_t Skill_3_level() const { return m_level; }
    int32_t GetSkillLevel(int32_t index) const {
        (void)index;
        return m_level;
    }
    // Calls on_changed when set, then recomputes the stage; nothing without a listener.
    void InvokeChanged();

    // The rune and feature slots of heroes are not used: empty and never free.
    std::vector<int32_t> GetHeroSlotRune() const { return {}; }
    bool HasEmptySlot(int32_t index) const {
        (void)index;
        return false;
    }
    bool IsFeatureSlotEmpty(int32_t index) const {
        (void)index;
        return false;
    }
    void UpdateFeatureSlotInfo() {}
    void UpdateWakeSlotInfo() {}

private:
    int32_t SlotsOf(table::HeroFeatureType type) const;

    const table::Config* m_config = nullptr;
};
