// The fog records of the campaign map over a campaign of six chapters built in code: which chapter
// the furthest level reached lets the map lift, by the chapters the tables open.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <tuple>

#include "core/ResManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "modes/map/PveMapCloud.h"
#include "tests/config/ConfigFixture.h"
#include "tests/modes/PveSystemFixture.h"

namespace {

// Chapters 1 to 6, each with its first level; the third also with 302. Every chapter lets in
// without stars or museum level, so only the open chapters bound the reach.
std::unique_ptr<table::Config> Chapters(int32_t open) {
    return tabletest::Prepared([open](table::ConfigTables& t) {
        for (auto [id, level] :
             {std::tuple{1011, 101}, {2011, 201}, {3011, 301}, {3021, 302}, {4011, 401}, {5011, 501}, {6011, 601}}) {
            table::CheckPointDefine& row = t.CheckPoint.emplace_back();
            row.id = id;
            row.Level = level;
            row.Difficult = 1;
        }
        table::CommonDefine& common = t.Common.emplace_back();
        common.UnlockCapterStar = {0, 0, 0, 0, 0, 0};
        common.UnlockCapterMuseum = {0, 0, 0, 0, 0, 0};
        common.PveOpenChapter = open;
    });
}

class MapCloudTest : public pvetest::PveFixture {
protected:
    // The fog records as the map build makes them with the check point passed then, followed by a
    // win of `passed`.
    PveMapCloud& Load(int32_t open, int32_t before, int32_t passed) {
        ResManager::Config = Chapters(open);
        pve->PveStars.clear();
        pve->PveStars[before] = 1;
        if (map) engine::Object::DestroyImmediate(map);
        map = engine::GameObject::Create("PveMap");
        engine::GameObject::Create("Foggy")->transform()->SetParent(map->transform(), false);
        engine::GameObject* centers = engine::GameObject::Create("Center");
        centers->transform()->SetParent(map->transform(), false);
        for (int32_t chapter = 2; chapter <= 6; ++chapter)
            engine::GameObject::Create("FogCenter" + std::to_string(chapter))
                ->transform()
                ->SetParent(centers->transform(), false);
        PveMapCloud* cloud = map->AddComponent<PveMapCloud>();
        cloud->Load(*map);
        pve->PveStars[passed] = 1;
        return *cloud;
    }
    engine::GameObject* map = nullptr;
};

TEST_F(MapCloudTest, OnlyTheFirstLevelOfAnOpenFoggedChapterLiftsItsCloud) {
    struct Case {
        const char* what;
        int32_t open;
        int32_t before;
        int32_t passed;
        int32_t reach;
        std::optional<int32_t> lifts;
    };
    for (const Case& c : {Case{"201 passed: the third chapter's first level", 6, 1011, 2011, 301, 3},
                          Case{"301 passed: its second level", 6, 1011, 3011, 302, std::nullopt},
                          Case{"601 passed with five chapters open", 5, 5011, 6011, 601, std::nullopt}}) {
        SCOPED_TRACE(c.what);
        PveMapCloud& cloud = Load(c.open, c.before, c.passed);
        ASSERT_FALSE(cloud.IsUnlockedByChapterId(c.reach / 100)) << "still under cloud";
        ASSERT_EQ(pve->LastReachLevel(), c.reach);
        EXPECT_EQ(cloud.GetCanUnlockCloud(), c.lifts);
    }
    // The sixth chapter stays fogged while closed; opened, its first level lifts it.
    PveMapCloud& cloud = Load(5, 5011, 6011);
    EXPECT_TRUE(cloud.IsUnlockedByChapterId(5));
    const_cast<table::CommonDefine&>(*ResManager::Config->GetCommon()).PveOpenChapter = 6;
    EXPECT_EQ(cloud.GetCanUnlockCloud(), 6);
    // The first chapter has no cloud and is always open.
    EXPECT_TRUE(cloud.IsUnlocked(1));
    EXPECT_FALSE(cloud.IsUnlockedByChapterId(1));
}

}  // namespace
