// Units' models through the real spawn views on a bare engine: a fixture battle with them steps to
// the same hash as without any view, the views answer for their units (turning, attach points),
// and the hero's road sign is a hidden copy of its model in the construction material.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "../skills/WholeFight.h"
#include "battle/run/FixtureSide.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/units/Tower.h"
#include "battle/view/render/UnitSpawnViews.h"
#include "battle/view/render/UnitViewComponent.h"
#include "engine/Animator.h"
#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"

namespace {

// Fills a pool named "Unit" with two inactive prefabs, a bare goblin and an archer with a child
// part, a renderer and three clips, and destroys the pools after each test. The tests then ask the
// spawn views for models by prefab name, either through a whole fight or by calling the views
// directly on a tower built by hand.
class UnitSpawnViewsTest : public EngineTest {
protected:
    UnitSpawnViewsTest() {
        engine::SpawnPool* pool = engine::PoolManager::Create("Unit");
        engine::GameObject* goblin = engine::GameObject::Create("goblin");
        goblin->SetActive(false);
        pool->CreatePrefabPool(std::make_unique<engine::PrefabPool>(goblin));
        engine::GameObject* archer = engine::GameObject::Create("archer");
        // The archer's renderer sits on this child and not on its root, so a test can tell a turn
        // of the part from a turn of the whole model.
        engine::GameObject* rotate = engine::GameObject::Create("Rotate");
        rotate->transform()->SetParent(archer->transform(), false);
        // The material gets a shader but no name, so the name the road sign test later reads can't
        // come from here.
        auto material = std::make_shared<engine::Material>();
        material->shader = UnitViewComponent::TDShaderName;
        rotate->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        auto* anim = archer->AddComponent<engine::Animation>();
        for (const char* name : {"stand", "attack", "death"}) {
            engine::AnimationClip clip;
            clip.name = name;
            clip.length = 1.0f;
            anim->AddClip(std::move(clip));
        }
        archer->SetActive(false);
        pool->CreatePrefabPool(std::make_unique<engine::PrefabPool>(archer));
    }
    // Pools are reached through static calls, so one left behind would still be there when the
    // next test creates its own "Unit" pool.
    ~UnitSpawnViewsTest() override { engine::PoolManager::DestroyAll(); }
};

BattleSystems WithViews() {
    BattleSystems systems;
    systems.Views.UnitViews = std::make_shared<UnitSpawnViews>();
    return systems;
}

TEST_F(UnitSpawnViewsTest, AFightWithRealViewsKeepsTheHashOfOneWithout) {
    // Static, so the tables outlive both sides built from them.
    static const std::unique_ptr<table::Config> config = wholefight::MakeConfig();
    auto shown = wholefight::MakeSide(*config, WithViews());
    auto plain = wholefight::MakeSide(*config);
    BattleRun& a = *shown;
    BattleRun& b = *plain;
    // The loop below would pass without checking anything if the side had no towers.
    ASSERT_FALSE(a.Side().Towers.empty());
    for (Unit* t : a.Side().Towers) ASSERT_NE(UnitSpawnViews::ViewOf(*t), nullptr);
    ASSERT_FALSE(a.Side().Monsters.empty());
    ASSERT_NE(UnitSpawnViews::ViewOf(*a.Side().Monsters.front()), nullptr);
    for (int32_t frame = 0; frame < 200; ++frame) {
        a.Step();
        b.Step();
        // Only the shown side gets view updates and engine time, and both come before the hashes
        // are compared, so a view that wrote into the battle would show up in the same frame. Over
        // 200 frames the engine advances 200 * 0.05 = 10 seconds.
        a.Side().UpdateView(0.5f);
        Tick(0.05);
        ASSERT_EQ(a.StateHash(), b.StateHash()) << frame;
    }
}

TEST_F(UnitSpawnViewsTest, AViewTurnsOnlyWithATurningPartAndAllowingRowAndPlacesItsPoints) {
    auto run = FixtureSide::Make(FixtureOptions{});
    ASSERT_TRUE(run);
    UnitSpawnViews views;
    // A copy of the row, so switching Rotate leaves the shared fixture table as it was.
    table::TowerDefine row = *FixtureSide::Config().GetTowerByid(FixtureSide::TowerRowID);
    row.Rotate = false;
    Tower fixed((*run)->Side().Units(), row, true, false, 1);
    // The cast is unchecked and holds because these views hand out UnitViewComponent models.
    auto* view = static_cast<UnitViewComponent*>(views.TowerModel(fixed, "archer", FixVector3(), 1.0f));
    ASSERT_NE(view, nullptr);
    const engine::Vector3 before = view->RotatePart()->eulerAngles();
    view->FaceToPos(FixVector2(Fix64(5), Fix64(0)), true, false);
    EXPECT_EQ(view->RotatePart()->eulerAngles(), before) << "a row with Rotate false never turns";

    table::TowerDefine turning = row;
    turning.Rotate = true;
    Tower turner((*run)->Side().Units(), turning, true, false, 1);
    auto* tv = static_cast<UnitViewComponent*>(views.TowerModel(turner, "archer", FixVector3(), 1.0f));
    turner.View = tv;
    tv->FaceToDir(Dir::Down, true, false);
    const engine::Vector3 down = tv->RotatePart()->eulerAngles();
    // Turning Right in between gives the next check its meaning: without it the part would still
    // face Down, and an Invalid that did nothing would pass.
    tv->FaceToDir(Dir::Right, true, false);
    tv->FaceToDir(Dir::Invalid, true, false);
    EXPECT_NEAR(tv->RotatePart()->eulerAngles().y, down.y, 0.01f) << "Invalid turns as Down";

    // The head point is divided by the scale, 3 / 2 = 1.5, while the foot point stays at 1
    // undivided.
    turner.Prop->Scale = Fix64(2);
    turner.Prop->Head = Fix64(3);
    turner.Prop->Foot = Fix64(1);
    EXPECT_FLOAT_EQ(tv->GetAttachTr(table::AttachPos::Head)->localPosition().y, 1.5f);
    EXPECT_FLOAT_EQ(tv->GetAttachTr(table::AttachPos::Foot)->localPosition().y, 1.0f);
    // Asking twice must give the same transform, not a second attach point.
    EXPECT_EQ(tv->GetAttachTr(table::AttachPos::Head), tv->GetAttachTr(table::AttachPos::Head));

    EXPECT_TRUE(views.PlayDeath(turner));
    // ReturnModel is given the tower and not the view, so View is cleared only afterwards. The
    // pooled object still exists, which is why tv can be read on the next line.
    views.ReturnModel(turner);
    EXPECT_FALSE(tv->gameObject()->activeSelf()) << "back in the pool";
    turner.View = nullptr;
}

TEST_F(UnitSpawnViewsTest, TheRoadSignIsAHiddenUpgradeCopyShownTurnedLikeTheHero) {
    auto run = FixtureSide::Make(FixtureOptions{});
    ASSERT_TRUE(run);
    UnitSpawnViews views;
    table::TowerDefine row = *FixtureSide::Config().GetTowerByid(FixtureSide::TowerRowID);
    row.Rotate = true;
    Tower hero((*run)->Side().Units(), row, true, false, 1);
    // The view has to be on the hero first: HeroRoadSign receives only the hero, and its results
    // are read back from this view.
    hero.View = views.TowerModel(hero, "archer", FixVector3(), 1.0f);
    auto* view = static_cast<UnitViewComponent*>(hero.View);
    views.HeroRoadSign(hero, "archer");
    ASSERT_NE(view->RoadRange(), nullptr);
    engine::Transform* sign = view->RoadSign();
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->gameObject()->activeSelf());
    // The true includes inactive objects; the sign is hidden at this point, so a default search
    // would miss its renderer.
    auto* renderer = sign->gameObject()->GetComponentInChildren<engine::Renderer>(true);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->name, "TowerUpgrade");
    EXPECT_FALSE(view->RoadSign()->IsChildOf(view->transform())) << "the hero's tints stay off the sign";

    // The sign is no child of the hero's model and inherits no rotation, so the matching angle
    // below has to be carried over to it.
    view->FaceToDir(Dir::Up, true, false);
    view->SetRoadSignVisible(true);
    EXPECT_TRUE(sign->gameObject()->activeSelf());
    EXPECT_NEAR(sign->eulerAngles().y, view->RotatePart()->eulerAngles().y, 0.01f);
    // The position is checked on the road range's transform, not on the sign's own.
    view->SetRoadSignPosition(engine::Vector3{4, 0, 2});
    EXPECT_EQ(view->RoadRange()->localPosition(), (engine::Vector3{4, 0, 2}));
    hero.View = nullptr;
}

}  // namespace
