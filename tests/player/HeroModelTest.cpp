// The hero model over hero tables built in code: the stage reached by level, the features up to it,
// the skills their features unlock and the skins owned.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "player/HeroModel.h"
#include "tests/config/ConfigFixture.h"

namespace {

// Hero 3 has three stage features (levels 1, 10, 20); the first unlocks skill 32, the second 33.
// Hero 4 has none. Hero 3's skins: 7001 (initial), 7002, 7003.
std::unique_ptr<table::Config> HeroTables() {
    return tabletest::Prepared([](table::ConfigTables& t) {
        table::HeroDefine& three = t.Hero.emplace_back();
        three.id = 3;
        three.ActiveSkill = {31, 32, 33};
        table::HeroDefine& four = t.Hero.emplace_back();
        four.id = 4;
        four.ActiveSkill = {41};
        struct Feature {
            int32_t id, stage, level;
            std::vector<int32_t> actions;
        };
        for (const Feature& f : {Feature{301, 1, 1, {901}}, Feature{302, 2, 10, {902}}, Feature{303, 3, 20, {}}}) {
            table::HeroFeatureDefine& row = t.HeroFeature.emplace_back();
            row.id = f.id;
            row.HeroId = 3;
            row.Stage = f.stage;
            row.TriggerLevel = f.level;
            row.ActionList = f.actions;
        }
        for (auto [id, skill] : {std::pair{901, 32}, {902, 33}}) {
            table::HeroFeatureActionDefine& row = t.HeroFeatureAction.emplace_back();
            row.id = id;
            row.HeroFeatureType = table::HeroFeatureType::UnlockSkill;
            row.ActionArgs1 = {Fix64(skill)};
        }
        for (auto [id, item, initial] : {std::tuple{1, 7001, true}, {2, 7002, false}, {3, 7003, false}}) {
            table::HeroSkinDefine& row = t.HeroSkin.emplace_back();
            row.id = id;
            row.HeroId = 3;
            row.ItemId = item;
            row.ItemPieceId = item + 100;
            row.InitialSkin = initial;
        }
    });
}

std::vector<int32_t> Features(const HeroModel& hero) {
    std::vector<int32_t> ids;
    for (const auto& [id, feature] : hero.m_features) ids.push_back(id);
    return ids;
}

TEST(HeroModel, StageFeaturesSkillsAndSkins) {
    auto config = HeroTables();
    ASSERT_NE(config, nullptr);

    HeroModel hero(*config, 3, 12, 40, 1, 0);
    EXPECT_EQ(hero.m_stage, 2);
    EXPECT_EQ(hero.m_skinId, 7001);  // skin 0: the initial skin
    EXPECT_EQ(Features(hero), (std::vector<int32_t>{301, 302}));
    EXPECT_EQ(hero.Skill_1_id, 31);
    EXPECT_EQ(hero.Skill_3_id, 33);
    hero.InitFeatures();
    EXPECT_EQ(Features(hero), (std::vector<int32_t>{301, 302}));
    hero.UpdateSkillInfo();
    EXPECT_EQ(hero.Skills_Id, (std::vector<int32_t>{31, 32, 33}));
    EXPECT_EQ(hero.Skills_Feature_ID, (std::vector<int32_t>{0, 301, 302}));
    EXPECT_EQ(hero.Skills_Unlock, (std::vector<bool>{true, true, true}));
    hero.UpdateSkin([](int32_t item) { return item == 7003; });
    hero.UpdateSkin([](int32_t item) { return item == 7003; });  // nothing is added twice
    EXPECT_EQ(hero.m_ownSkin, (std::vector<int32_t>{7001, 7003}));
    EXPECT_EQ(hero.m_heroAllSkin, (std::vector<int32_t>{7001, 7002, 7003}));

    // Below level 10 only the first feature: skill 33 waits for the second.
    HeroModel young(*config, 3, 5, 0, 1, 7002);
    EXPECT_EQ(young.m_stage, 1);
    EXPECT_EQ(young.m_skinId, 7002);
    young.InitFeatures();
    young.UpdateSkillInfo();
    EXPECT_EQ(Features(young), (std::vector<int32_t>{301}));
    EXPECT_EQ(young.Skills_Unlock, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(young.Skill_3_Feature_ID, 302);

    // Features from pairs replace those of the same id.
    young.InitFeatures({302, 2, 303});  // an odd last element is ignored
    EXPECT_EQ(Features(young), (std::vector<int32_t>{301, 302}));
    EXPECT_EQ(young.m_features.at(302).m_stage, 2);

    // A hero without stage features keeps its skills at 0 and stage 0.
    HeroModel plain(*config, 4, 30, 0, 1, 0);
    plain.InitFeatures();
    plain.UpdateSkillInfo();
    EXPECT_EQ(plain.m_stage, 0);
    EXPECT_EQ(plain.m_skinId, 0);
    EXPECT_EQ(plain.Skills_Id, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_TRUE(plain.m_features.empty());
}

}  // namespace
