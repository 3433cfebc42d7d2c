// The published sample museum maps through the museum scene on a whole client booted with the
// sample data set and the sample player (its museum: statues 10001 and 10004 placed, 10005
// waiting): the chapters' navigation scenes, the rig, the statue and tourist models come from the
// set's own bundles and package index.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/view/render/RtsCamera.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ImageEffects.h"
#include "engine/Light.h"
#include "engine/NavMeshAgent.h"
#include "engine/Transform.h"
#include "museum/map/MuseumMap.h"
#include "support/screens/ScreenKit.h"

namespace {

std::set<int32_t> Types(const std::map<int32_t, engine::GameObject*>& objects) {
    std::set<int32_t> types;
    for (const auto& [type, obj] : objects) types.insert(type);
    return types;
}

}  // namespace

TEST(MuseumMapSample, ThePublishedMapsLoadWithTheirStatuesPlinthsTouristsAndScenes) {
    testsupport::ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    engine::GameObject* host = engine::GameObject::Create("MuseumScreen");
    MuseumMap* map = host->AddComponent<MuseumMap>();
    MuseumMap::Tourist::SeedRandom(7);
    kit.Step(5);
    auto museumRequests = [&] {
        size_t n = 0;
        for (const auto& r : kit.RequestsOf(0)) n += r.tag >= 1400 && r.tag < 1500;
        return n;
    };
    const size_t requests = museumRequests();
    auto load = [&](const std::string& file, int32_t tourists, bool newbie) {
        map->LoadMap(file, tourists, newbie);
        return kit.StepUntil(
            [&] { return map->museumRoot_ && map->asyncLoadObjectCount_ == 0 && map->stopLoadingTime_ == 0; },
            std::chrono::seconds(10));
    };
    struct Case {
        const char* file;
        bool newbie;
        int32_t tourists;
        const char* floor;
        std::set<int32_t> statues, plinths;
        int32_t waiting;  // the type shown as "newsculpture", 0 for none
    };
    const Case cases[] = {
        // The new-player museum: its quality places 1, 2 and 4; the regular place of type 5 is none.
        {"Museum0.Text", true, 0, "NavFloor0", {1, 2, 4}, {}, 0},
        // The sample player's museum on the chapter maps: two placed, one waiting, plinths beside;
        // the camera's centre place has no plinth brush, so a hidden empty cell stands for it.
        // Statue 3003 (the first guided battle's boss) is not the sample player's.
        {"Museum1.Text", false, 2, "NavFloor1", {1, 4, 5}, {2, 3, 1010, 3003}, 5},
        {"Museum2.Text", false, 3, "NavFloor1", {1, 4, 5}, {2, 3, 1010, 3003}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(load(c.file, c.tourists, c.newbie));
        EXPECT_NE(engine::GameObject::Find(c.floor), nullptr) << "the chapter's navigation scene";
        ASSERT_NE(map->rtsCamera_, nullptr);
        EXPECT_NE(map->Camera, nullptr);
        EXPECT_NE(map->vignet_, nullptr);
        EXPECT_NE(map->museumRoot_->GetComponentInChildren<engine::Light>(true), nullptr);
        EXPECT_GT(map->mapRoot_->transform()->childCount(), 0) << "the ground built";
        EXPECT_EQ(Types(map->statueMap_), c.statues);
        EXPECT_EQ(Types(map->statueBaseMap_), c.plinths);
        for (const auto& [type, plinth] : map->statueBaseMap_)
            EXPECT_EQ(plinth->activeSelf(), type != MuseumMap::MuseumMapCenterStatueType) << type;
        for (const auto& [type, statue] : map->statueMap_) {
            // The bundle's model, not the stand-in of a missing one.
            EXPECT_EQ(statue->transform()->childCount(), 1) << type;
        }
        if (c.waiting) {
            ASSERT_TRUE(map->statueMap_.count(c.waiting));
            EXPECT_EQ(map->statueMap_.at(c.waiting)->transform()->GetChild(0)->gameObject()->name(), "model");
        }
        EXPECT_EQ(static_cast<int32_t>(map->m_touristsList.size()), c.tourists);
        for (engine::GameObject* tourist : map->m_touristsList)
            EXPECT_NE(tourist->GetComponent<engine::NavMeshAgent>(), nullptr);
        EXPECT_GE(static_cast<int32_t>(map->roadGrids_.size()), c.tourists);
    }
    kit.Step(5);
    EXPECT_EQ(museumRequests(), requests) << "the map sends nothing; the screen does";
    MuseumMap::Tourist::ResetRandom();
}
