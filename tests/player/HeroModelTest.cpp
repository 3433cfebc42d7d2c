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

// Hero 5: its first stage at level 5; wakes at stars 2 and 4 add 1.0 and 2.0 tower slots, its
// stage-1 feature 1.5 god-tower slots; two initial skins; the stage-1 feature and the wake of star
// 2 each raise the quality by one.
std::unique_ptr<table::Config> SlotTables() {
    return tabletest::Prepared([](table::ConfigTables& t) {
        table::HeroDefine& hero = t.Hero.emplace_back();
        hero.id = 5;
        hero.BaseQuility = 2;
        table::HeroFeatureDefine& feature = t.HeroFeature.emplace_back();
        feature.id = 501;
        feature.HeroId = 5;
        feature.Stage = 1;
        feature.TriggerLevel = 5;
        feature.ActionList = {5011, 5012};
        for (auto [id, type, arg] : {std::tuple{5011, table::HeroFeatureType::AddGodTowerSlot, 1.5},
                                     {5012, table::HeroFeatureType::UpgradeHeroQuility, 1.0}}) {
            table::HeroFeatureActionDefine& action = t.HeroFeatureAction.emplace_back();
            action.id = id;
            action.HeroFeatureType = type;
            action.ActionArgs1 = {Fix64(arg)};
        }
        for (int32_t star = 1; star <= 4; ++star) {
            table::HeroWakeDefine& wake = t.HeroWake.emplace_back();
            wake.id = 550 + star;
            wake.HeroId = 5;
            wake.Star = star;
            if (star == 2) wake.ActionList = {5521, 5522};
            if (star == 4) wake.ActionList = {5541};
        }
        for (auto [id, type, arg] : {std::tuple{5521, table::HeroFeatureType::AddTowerSlot, 1.0},
                                     {5522, table::HeroFeatureType::UpgradeHeroQuility, 1.0},
                                     {5541, table::HeroFeatureType::AddTowerSlot, 2.0}}) {
            table::HeroWakeActionDefine& action = t.HeroWakeAction.emplace_back();
            action.id = id;
            action.HeroFeatureType = type;
            action.ActionArgs1 = {Fix64(arg)};
        }
        for (auto [id, item] : {std::pair{591, 9001}, {592, 9002}}) {
            table::HeroSkinDefine& skin = t.HeroSkin.emplace_back();
            skin.id = id;
            skin.HeroId = 5;
            skin.ItemId = item;
            skin.ItemPieceId = item + 100;
            skin.InitialSkin = true;
        }
    });
}

TEST(HeroModel, StageByLevelSlotsByLevelAndStarAndTheProtocolForm) {
    auto config = SlotTables();
    ASSERT_NE(config, nullptr);
    HeroModel hero(*config, 5, 1, 0, 1, 0);
    EXPECT_EQ(hero.m_stage, 0);
    EXPECT_TRUE(hero.m_features.empty());
    EXPECT_EQ(hero.m_skinId, 9002) << "the later of two initial skins";
    hero.m_level = 5;
    hero.UpdateFeatureOwn();
    EXPECT_EQ(hero.m_stage, 1);
    EXPECT_EQ(Features(hero), std::vector<int32_t>{501});
    EXPECT_EQ(hero.m_features.at(501).m_stage, 1);

    // Tower slots by star (the wakes reached), god-tower slots by level (1.5 counts 1).
    struct Case {
        int32_t star, slots;
    };
    for (const Case& c : {Case{1, 0}, {3, 1}, {4, 3}}) {
        hero.m_star = c.star;
        EXPECT_EQ(hero.GetAddSlotNumber(), c.slots) << "star " << c.star;
    }
    EXPECT_EQ(hero.GetAddGodTowerSlotNumber(), 1);
    hero.m_level = 4;
    EXPECT_EQ(hero.GetAddGodTowerSlotNumber(), 0);

    hero.m_level = 5;
    hero.m_star = 2;
    EXPECT_EQ(hero.GetHeroQuilityName(0), "quality4");
    const SprotoType::rep::Hero rep = hero.GetRepHero();
    EXPECT_EQ(rep.id(), 5);
    EXPECT_EQ(rep.level(), 5);
    EXPECT_EQ(rep.star(), 2);
    EXPECT_EQ(rep.skin(), 9002);
    EXPECT_EQ(hero.GetSkillLevel(2), 5);

    hero.InitFeatures({7, 2, 9, 3});
    EXPECT_EQ(hero.m_features.at(7).m_stage, 2);
    EXPECT_EQ(hero.m_features.at(9).m_stage, 3);

    // Without a listener nothing happens; with one it is called and the stage follows the level.
    hero.m_level = 1;
    hero.InvokeChanged();
    EXPECT_EQ(hero.m_stage, 1);
    int calls = 0;
    hero.on_changed = [&] { ++calls; };
    hero.InvokeChanged();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hero.m_stage, 0);
}

}  // namespace
