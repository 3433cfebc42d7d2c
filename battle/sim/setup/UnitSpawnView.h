#pragma once
// What the action hub asks of the view layer when units enter and leave the side: models from the
// object pools, bars, colliders, range indicators, the building bar and its "born" effect, the
// god tower's "bifrost", the road sign of the hero, the return of it all to the pools and the gold
// pop-up. The hub makes the calls in a fixed order inside each spawn and despawn; none of them
// changes battle state, so a side without views (the silent default, which makes no view at all)
// runs the same frames and gives the same state hash as one with them. The view library
// implements it; tests and tools use the recorder.
//
// Pools: "Unit" for models, "UI" for bars and pop-ups, "Effect" and "MinorEffect" for effects.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/FixVector3.h"
#include "battle/sim/setup/UnitView.h"

class Unit;

class IUnitSpawnView {
public:
    virtual ~IUnitSpawnView() = default;

    // ---- models: each answers the unit's new view, none when there is no view -----------------
    // A tower's or god tower's model at its world position: layer "Tower", "stand" at speed 1,
    // animation stopped, scaled.
    virtual UnitView* TowerModel(Unit& unit, const std::string& model, const FixVector3& pos, float scale);
    // A monster's model at (x, 0, z): layer "Monster", run state, scaled.
    virtual UnitView* MonsterModel(Unit& unit, const std::string& model, const FixVector3& pos, float scale);
    // The hero's model at its position, layer "Hero".
    virtual UnitView* HeroModel(Unit& unit, const std::string& model, const FixVector3& pos);
    // A sprite tower's model (an empty object for an empty name): layer "Tower", animation
    // stopped, scaled, "startup" at speed 1.
    virtual UnitView* SpriteModel(Unit& unit, const std::string& model, const FixVector3& pos, float scale);
    // A placement preview's model (no position), scaled, standing.
    virtual UnitView* SampleModel(Unit& unit, const std::string& model, float scale);
    // A dummy's empty object of that name under the dummy root, at pos.
    virtual UnitView* DummyObject(Unit& unit, const std::string& name, const FixVector3& pos);

    // ---- pieces of a spawn --------------------------------------------------------------------
    // The hero's road sign (a second copy of its model with the upgrade material, a collider and
    // the hero's range under "RoadSing", hidden) and the move prompt ("arrange", "moveprompt1").
    virtual void HeroRoadSign(Unit& unit, const std::string& model);
    // A building bar for costTime seconds, the upgrade material and a "born" effect under the
    // view; true when a "born" effect was made.
    virtual bool BuildingBar(Unit& unit, int32_t costTime);
    // The test damage panel, when the "UI" pool holds one.
    virtual void DamagePanel(Unit& unit);
    virtual void UnitRange(Unit& unit);
    // A box collider sized from the model row (SetBoxCollider).
    virtual void BoxCollider(Unit& unit, const std::string& model);
    // The tower's blood bar (1.5 x 1, bar and name hidden, not always shown).
    virtual BloodBar* TowerBloodBar(Unit& unit);
    // The monster's blood bar scaled (width, height); with named, the name text shows text and
    // the bar is always shown.
    virtual BloodBar* MonsterBloodBar(Unit& unit, float width, float height, bool named, const std::string& text);
    // The god tower's "bifrost" effect of the pool "MinorEffect" at its world position.
    virtual void Bifrost(Unit& unit, const FixVector3& pos);
    // Timer callback: the "born" effect goes back to the pool "Effect".
    virtual void DespawnBornEffect(Unit& unit);

    // ---- removal ------------------------------------------------------------------------------
    // Building bar to "UI", range indicator to "Effect", blood bar to "UI"; links cleared.
    virtual void ReturnTowerBars(Unit& unit);
    // The blood bar's parent to "UI".
    virtual void ReturnMonsterBar(Unit& unit);
    // Removes the view's attached effects; the model stays active.
    virtual void DespawnEffect(Unit& unit);
    // Plays "death" when the model can; true when it did.
    virtual bool PlayDeath(Unit& unit);
    // The model goes back to the pool "Unit" (DespawnUnit).
    virtual void ReturnModel(Unit& unit);
    // A dummy's object is destroyed at once (dummies are not pooled).
    virtual void DestroyDummy(Unit& unit);
    // "TipsAddItem" of the pool "UI" with the gold item and its count, at the unit's screen point.
    virtual void GoldPopup(Unit& unit, int32_t gold);

    // The local player's id (a PvP kill shows its gold pop-up only on the local player's side);
    // 0 when there is none.
    virtual int64_t LocalPlayerUid() const { return 0; }
};

// Writes every call as one line ("tower model Tower1 4096 0 8192 1.5", "born 3", ...) and makes
// recording views and bars, so that what the battle asks of them lands in the same list in order.
class UnitSpawnViewRecorder : public IUnitSpawnView {
public:
    UnitView* TowerModel(Unit& unit, const std::string& model, const FixVector3& pos, float scale) override;
    UnitView* MonsterModel(Unit& unit, const std::string& model, const FixVector3& pos, float scale) override;
    UnitView* HeroModel(Unit& unit, const std::string& model, const FixVector3& pos) override;
    UnitView* SpriteModel(Unit& unit, const std::string& model, const FixVector3& pos, float scale) override;
    UnitView* SampleModel(Unit& unit, const std::string& model, float scale) override;
    UnitView* DummyObject(Unit& unit, const std::string& name, const FixVector3& pos) override;
    void HeroRoadSign(Unit& unit, const std::string& model) override;
    bool BuildingBar(Unit& unit, int32_t costTime) override;
    void DamagePanel(Unit& unit) override;
    void UnitRange(Unit& unit) override;
    void BoxCollider(Unit& unit, const std::string& model) override;
    BloodBar* TowerBloodBar(Unit& unit) override;
    BloodBar* MonsterBloodBar(Unit& unit, float width, float height, bool named, const std::string& text) override;
    void Bifrost(Unit& unit, const FixVector3& pos) override;
    void DespawnBornEffect(Unit& unit) override;
    void ReturnTowerBars(Unit& unit) override;
    void ReturnMonsterBar(Unit& unit) override;
    void DespawnEffect(Unit& unit) override;
    bool PlayDeath(Unit& unit) override;
    void ReturnModel(Unit& unit) override;
    void DestroyDummy(Unit& unit) override;
    void GoldPopup(Unit& unit, int32_t gold) override;
    int64_t LocalPlayerUid() const override { return LocalUid; }

    // Whether the models can play "death".
    bool CanPlayDeath = true;
    int64_t LocalUid = 0;
    std::vector<std::string> Lines;

private:
    UnitView* NewView(const std::string& name);
    std::deque<std::unique_ptr<UnitView>> m_views;
    std::deque<std::unique_ptr<BloodBar>> m_bars;
};
