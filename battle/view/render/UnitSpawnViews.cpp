#include "battle/view/render/UnitSpawnViews.h"

#include "battle/view/BattleScene.h"
#include "battle/view/hud/BattleTest.h"
#include "battle/view/input/BattleBuildingBar.h"
#include "battle/view/input/BattleRange.h"

#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/Unit.h"
#include "battle/view/render/UnitViewComponent.h"
#include "core/ui/TouchWidgets.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"

namespace {

engine::Vector3 ToScene(const FixVector3& v) {
    const FxVector3 p = BattleFxMath::ToVector3(v);
    return engine::Vector3{p.x, p.y, p.z};
}

void SetLayerDeep(engine::Transform* t, int32_t layer) {
    t->gameObject()->SetLayer(layer);
    for (int32_t i = 0; i < t->childCount(); ++i) SetLayerDeep(t->GetChild(i), layer);
}

engine::SpawnPool* UnitPool() { return engine::PoolManager::Get("Unit"); }

}  // namespace

UnitSpawnViews::UnitSpawnViews(engine::Transform* dummyRoot) : m_dummyRoot(dummyRoot) {}

UnitViewComponent* UnitSpawnViews::ViewOf(const Unit& unit) { return dynamic_cast<UnitViewComponent*>(unit.View); }

UnitViewComponent* UnitSpawnViews::Model(Unit& unit, const std::string& model, const char* layer) {
    engine::SpawnPool* pool = UnitPool();
    if (!pool || model.empty() || !pool->HasPrefab(model)) return nullptr;
    engine::Transform* t = pool->Spawn(model);
    if (!t) return nullptr;
    if (layer) SetLayerDeep(t, engine::LayerMask::NameToLayer(layer));
    auto* view = t->gameObject()->GetOrAddComponent<UnitViewComponent>();
    view->unit = &unit;
    view->SetState(table::AnimState::run);
    return view;
}

UnitView* UnitSpawnViews::TowerModel(Unit& unit, const std::string& model, const FixVector3& pos, float scale) {
    UnitViewComponent* view = Model(unit, model, "Tower");
    if (!view) return nullptr;
    view->transform()->SetLocalPosition(ToScene(pos));
    view->PlayState(table::AnimState::stand, 1.0f);
    view->StopAnim();
    view->SetScale(scale);
    return view;
}

UnitView* UnitSpawnViews::MonsterModel(Unit& unit, const std::string& model, const FixVector3& pos, float scale) {
    UnitViewComponent* view = Model(unit, model, "Monster");
    if (!view) return nullptr;
    view->transform()->SetLocalPosition(engine::Vector3{ToScene(pos).x, 0.0f, ToScene(pos).z});
    view->SetScale(scale);
    return view;
}

UnitView* UnitSpawnViews::HeroModel(Unit& unit, const std::string& model, const FixVector3& pos) {
    UnitViewComponent* view = Model(unit, model, "Hero");
    if (view) view->transform()->SetLocalPosition(ToScene(pos));
    return view;
}

UnitView* UnitSpawnViews::SpriteModel(Unit& unit, const std::string& model, const FixVector3& pos, float scale) {
    UnitViewComponent* view = model.empty() ? nullptr : Model(unit, model, "Tower");
    if (!view) {
        // An empty name stands for a sprite without a model: an empty object carries its view.
        if (!model.empty()) return nullptr;
        view = engine::GameObject::Create("Sprite")->AddComponent<UnitViewComponent>();
        view->unit = &unit;
    }
    view->transform()->SetLocalPosition(ToScene(pos));
    view->StopAnim();
    view->SetScale(scale);
    view->PlayState(table::AnimState::startup, 1.0f);
    return view;
}

UnitView* UnitSpawnViews::SampleModel(Unit& unit, const std::string& model, float scale) {
    UnitViewComponent* view = Model(unit, model, nullptr);
    if (!view) return nullptr;
    view->SetScale(scale);
    view->PlayState(table::AnimState::stand, 1.0f);
    return view;
}

bool UnitSpawnViews::BuildingBar(Unit& unit, int32_t costTime) {
    engine::SpawnPool* pool = engine::PoolManager::Get("UI");
    if (!pool || !pool->HasPrefab("BuildingBar")) return false;
    engine::Transform* t = pool->Spawn("BuildingBar");
    if (!t) return false;
    BattleScene* scene = BattleScene::Current.get();
    auto* bar = t->gameObject()->GetOrAddComponent<BattleBuildingBar>();
    bar->Init(scene ? scene->GameCamera : nullptr, &unit, costTime, unit.battle.Owner());
    return false;
}

void UnitSpawnViews::DamagePanel(Unit& unit) {
    UnitViewComponent* view = ViewOf(unit);
    engine::SpawnPool* pool = engine::PoolManager::Get("UI");
    if (!view || !pool || !pool->HasPrefab("DamagePanel")) return;
    engine::Transform* t = pool->Spawn("DamagePanel");
    if (!t) return;
    BattleScene* scene = BattleScene::Current.get();
    auto* follow = t->gameObject()->GetOrAddComponent<UIFollowTarget>();
    follow->Camera = scene ? scene->GameCamera : nullptr;
    follow->Target = view->transform();
    auto* panel = t->gameObject()->GetOrAddComponent<BattleTestDamagePanel>();
    panel->unit = &unit;
    view->DamagePanel = t->gameObject();
    t->gameObject()->SetActive(false);
}

void UnitSpawnViews::UnitRange(Unit& unit) {
    UnitViewComponent* view = ViewOf(unit);
    if (!view) return;
    if (BattleRange* range = BattleRange::CreateUnitRange(view->transform(), unit))
        view->BattleRange = range->gameObject();
}

UnitView* UnitSpawnViews::DummyObject(Unit& unit, const std::string& name, const FixVector3& pos) {
    engine::GameObject* go = engine::GameObject::Create(name);
    if (engine::Transform* root = m_dummyRoot.Get()) go->transform()->SetParent(root, false);
    go->transform()->SetPosition(ToScene(pos));
    auto* view = go->AddComponent<UnitViewComponent>();
    view->unit = &unit;
    return view;
}

void UnitSpawnViews::HeroRoadSign(Unit& unit, const std::string& model) {
    UnitViewComponent* view = ViewOf(unit);
    engine::SpawnPool* pool = UnitPool();
    if (!view || !pool || !pool->HasPrefab(model)) return;
    // Beside the hero's model, not under it: the hero's tints must not reach the sign.
    engine::Transform* marker = view->RoadRange();
    if (!marker) {
        marker = engine::GameObject::Create("RoadSing")->transform();
        if (engine::Transform* parent = view->transform()->parent()) marker->SetParent(parent, false);
    }
    if (!marker->Find("signpost")) {
        engine::Transform* copy = pool->Spawn(model, marker);
        if (!copy) return;
        copy->gameObject()->SetName("signpost");
        copy->SetLocalPosition(engine::Vector3{});
        // The copy shows the move's target: the construction material, never animated.
        auto* copyView = copy->gameObject()->GetOrAddComponent<UnitViewComponent>();
        copyView->StopAnim();
        copyView->SetToUpgradeMat();
    }
    view->SetRoadSign(marker);
    view->SetRoadSignVisible(false);
}

void UnitSpawnViews::DespawnEffect(Unit& unit) {
    if (UnitViewComponent* view = ViewOf(unit)) view->DespawnEffect();
}

bool UnitSpawnViews::PlayDeath(Unit& unit) {
    UnitViewComponent* view = ViewOf(unit);
    if (!view || !view->Anim() || !view->Anim()->GetState("death")) return false;
    view->PlayState(table::AnimState::death, 1.0f);
    return true;
}

void UnitSpawnViews::ReturnModel(Unit& unit) {
    UnitViewComponent* view = ViewOf(unit);
    if (!view) return;
    view->unit = nullptr;
    engine::SpawnPool* pool = UnitPool();
    // A model from elsewhere is only hidden: the unit may still hold its view.
    if (pool && pool->IsSpawned(view->transform()))
        pool->Despawn(view->transform());
    else
        view->gameObject()->SetActive(false);
}

void UnitSpawnViews::DestroyDummy(Unit& unit) {
    if (UnitViewComponent* view = ViewOf(unit)) {
        view->unit = nullptr;
        engine::Object::Destroy(view->gameObject());
    }
}
