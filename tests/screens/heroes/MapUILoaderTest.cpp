// The tower screens' backdrop stage, made from its registered template as the game scene places
// it: loading a style turns its camera on and shows its root, a clear before any choice changes
// nothing, a clear after one hides the root and the tower model.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "screens/heroes/MapUILoader.h"
#include "support/ui/PanelKit.h"

namespace {

TEST(MapUILoaderTest, LoadingAStyleShowsItsRootAndAClearHidesItOnlyAfterAChoice) {
    testsupport::PanelKit kit;
    MapUILoader::RegisterTemplate();
    engine::GameObject* stage = MapUILoader::PlaceInScene();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(MapUILoader::PlaceInScene(), stage) << "placed once";
    kit.Step();
    auto* loader = stage->GetComponent<MapUILoader>();
    ASSERT_NE(loader, nullptr);
    ASSERT_EQ(loader->StyleRoots().size(), 1u);
    engine::GameObject* grassland = loader->StyleRoots()[0];
    engine::Camera* camera = loader->m_tower_camera.get();
    ASSERT_NE(camera, nullptr);
    engine::GameObject* model = engine::GameObject::Create("TowerModel");
    model->transform()->SetParent(grassland->transform(), false);
    loader->m_tower_model = model;

    // Nothing chosen yet: a clear changes nothing.
    model->SetActive(true);
    loader->ClearMapTower();
    EXPECT_FALSE(camera->enabled());
    EXPECT_FALSE(grassland->activeSelf());
    EXPECT_TRUE(model->activeSelf());

    int loaded = 0;
    loader->on_map_loaded = [&] { ++loaded; };
    loader->LoadMapTower(MapUIStyle::Grassland);
    EXPECT_TRUE(camera->enabled());
    EXPECT_TRUE(grassland->activeSelf());
    EXPECT_EQ(loader->CurrentRoot(), grassland);
    EXPECT_EQ(loaded, 1);

    loader->ClearMapTower();
    EXPECT_FALSE(camera->enabled());
    EXPECT_FALSE(grassland->activeSelf());
    EXPECT_FALSE(model->activeSelf());
    // A style the stage has no root for: logged, nothing changes.
    loader->LoadMapTower(static_cast<MapUIStyle>(3));
    EXPECT_FALSE(camera->enabled());
    EXPECT_EQ(loaded, 1);
}

}  // namespace
