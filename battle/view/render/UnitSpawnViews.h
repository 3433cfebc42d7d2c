#pragma once
// The scene side of units entering and leaving a battle side: models from the pool "Unit" with
// their unit view, the hero's road sign (a second copy of its model in the construction material
// under "RoadSing", hidden), dummies' empty objects, and, on removal, the view reset before the
// model goes back to its pool. A missing pool or template gives no view, which the battle runs
// without the same way. Bars, colliders, the range indicator, the building bar and the gold
// pop-up are not made here yet (the silent defaults).
#include <cstdint>
#include <string>

#include "battle/sim/setup/UnitSpawnView.h"
#include "engine/LifeToken.h"

namespace engine {
class Transform;
}

class UnitViewComponent;

class UnitSpawnViews : public IUnitSpawnView {
public:
    // Dummies' objects go under dummyRoot (none: scene roots).
    explicit UnitSpawnViews(engine::Transform* dummyRoot = nullptr);

    UnitView* TowerModel(Unit& unit, const std::string& model, const FixVector3& pos, float scale) override;
    UnitView* MonsterModel(Unit& unit, const std::string& model, const FixVector3& pos, float scale) override;
    UnitView* HeroModel(Unit& unit, const std::string& model, const FixVector3& pos) override;
    UnitView* SpriteModel(Unit& unit, const std::string& model, const FixVector3& pos, float scale) override;
    UnitView* SampleModel(Unit& unit, const std::string& model, float scale) override;
    // The bar only, from the pool "UI" under its group (the upgrade material and the "born"
    // effect stay with the silent views): no "born" effect, so false.
    bool BuildingBar(Unit& unit, int32_t costTime) override;
    // A hidden range indicator ("range" of the pool "Effect") under the unit's model.
    void UnitRange(Unit& unit) override;
    // In a test battle (the pool "UI" holds "DamagePanel"): the tower's hidden damage panel,
    // following its model on screen, kept as its view's DamagePanel.
    void DamagePanel(Unit& unit) override;
    UnitView* DummyObject(Unit& unit, const std::string& name, const FixVector3& pos) override;
    void HeroRoadSign(Unit& unit, const std::string& model) override;
    void DespawnEffect(Unit& unit) override;
    bool PlayDeath(Unit& unit) override;
    void ReturnModel(Unit& unit) override;
    void DestroyDummy(Unit& unit) override;

    // The view a unit was given here, none otherwise.
    static UnitViewComponent* ViewOf(const Unit& unit);

private:
    UnitViewComponent* Model(Unit& unit, const std::string& model, const char* layer);
    engine::Ref<engine::Transform> m_dummyRoot;
};
