/*
 * Makes and removes the scene objects that show battle units: models, bars, ranges, road signs,
 * effects and popups, mostly taken from named spawn pools. A model method returns a view that
 * points at its unit; the later pieces find that view again through unit.View, which nothing here
 * writes, so the caller has to store it first. Pieces that must be taken back later are noted on
 * the view, and the removal methods read them from there and return them to their pools. Pooled
 * objects keep their components between uses, so each use sets the unit, target and state again.
 * Missing pools, templates or views are mostly answered by doing nothing or returning null.
 */
#include "battle/view/render/UnitSpawnViews.h"

#include <algorithm>
#include <typeinfo>

#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/Unit.h"
#include "battle/view/BattleScene.h"
#include "battle/view/hud/BattleTest.h"
#include "battle/view/hud/BloodBarView.h"
#include "battle/view/input/BattleBuildingBar.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/BattleRange.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "core/UILocalize.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/TouchWidgets.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "player/Accessors.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"

namespace {

engine::Vector3 ToScene(const FixVector3& v) {
    const FxVector3 p = BattleFxMath::ToVector3(v);
    return engine::Vector3{p.x, p.y, p.z};
}

// SetLayer is called on t and on each descendant in turn, so children attached after this call
// need a call of their own.
void SetLayerDeep(engine::Transform* t, int32_t layer) {
    // A layer the input never named leaves the objects where they are.
    if (layer < 0) return;
    t->gameObject()->SetLayer(layer);
    for (int32_t i = 0; i < t->childCount(); ++i) SetLayerDeep(t->GetChild(i), layer);
}

engine::SpawnPool* UnitPool() { return engine::PoolManager::Get("Unit"); }

// Back to the named pool when it made the object; an object from elsewhere is only hidden. A
// follower on a pooled object follows nothing until its next use: coming out again it would first
// place itself over the old target once more, only to be placed over the new one before anything
// is drawn.
void ReturnTo(const char* poolName, engine::Transform* t, bool followsTarget = false) {
    // Null is accepted because ReturnBar passes a parent that may not exist.
    if (!t) return;
    engine::SpawnPool* pool = engine::PoolManager::Get(poolName);
    if (pool && pool->IsSpawned(t)) {
        if (followsTarget)
            if (auto* follow = t->gameObject()->GetComponent<UIFollowTarget>()) follow->Target = nullptr;
        pool->Despawn(t);
    } else {
        t->gameObject()->SetActive(false);
    }
}

void ReturnBar(BloodBarView* bar) {
    // The view sits on the "Bar" child while the pool handed out its parent, so the parent goes
    // back. The follower is on that parent too, hence the true.
    if (bar) ReturnTo("UI", bar->transform()->parent(), true);
}

void ShowChild(engine::Transform* root, const char* name, bool shown) {
    if (engine::Transform* child = root ? root->Find(name) : nullptr) child->gameObject()->SetActive(shown);
}

// The unit a ray through this collider picks (the road sign's copy picks its hero's road sign).
void PickedAs(engine::GameObject* go, Unit* unit, bool roadSign) {
    // A pooled object may still carry this component from an earlier unit, so both fields are
    // written on each use.
    auto* picked = go->GetOrAddComponent<BattleUnitCollider>();
    picked->unit = unit;
    picked->roadSign = roadSign;
}

}  // namespace

UnitSpawnViews::UnitSpawnViews(engine::Transform* dummyRoot) : m_dummyRoot(dummyRoot) {}

void UnitSpawnViews::SetSideRoot(const BattleInfo* info, engine::Transform* root) {
    // One entry per battle side, matched by pointer: setting a root again for the same info
    // replaces the old one instead of adding a second.
    for (auto& [key, value] : m_sideRoots)
        if (key == info) {
            value = root;
            return;
        }
    m_sideRoots.emplace_back(info, root);
}

void UnitSpawnViews::SetCamera(engine::Camera* camera) { m_camera = camera; }

engine::Camera* UnitSpawnViews::Camera() const {
    // The camera that was set wins. Without one the latest battle scene's camera is used, and null
    // comes back when there is no scene either.
    if (engine::Camera* camera = m_camera.Get()) return camera;
    return BattleScene::Latest() ? BattleScene::Latest()->GameCamera : nullptr;
}

UIFollowTarget* UnitSpawnViews::Follower(engine::Transform& widget) {
    // A follower from an earlier use is returned with its old settings, so callers set Camera and
    // Target themselves.
    if (auto* follow = widget.gameObject()->GetComponent<UIFollowTarget>()) return follow;
    // The canvas is looked up by name only when a new follower is needed and none is known yet; if
    // "UIRoot" is not found, the next new follower tries again.
    if (!m_uiCanvas)
        if (engine::GameObject* root = engine::GameObject::Find("UIRoot"))
            m_uiCanvas = root->GetComponent<engine::Canvas>();
    auto* follow = widget.gameObject()->AddComponent<UIFollowTarget>();
    follow->canvasValue = m_uiCanvas;
    return follow;
}

// Null when no root was set for the unit's side; HeroRoadSign then falls back to the model's
// parent.
engine::Transform* UnitSpawnViews::SideRoot(Unit& unit) const {
    const BattleInfo* info = &unit.battle.BattleInfo();
    for (const auto& [key, value] : m_sideRoots)
        if (key == info) return value.Get();
    return nullptr;
}

UnitViewComponent* UnitSpawnViews::ViewOf(const Unit& unit) { return UnitViewComponent::Of(unit.View); }

BloodBarView* UnitSpawnViews::BarOf(const Unit& unit) {
    // Told by its own type: the bar is final, and a cast through the class tree costs far more.
    auto shown = [](BloodBar* bar) {
        // The null test has to come first: typeid on a dereferenced null pointer throws. A bar of
        // another type counts as no bar.
        return bar && typeid(*bar) == typeid(BloodBarView) ? static_cast<BloodBarView*>(bar) : nullptr;
    };
    // Monsters first: most bars are theirs, and a cast that fails costs the most.
    if (const auto* monster = dynamic_cast<const Monster*>(&unit)) return shown(monster->BloodBar);
    if (const auto* tower = dynamic_cast<const Tower*>(&unit)) return shown(tower->BloodBar);
    return nullptr;
}

// ---- models ----------------------------------------------------------------------------------

UnitViewComponent* UnitSpawnViews::Model(Unit& unit, const std::string& model, const char* layer) {
    // The common start of the pooled models: spawn by name, set the layer, tie the view to the
    // unit. Position, scale and animation are left to the callers, which pass a null result on.
    engine::SpawnPool* pool = UnitPool();
    // A name the pool has no template for spawns nothing: the spawn's own look-up tells.
    if (!pool || model.empty()) return nullptr;
    engine::Transform* t = pool->Spawn(model);
    if (!t) return nullptr;
    // A null layer name, as SampleModel gives, keeps the layers the object already has.
    if (layer) SetLayerDeep(t, engine::LayerMask::NameToLayer(layer));
    auto* view = t->gameObject()->GetOrAddComponent<UnitViewComponent>();
    // The view may come from the pool with the component of an earlier unit, so its unit is
    // replaced here.
    view->unit = &unit;
    view->SetState(table::AnimState::run);
    return view;
}

UnitView* UnitSpawnViews::TowerModel(Unit& unit, const std::string& model, const FixVector3& pos, float scale) {
    UnitViewComponent* view = Model(unit, model, "Tower");
    if (!view) return nullptr;
    view->transform()->SetLocalPosition(ToScene(pos));
    // Played first and stopped after, so the tower is left in its stand state without running it.
    // The other order would leave the animation going.
    view->PlayState(table::AnimState::stand, 1.0f);
    view->StopAnim();
    view->SetScale(scale);
    return view;
}

UnitView* UnitSpawnViews::MonsterModel(Unit& unit, const std::string& model, const FixVector3& pos, float scale) {
    UnitViewComponent* view = Model(unit, model, "Monster");
    if (!view) return nullptr;
    // The height is dropped, unlike for towers and heroes: a position of (3, 2, 7) puts the
    // monster at (3, 0, 7).
    view->transform()->SetLocalPosition(engine::Vector3{ToScene(pos).x, 0.0f, ToScene(pos).z});
    view->SetScale(scale);
    return view;
}

// Takes no scale: the model keeps the one it comes with from the pool.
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
        // This object belongs to no pool, so ReturnModel only hides it. Model did not run for it,
        // which is why the unit is set here.
        view = engine::GameObject::Create("Sprite")->AddComponent<UnitViewComponent>();
        view->unit = &unit;
    }
    view->transform()->SetLocalPosition(ToScene(pos));
    // The reverse of TowerModel's order: whatever ran before is stopped, then the startup
    // animation plays on.
    view->StopAnim();
    view->SetScale(scale);
    view->PlayState(table::AnimState::startup, 1.0f);
    return view;
}

// Sets neither position nor layer; placing the sample is left to the caller.
UnitView* UnitSpawnViews::SampleModel(Unit& unit, const std::string& model, float scale) {
    UnitViewComponent* view = Model(unit, model, nullptr);
    if (!view) return nullptr;
    view->SetScale(scale);
    view->PlayState(table::AnimState::stand, 1.0f);
    return view;
}

UnitView* UnitSpawnViews::DummyObject(Unit& unit, const std::string& name, const FixVector3& pos) {
    engine::GameObject* go = engine::GameObject::Create(name);
    // Parented before it is placed: SetPosition takes a scene position, so an offset of the root
    // does not shift the dummy. Without a root it stays at the top of the scene.
    if (engine::Transform* root = m_dummyRoot.Get()) go->transform()->SetParent(root, false);
    go->transform()->SetPosition(ToScene(pos));
    auto* view = go->AddComponent<UnitViewComponent>();
    view->unit = &unit;
    return view;
}

// ---- pieces of a spawn -----------------------------------------------------------------------

bool UnitSpawnViews::BuildingBar(Unit& unit, int32_t costTime) {
    // The bar and the "born" effect are independent: a missing bar template does not stop the
    // effect. The result tells only whether the effect was placed, so false can come back although
    // a bar is showing.
    if (engine::SpawnPool* ui = engine::PoolManager::Get("UI"); ui && ui->HasPrefab("BuildingBar"))
        if (engine::Transform* t = ui->Spawn("BuildingBar"))
            t->gameObject()->GetOrAddComponent<BattleBuildingBar>()->Init(Camera(), &unit, costTime,
                                                                          unit.battle.Owner());
    UnitViewComponent* view = ViewOf(unit);
    if (!view) return false;
    view->SetToUpgradeMat();
    engine::SpawnPool* effects = engine::PoolManager::Get("Effect");
    engine::Transform* born =
        effects && effects->HasPrefab("born") ? effects->Spawn("born", view->transform()) : nullptr;
    if (!born) return false;
    born->SetLocalPosition(engine::Vector3{});
    // Noted on the view because DespawnBornEffect finds the effect only through this field.
    view->BornEffect = born;
    return true;
}

void UnitSpawnViews::DamagePanel(Unit& unit) {
    UnitViewComponent* view = ViewOf(unit);
    engine::SpawnPool* pool = engine::PoolManager::Get("UI");
    if (!view || !pool || !pool->HasPrefab("DamagePanel")) return;
    engine::Transform* t = pool->Spawn("DamagePanel");
    if (!t) return;
    // Follows the model's root, where the blood bar follows its head.
    UIFollowTarget* follow = Follower(*t);
    follow->Camera = Camera();
    follow->Target = view->transform();
    auto* panel = t->gameObject()->GetOrAddComponent<BattleTestDamagePanel>();
    panel->unit = &unit;
    view->DamagePanel = t->gameObject();
    // Made ready but hidden; view->DamagePanel keeps the object so that it can be shown later.
    t->gameObject()->SetActive(false);
}

void UnitSpawnViews::UnitRange(Unit& unit) {
    UnitViewComponent* view = ViewOf(unit);
    if (!view) return;
    // The range is kept on the view, from where ReturnTowerBars gives it back to the "Effect"
    // pool.
    if (BattleRange* range = BattleRange::CreateUnitRange(view->transform(), unit))
        view->BattleRange = range->gameObject();
}

void UnitSpawnViews::BoxCollider(Unit& unit, const std::string& model) {
    UnitViewComponent* view = ViewOf(unit);
    if (!view) return;
    const table::ModelDefine* row = unit.battle.Config().GetModelByModel(model);
    // Without a model row the heights count as 0: the smallest box at the model's foot.
    const float head = row ? static_cast<float>(row->Head) : 0.0f;
    const float center = row ? static_cast<float>(row->Center) : 0.0f;
    // The box is centred at the model's centre height, so the distance up to the head counts
    // twice. Head 0.7 and centre 0.5 give a cube of 0.4; head 1.2 and centre 0.5 give 1.4, which
    // is cut to 0.8 wide and deep and 1.0 high.
    const float s = std::max(2.0f * (head - center), 0.1f);
    auto* box = view->gameObject()->GetOrAddComponent<engine::BoxCollider>();
    box->size = engine::Vector3{std::min(s, 0.8f), std::min(s, 1.0f), std::min(s, 0.8f)};
    box->center = engine::Vector3{0, center, 0};
    PickedAs(view->gameObject(), &unit, false);
}

// Returns the view on the "Bar" child, not on the spawned root. Callers reach the root, and with
// it the "Name" child beside the bar, through the parent.
BloodBarView* UnitSpawnViews::NewBar(Unit& unit) {
    UnitViewComponent* view = ViewOf(unit);
    engine::SpawnPool* pool = engine::PoolManager::Get("UI");
    if (!view || !pool) return nullptr;
    engine::Transform* t = pool->Spawn("BloodBar");
    if (!t) return nullptr;
    engine::Transform* barTr = t->Find("Bar");
    if (!barTr) {
        // A bar template without its bar shows nothing: it goes straight back.
        pool->Despawn(t);
        return nullptr;
    }
    UIFollowTarget* follow = Follower(*t);
    follow->Camera = Camera();
    follow->Target = view->GetAttachTr(table::AttachPos::Head);
    follow->AdjustPos = engine::Vector2{0, 10};
    // The root is switched on here; the callers then show or hide only the "Bar" and "Name"
    // children, so the follower on the root is not switched off with them.
    t->gameObject()->SetActive(true);
    return barTr->gameObject()->GetOrAddComponent<BloodBarView>();
}

BloodBar* UnitSpawnViews::TowerBloodBar(Unit& unit) {
    // The tower's view settings come with its bar, as its spawn makes them: its noted state is run
    // again (the state a hidden tower restarts when shown).
    if (UnitViewComponent* view = ViewOf(unit)) view->SetState(table::AnimState::run);
    BloodBarView* bar = NewBar(unit);
    if (!bar) return nullptr;
    bar->transform()->SetLocalScale(engine::Vector3{1.5f, 1.0f, 1.0f});
    // A tower's bar starts hidden, and its name is switched off as well.
    bar->gameObject()->SetActive(false);
    ShowChild(bar->transform()->parent(), "Name", false);
    bar->Init(false);
    return bar;
}

// The flag decides the whole look: a named monster shows bar and name from the start, an unnamed
// one hides both and its text is not used.
BloodBar* UnitSpawnViews::MonsterBloodBar(Unit& unit, float width, float height, bool named, const std::string& text) {
    BloodBarView* bar = NewBar(unit);
    if (!bar) return nullptr;
    bar->transform()->SetLocalScale(engine::Vector3{width, height, 1.0f});
    engine::Transform* root = bar->transform()->parent();
    ShowChild(root, "Name", named);
    bar->gameObject()->SetActive(named);
    if (named)
        if (engine::Transform* name = root->Find("Name"))
            if (auto* label = name->gameObject()->GetComponent<engine::Text>())
                label->SetText(Corvane::UILocalize::Get(text));
    // Runs after the scale and visibility are set, with the same flag that chose them.
    bar->Init(named);
    return bar;
}

void UnitSpawnViews::Bifrost(Unit&, const FixVector3& pos) {
    engine::SpawnPool* pool = engine::PoolManager::Get("MinorEffect");
    if (!pool || !pool->HasPrefab("bifrost")) return;
    if (engine::Transform* t = pool->Spawn("bifrost")) {
        t->SetPosition(ToScene(pos));
        // A pooled instance may still hold the rotation of its last use, so it is reset. The
        // effect is not noted on any view, and the unit plays no part.
        t->SetRotation(engine::Quaternion::identity());
    }
}

void UnitSpawnViews::DespawnBornEffect(Unit& unit) {
    UnitViewComponent* view = ViewOf(unit);
    if (!view) return;
    engine::Transform* born = view->BornEffect.Get();
    // Cleared before the effect is returned, so a second call finds nothing. ReturnTowerBars
    // relies on that when the effect has already been removed.
    view->BornEffect = nullptr;
    if (!born) return;
    engine::SpawnPool* pool = engine::PoolManager::Get("Effect");
    // Back under the pool's own object, so the model leaves nothing of it behind.
    if (pool && pool->IsSpawned(born)) {
        born->SetParent(pool->group());
        pool->Despawn(born);
    }
}

// Builds the tree marker, "signpost" and "RangeGo" with the hero's range under it. Each piece is
// looked for first and made only if missing, so a repeated call for the same hero completes the
// marker instead of doubling it.
void UnitSpawnViews::HeroRoadSign(Unit& unit, const std::string& model) {
    UnitViewComponent* view = ViewOf(unit);
    engine::SpawnPool* pool = UnitPool();
    if (!view || !pool || !pool->HasPrefab(model)) return;
    // Under the side's object, not under the model: the hero's tints must not reach the sign.
    engine::Transform* marker = view->RoadRange();
    if (!marker) {
        marker = engine::GameObject::Create("RoadSing")->transform();
        engine::Transform* parent = SideRoot(unit);
        // Without a root for the side the marker goes beside the model, under the same parent; if
        // the model has none, the marker stays at the top of the scene.
        if (!parent) parent = view->transform()->parent();
        if (parent) marker->SetParent(parent, false);
    }
    if (!marker->Find("signpost")) {
        engine::Transform* copy = pool->Spawn(model, marker);
        if (!copy) return;
        // The spawned copy is renamed so that the Find above recognises it on the next call.
        copy->gameObject()->SetName("signpost");
        copy->SetLocalPosition(engine::Vector3{});
        // The copy shows the move's target: the construction material, never animated.
        auto* copyView = copy->gameObject()->GetOrAddComponent<UnitViewComponent>();
        copyView->unit = &unit;
        copyView->StopAnim();
        copyView->SetToUpgradeMat();
        auto* box = copy->gameObject()->GetOrAddComponent<engine::BoxCollider>();
        // A fixed cube around the sign's origin, not the height-based box that BoxCollider works
        // out for models.
        box->size = engine::Vector3{0.8f, 0.8f, 0.8f};
        box->center = engine::Vector3{};
        PickedAs(copy->gameObject(), &unit, true);
    }
    engine::Transform* rangeGo = marker->Find("RangeGo");
    if (!rangeGo) {
        rangeGo = engine::GameObject::Create("RangeGo")->transform();
        rangeGo->SetParent(marker, false);
    }
    // A view that already holds a range keeps it, and no second "arrange" effect is spawned.
    if (!view->BattleRange.Get())
        if (BattleRange* range = BattleRange::CreateHeroRange(rangeGo, unit)) {
            view->BattleRange = range->gameObject();
            engine::SpawnPool* effects = engine::PoolManager::Get("Effect");
            if (effects && effects->HasPrefab("arrange"))
                if (engine::Transform* arrange = effects->Spawn("arrange", range->transform())) {
                    // Everything under the effect is hidden first, then one child is shown, so
                    // children left visible from an earlier use do not appear.
                    for (int32_t i = 0; i < arrange->childCount(); ++i)
                        arrange->GetChild(i)->gameObject()->SetActive(false);
                    ShowChild(arrange, "moveprompt1", true);
                }
        }
    // The sign has to be on the view before its visibility can be set through the view. It starts
    // hidden.
    view->SetRoadSign(marker);
    view->SetRoadSignVisible(false);
    // Last, so that the signpost, the range and its effect are all in the tree by now and get the
    // layer too.
    SetLayerDeep(marker, engine::LayerMask::NameToLayer("Hero"));
}

// ---- removal ---------------------------------------------------------------------------------

void UnitSpawnViews::ReturnTowerBars(Unit& unit) {
    if (UnitViewComponent* view = ViewOf(unit)) {
        if (engine::GameObject* bar = view->BuildingBar.Get()) ReturnTo("UI", bar->transform());
        // Cleared after the return, so a repeated call does not give back an object that may by
        // then serve another unit. The same holds for the range.
        view->BuildingBar = nullptr;
        if (engine::GameObject* range = view->BattleRange.Get()) ReturnTo("Effect", range->transform());
        view->BattleRange = nullptr;
        // A tower removed while still being built: its "born" must not go back to the pool on the
        // model.
        DespawnBornEffect(unit);
    }
    // Outside the view check: the bar is read from the unit itself and goes back even when the
    // view is gone.
    ReturnBar(BarOf(unit));
}

void UnitSpawnViews::ReturnMonsterBar(Unit& unit) { ReturnBar(BarOf(unit)); }

void UnitSpawnViews::DespawnEffect(Unit& unit) {
    if (UnitViewComponent* view = ViewOf(unit)) view->DespawnEffect();
}

bool UnitSpawnViews::PlayDeath(Unit& unit) {
    UnitViewComponent* view = ViewOf(unit);
    // False tells the caller that no death animation is running: there is no view, no animator, or
    // no "death" state in it.
    if (!view || !view->Anim() || !view->Anim()->GetState("death")) return false;
    view->PlayState(table::AnimState::death, 1.0f);
    return true;
}

void UnitSpawnViews::ReturnModel(Unit& unit) {
    // Call this after the bars, range and effects are returned. Once the model is back in the
    // pool, its view can belong to another unit, and a late clean-up through the old one would
    // reach that unit's pieces.
    UnitViewComponent* view = ViewOf(unit);
    if (!view) return;
    view->unit = nullptr;
    // A pooled model picks no unit until it is given to the next one.
    if (auto* picked = view->gameObject()->GetComponent<BattleUnitCollider>()) picked->unit = nullptr;
    // A model from elsewhere is only hidden: the unit may still hold its view.
    ReturnTo("Unit", view->transform());
}

void UnitSpawnViews::DestroyDummy(Unit& unit) {
    if (UnitViewComponent* view = ViewOf(unit)) {
        // Dummies come from no pool, so the object is destroyed rather than returned; the unit is
        // unhooked first so the view stops pointing at it.
        view->unit = nullptr;
        engine::Object::Destroy(view->gameObject());
    }
}

void UnitSpawnViews::GoldPopup(Unit& unit, int32_t gold) {
    UnitViewComponent* view = ViewOf(unit);
    engine::SpawnPool* pool = engine::PoolManager::Get("UI");
    if (!view || !pool) return;
    engine::Transform* t = pool->Spawn("TipsAddItem");
    if (!t) return;
    if (auto* icon = t->gameObject()->GetComponentInChildren<ItemIcon>(true)) icon->UpdateIcon(GoldItemId, gold);
    // Placed once where the model shows now; the tip stays there while the model walks on.
    UIFollowTarget* follow = Follower(*t);
    follow->Camera = Camera();
    follow->Target = view->transform();
    // Follow places the tip at once, while the target is still set. Clearing the target before
    // this call would leave the tip unplaced.
    follow->Follow();
    follow->Target = nullptr;
    // Goes back to the pool after PopupSeconds; its follower already has no target then, so the
    // next use starts without one.
    pool->Despawn(t, PopupSeconds);
}

int64_t UnitSpawnViews::LocalPlayerUid() const { return accessors::LoadedPlayerId(); }
