#pragma once
// The scene side of units entering and leaving a battle side: models from the pool "Unit" with
// their unit view on the layer of their kind, the blood bars from the pool "UI" following the head
// point, the colliders the input picks by, the building bar with the construction material and the
// "born" effect, the god tower's "bifrost", the hero's road sign (a second copy of its model in the
// construction material under "RoadSing" with the hero's range, hidden), dummies' empty objects, the
// gold pop-up of a kill, and on removal everything back to its pool. A missing pool or template
// gives no view or bar, which the battle runs without the same way.
//
//   auto views = std::make_shared<UnitSpawnViews>(scene->DummyGo->transform());
//   views->SetSideRoot(info.get(), scene->BattleGo->transform());   // where "RoadSing" goes
//   systems.Views.UnitViews = views;
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/sim/setup/UnitSpawnView.h"
#include "engine/LifeToken.h"

namespace engine {
class Camera;
class Canvas;
class Transform;
}  // namespace engine

class BattleInfo;
class BloodBarView;
class UIFollowTarget;
class UnitViewComponent;

class UnitSpawnViews : public IUnitSpawnView {
public:
    // Gold item id of the kill pop-up.
    static constexpr int32_t GoldItemId = 200002;

    // Dummies' objects go under dummyRoot (none: scene roots).
    explicit UnitSpawnViews(engine::Transform* dummyRoot = nullptr);

    // The side object of the battle of that set-up: the hero's road sign goes under it (without
    // one, beside the hero's model).
    void SetSideRoot(const BattleInfo* info, engine::Transform* root);
    // The camera the bars and pop-ups are placed with; none: the battle scene's.
    void SetCamera(engine::Camera* camera);

    UnitView* TowerModel(Unit& unit, const std::string& model, const FixVector3& pos, float scale) override;
    UnitView* MonsterModel(Unit& unit, const std::string& model, const FixVector3& pos, float scale) override;
    UnitView* HeroModel(Unit& unit, const std::string& model, const FixVector3& pos) override;
    UnitView* SpriteModel(Unit& unit, const std::string& model, const FixVector3& pos, float scale) override;
    UnitView* SampleModel(Unit& unit, const std::string& model, float scale) override;
    // The bar from the pool "UI", the construction material and a "born" effect of the pool
    // "Effect" under the model; true when the effect was made.
    bool BuildingBar(Unit& unit, int32_t costTime) override;
    // A hidden range indicator ("range" of the pool "Effect") under the unit's model.
    void UnitRange(Unit& unit) override;
    // In a test battle (the pool "UI" holds "DamagePanel"): the tower's hidden damage panel,
    // following its model on screen, kept as its view's DamagePanel.
    void DamagePanel(Unit& unit) override;
    // A box collider sized from the model row, and the unit the input picks through it.
    void BoxCollider(Unit& unit, const std::string& model) override;
    BloodBar* TowerBloodBar(Unit& unit) override;
    BloodBar* MonsterBloodBar(Unit& unit, float width, float height, bool named, const std::string& text) override;
    void Bifrost(Unit& unit, const FixVector3& pos) override;
    void DespawnBornEffect(Unit& unit) override;
    void ReturnTowerBars(Unit& unit) override;
    void ReturnMonsterBar(Unit& unit) override;
    UnitView* DummyObject(Unit& unit, const std::string& name, const FixVector3& pos) override;
    void HeroRoadSign(Unit& unit, const std::string& model) override;
    void DespawnEffect(Unit& unit) override;
    bool PlayDeath(Unit& unit) override;
    void ReturnModel(Unit& unit) override;
    void DestroyDummy(Unit& unit) override;
    // "TipsAddItem" of the pool "UI" with the gold item and the count, placed once where the
    // unit's model shows on screen; it goes back to its pool after PopupSeconds.
    void GoldPopup(Unit& unit, int32_t gold) override;
    // The signed-in player's id; 0 before sign-in.
    int64_t LocalPlayerUid() const override;

    static constexpr float PopupSeconds = 1.0f;

    // The view a unit was given here, none otherwise.
    static UnitViewComponent* ViewOf(const Unit& unit);
    // The bar component of a unit's blood bar, none otherwise.
    static BloodBarView* BarOf(const Unit& unit);

private:
    UnitViewComponent* Model(Unit& unit, const std::string& model, const char* layer);
    BloodBarView* NewBar(Unit& unit);
    engine::Camera* Camera() const;
    engine::Transform* SideRoot(Unit& unit) const;
    // The widget's follower; a new one is handed the canvas of "UIRoot" as found for the last new
    // one, while that canvas lives, instead of searching every scene for it again.
    UIFollowTarget* Follower(engine::Transform& widget);

    engine::Ref<engine::Transform> m_dummyRoot;
    engine::Ref<engine::Camera> m_camera;
    engine::Ref<engine::Canvas> m_uiCanvas;
    std::vector<std::pair<const BattleInfo*, engine::Ref<engine::Transform>>> m_sideRoots;
};
