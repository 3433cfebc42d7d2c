// The screens' map preview on the sample maps: requests served one at a time in order, a map
// already built shown again at once, a map that never comes letting the next request through,
// and the match form whose completion runs before either half stands.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "battle/view/BattleScreenKit.h"
#include "battle/view/input/BattleRegion.h"
#include "battle/view/render/MapPveUILoader.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "modes/map/PveMapUITouch.h"

namespace {

using testsupport::BattleScreenKit;

struct PreviewKit {
    BattleScreenKit kit;
    engine::GameObject* root = engine::GameObject::Create("MapPVEUIRoot");
    MapPveUILoader* loader = nullptr;
    PveMapUITouch* touch = nullptr;
    engine::GameObject* lookAt = engine::GameObject::Create("LookAt");

    PreviewKit() {
        // The polls wait in engine time, which earlier tests may have left stopped.
        engine::Time::SetTimeScale(1);
        engine::GameObject* camera = engine::GameObject::Create("Camera");
        camera->transform()->SetParent(root->transform(), false);
        loader = root->AddComponent<MapPveUILoader>();
        loader->m_camera_map = camera->AddComponent<engine::Camera>();
        engine::GameObject* screen = engine::GameObject::Create("Screen");
        touch = screen->AddComponent<PveMapUITouch>();
        touch->m_obj_lookat = lookAt;
        kit.panels.Step();
    }
    // Frames until the condition holds (the maps are read on a thread); false after ten seconds.
    bool StepUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            kit.panels.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

TEST(MapPreview, RequestsAreBuiltInTheirOrderAndEachCompletesWithItsMapCentredUnderTheLookAt) {
    PreviewKit k;
    EXPECT_FALSE(k.loader->m_camera_map->enabled());
    std::vector<std::string> done;
    const auto completion = [&](std::string name) {
        return [&, name] {
            done.push_back(name + (k.loader->m_map_name == name ? " built" : " other"));
            EXPECT_EQ(k.touch->m_obj_rotate.Get(), k.loader->m_obj_rotate);
            ASSERT_NE(k.loader->m_obj_rotate, nullptr);
            EXPECT_EQ(k.loader->m_obj_rotate->transform()->parent(), k.lookAt->transform());
        };
    };
    k.loader->LoadMap("map1021.Text", k.touch, completion("map1021.Text"));
    k.loader->LoadMap("map2011.Text", k.touch, completion("map2011.Text"));
    // A request without a completion is served the same way.
    k.loader->LoadMap("map1021.Text", k.touch, nullptr);
    ASSERT_TRUE(k.StepUntil([&] { return !k.loader->m_loading_map; }));
    EXPECT_EQ(done, (std::vector<std::string>{"map1021.Text built", "map2011.Text built"}));
    EXPECT_EQ(k.loader->m_map_name, "map1021.Text");
    EXPECT_TRUE(k.loader->m_camera_map->enabled());
    EXPECT_TRUE(k.loader->m_map_names.empty());
}

TEST(MapPreview, TheBuiltMapIsShownAgainAtOnceAlsoAfterAClear) {
    PreviewKit k;
    bool first = false;
    k.loader->LoadMap("map1021.Text", k.touch, [&] { first = true; });
    ASSERT_TRUE(k.StepUntil([&] { return first && !k.loader->m_loading_map; }));
    engine::GameObject* rotate = k.loader->m_obj_rotate;
    k.loader->ClearMap();
    EXPECT_FALSE(k.loader->m_camera_map->enabled());
    k.touch->m_obj_rotate = nullptr;
    bool again = false;
    k.loader->LoadMap("map1021.Text", k.touch, [&] { again = true; });
    // Within the call: nothing loaded or built.
    EXPECT_TRUE(again);
    EXPECT_TRUE(k.loader->m_camera_map->enabled());
    EXPECT_EQ(k.loader->m_obj_rotate, rotate);
    EXPECT_EQ(k.touch->m_obj_rotate.Get(), rotate);
}

TEST(MapPreview, AMapThatNeverArrivesEndsItsRequestWithoutItsCompletionAndTheNextIsServed) {
    PreviewKit k;
    std::vector<std::string> done;
    for (const char* name : {"missing.Text", "../outside.Text", "map2011.Text"})
        k.loader->LoadMap(name, k.touch, [&done, name] { done.emplace_back(name); });
    ASSERT_TRUE(k.StepUntil([&] { return !k.loader->m_loading_map; }));
    EXPECT_EQ(done, (std::vector<std::string>{"map2011.Text"}));
}

TEST(MapPreview, TheMatchFormCompletesBeforeEitherHalfStandsThenShowsBothHalvesTinted) {
    PreviewKit k;
    bool finished = false;
    engine::GameObject* rotateAtFinish = reinterpret_cast<engine::GameObject*>(1);
    k.loader->LoadPvpMap("map2011.Text", k.touch, [&] {
        finished = true;
        rotateAtFinish = k.loader->m_obj_rotate;
    });
    ASSERT_TRUE(k.StepUntil([&] { return k.loader->m_obj_rotate != nullptr; }));
    EXPECT_TRUE(finished);
    EXPECT_EQ(rotateAtFinish, nullptr);
    // The halves: the own side is 0 without a match's battle field.
    auto* region = k.loader->m_tower_root->gameObject()->GetComponent<BattleRegion>();
    ASSERT_NE(region, nullptr);
    ASSERT_NE(region->SelfRegion, nullptr);
    EXPECT_TRUE(region->SelfRegion->activeSelf());
    EXPECT_TRUE(region->OpponentRegion->activeSelf());
    EXPECT_FALSE(k.loader->m_loading_map);
}

}  // namespace
