// Units' models, bars and markers through the real spawn views on a bare engine: a fight shown
// with them answers the battle as the recorders do (no call changes its hash), the bars follow the
// head point as their kind asks, colliders pick their unit, a tower under construction shows the
// construction material and "born" until its time is over, the kill's gold pop-up, and the hero's
// road sign (a hidden copy of its model in the construction material, on the route's last cell).
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "battle/run/FixtureSide.h"
#include "battle/run/ViewHashCheck.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/view/BattleAssets.h"
#include "battle/view/hud/BloodBarView.h"
#include "battle/view/input/BattleBuildingBar.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/BattleRange.h"
#include "battle/view/render/MapView.h"
#include "battle/view/render/UnitSpawnViews.h"
#include "battle/view/render/UnitViewComponent.h"
#include "battle/view/render/ViewMarkers.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/TouchWidgets.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Material.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "tests/battle/skills/WholeFight.h"

namespace {

// The template is switched off after it is made, so the source object itself stays hidden. Callers
// add its parts and components before the PrefabPool takes it.
engine::GameObject* Template(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);
    return go;
}

// The clips carry a name and a length and nothing else. At one second each, a test can tell which
// clip plays but not how a pose looks.
void AddClips(engine::GameObject* go, std::initializer_list<const char*> names) {
    auto* anim = go->AddComponent<engine::Animation>();
    for (const char* name : names) {
        engine::AnimationClip clip;
        clip.name = name;
        clip.length = 1.0f;
        anim->AddClip(std::move(clip));
    }
}

// Holds the four pools the views spawn from. No test hands a pool to UnitSpawnViews, so the names
// "Unit", "UI", "Effect" and "MinorEffect" must stay as they are here. Models are made from
// "goblin" and "archer" only.
class UnitSpawnViewsTest : public EngineTest {
protected:
    UnitSpawnViewsTest() {
        battleview::RegisterBattleAssets();
        engine::SpawnPool* units = engine::PoolManager::Create("Unit");
        // The goblin has neither a "Rotate" child nor a renderer, and the test of turning relies
        // on the first. "frozen" is there as the replacement for "run" in the buff test.
        engine::GameObject* goblin = Template("goblin");
        AddClips(goblin, {"run", "frozen", "death"});
        units->CreatePrefabPool(std::make_unique<engine::PrefabPool>(goblin));
        engine::GameObject* archer = Template("archer");
        // The archer is the model that can turn. Its renderer sits on the turning part and starts
        // with the shader named by TDShaderName, and the construction tests read the material of
        // this renderer.
        engine::GameObject* rotate = engine::GameObject::Create("Rotate");
        rotate->transform()->SetParent(archer->transform(), false);
        auto material = std::make_shared<engine::Material>();
        material->shader = UnitViewComponent::TDShaderName;
        rotate->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        AddClips(archer, {"stand", "attack", "death"});
        units->CreatePrefabPool(std::make_unique<engine::PrefabPool>(archer));

        ui = engine::PoolManager::Create("UI");
        // Real widget templates are used here, as the tests look up parts inside them: the "Name"
        // beside a blood bar, the ItemIcon of a tip and the BattleBuildingBar.
        for (const char* widget : {"BloodBar", "TipsAddItem", "BuildingBar"})
            ui->CreatePrefabPool(
                std::make_unique<engine::PrefabPool>(engine::TemplateBuilders::Build("BattleWidget", widget)));

        effects = engine::PoolManager::Create("Effect");
        // The range and arrange effects need their named children, since the views look parts up
        // by name. The road sign test checks that one moveprompt is on and the other off.
        engine::GameObject* range = Template("range");
        for (const char* part : {"Roundrange1", "Roundrange2", "skillscircle"})
            engine::GameObject::Create(part)->transform()->SetParent(range->transform(), false);
        effects->CreatePrefabPool(std::make_unique<engine::PrefabPool>(range));
        engine::GameObject* arrange = Template("arrange");
        for (const char* part : {"moveprompt1", "moveprompt2"})
            engine::GameObject::Create(part)->transform()->SetParent(arrange->transform(), false);
        effects->CreatePrefabPool(std::make_unique<engine::PrefabPool>(arrange));
        effects->CreatePrefabPool(std::make_unique<engine::PrefabPool>(Template("born")));
        minor = engine::PoolManager::Create("MinorEffect");
        minor->CreatePrefabPool(std::make_unique<engine::PrefabPool>(Template("bifrost")));
    }
    // Pools are reached through static calls on PoolManager and not owned by the fixture. They are
    // dropped here so that the next test can create pools of the same names and count from zero.
    ~UnitSpawnViewsTest() override { engine::PoolManager::DestroyAll(); }

    // Kept so that tests can ask what is still out, through spawnedCount and IsSpawned. The "Unit"
    // pool is not kept: a returned model is recognised by its inactive object or its cleared
    // links.
    engine::SpawnPool* ui = nullptr;
    engine::SpawnPool* effects = nullptr;
    engine::SpawnPool* minor = nullptr;
};

// Both towers under construction and instant ones, kills with gold: every spawn piece is asked.
std::unique_ptr<table::Config> FightConfig() {
    std::unique_ptr<table::Config> config = wholefight::MakeConfig();
    // The build time lets a tower pass through construction and finish within a test. The gold of
    // 5 is the number expected later in "gold popup 5" and as the icon's count.
    config->Tower[0].CostTime = 2;
    config->Monster[0].Gold = 5;
    return config;
}

// Both runs of the hash test must get exactly these calls in this order, or their states would
// differ for a reason that has nothing to do with the views. The last argument is the one that
// asks for construction.
void BuildTwo(BattleRun& run) {
    for (int32_t x : {0, 9})
        run.Side().Actions->SpawnTower(wholefight::kTowerBase, FixVector2(Fix64(x), Fix64(1)), Fix64(), Fix64(), false,
                                       true);
}

// Two sides are made from the same config, one with real views inside a checker and one with the
// recorder. They are stepped together, so a view that changed the battle shows up as a hash
// difference or as a violation.
TEST_F(UnitSpawnViewsTest, AFightShownWithRealViewsAnswersTheBattleAsTheRecordersDo) {
    static const std::unique_ptr<table::Config> config = FightConfig();
    auto check = std::make_shared<ViewHashCheck>();
    BattleSystems real;
    // The wrapper stands between the battle and the real views, so each call can be compared by
    // hash. Unwrapped views would leave the check with nothing to look at.
    real.Views.UnitViews = check->Wrap(std::make_shared<UnitSpawnViews>());
    BattleSystems recorded;
    auto recorder = std::make_shared<UnitSpawnViewRecorder>();
    recorded.Views.UnitViews = recorder;
    // The two numbers are towers and monsters, in that order: later tests ask for 0 and 2 and read
    // two monsters. Both sides need the same pair.
    auto shown = wholefight::MakeSide(*config, real, 8, 24);
    auto plain = wholefight::MakeSide(*config, recorded, 8, 24);
    BattleRun& a = *shown;
    BattleRun& b = *plain;
    // The hash function can be set only now, because it reads the run that MakeSide has just
    // returned. The lambda holds a reference, so the run must outlive the calls being checked.
    check->Watch([&a] { return a.StateHash(); });
    check->CheckFirstCallsOnly(200);
    BuildTwo(a);
    BuildTwo(b);
    ASSERT_FALSE(a.Side().Towers.empty());
    // Without a model and a bar the views would have had little to do, and equal hashes would
    // prove nothing. These checks make sure something is really shown.
    ASSERT_NE(a.Side().Monsters.front()->View, nullptr);
    ASSERT_NE(static_cast<Monster*>(a.Side().Monsters.front())->BloodBar, nullptr);
    EXPECT_GT(effects->spawnedCount(), 0) << "born and range effects";
    // At most 900 frames, fewer if the fight ends first. Only the shown side gets UpdateView and
    // engine time. The hash is compared in each frame, so a failure names the first frame that
    // differs.
    for (int32_t frame = 0; frame < 900 && !a.IsOver(); ++frame) {
        a.Step();
        b.Step();
        a.Side().UpdateView(0.5f);
        Tick(0.05);
        ASSERT_EQ(a.StateHash(), b.StateHash()) << frame;
    }
    // An empty list of violations means something only if calls were checked, hence the count
    // first. The message reads front() only when the expectation fails, which is when the list has
    // an entry.
    EXPECT_GT(check->Checked, 0);
    EXPECT_TRUE(check->Violations.empty()) << check->Violations.front();
    auto asked = [&](const char* line) {
        return std::find(recorder->Lines.begin(), recorder->Lines.end(), line) != recorder->Lines.end();
    };
    // The recorder's lines show how far the fight got: a tower was finished and a kill paid its
    // gold. So the equal hashes above cover those calls as well.
    EXPECT_TRUE(asked("born returned"));
    EXPECT_TRUE(asked("gold popup 5"));
}

TEST_F(UnitSpawnViewsTest, BarsFollowTheHeadAndShowAsTheirKindAsks) {
    static const std::unique_ptr<table::Config> config = FightConfig();
    BattleSystems systems;
    systems.Views.UnitViews = std::make_shared<UnitSpawnViews>();
    auto run = wholefight::MakeSide(*config, systems, 1, 1);
    Battle& b = run->Side();
    auto* tower = static_cast<Tower*>(b.Towers.front());
    auto* bar = dynamic_cast<BloodBarView*>(tower->BloodBar);
    ASSERT_NE(bar, nullptr);
    // The follower sits on the bar's parent, the pooled holder, and the bar and "Name" are its
    // children. The bar can therefore be hidden while the holder stays spawned and keeps
    // following.
    auto* follow = bar->transform()->parent()->gameObject()->GetComponent<UIFollowTarget>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->Target.Get(), UnitSpawnViews::ViewOf(*tower)->GetAttachTr(table::AttachPos::Head));
    EXPECT_EQ(follow->AdjustPos, (engine::Vector2{0, 10}));
    EXPECT_EQ(bar->transform()->localScale(), (engine::Vector3{1.5f, 1, 1}));
    EXPECT_FALSE(bar->gameObject()->activeSelf()) << "a tower's bar shows with its first hit";
    EXPECT_FALSE(bar->transform()->parent()->Find("Name")->gameObject()->activeSelf());

    // A boss shows its bar and its name at once; the same row without the tag does not.
    table::MonsterDefine& row = config->Monster[0];
    row.HPLevel = table::HPLevel::HPLv4;
    row.Name = "Boss_Goblin";
    row.Tag = {12, static_cast<int32_t>(table::Tag::Boss)};
    auto* boss = b.Actions->SpawnMonster(row.id, FixVector2(Fix64(2), Fix64(8)), Fix64(), Fix64::One, Fix64::One, false,
                                         nullptr);
    // Boss and Train together must give the hidden bar. The first boss is already out and keeps
    // the bar it was given.
    row.Tag = {12, static_cast<int32_t>(table::Tag::Boss), static_cast<int32_t>(table::Tag::Train)};
    auto* trained = b.Actions->SpawnMonster(row.id, FixVector2(Fix64(3), Fix64(8)), Fix64(), Fix64::One, Fix64::One,
                                            false, nullptr);
    // Only the tags go back to plain. The level and the name stay changed, so the monster spawned
    // further down is still an HPLv4 row, but without the Boss tag.
    row.Tag = {12};
    auto* bossBar = dynamic_cast<BloodBarView*>(boss->BloodBar);
    auto* trainedBar = dynamic_cast<BloodBarView*>(trained->BloodBar);
    ASSERT_NE(bossBar, nullptr);
    ASSERT_NE(trainedBar, nullptr);
    EXPECT_TRUE(bossBar->gameObject()->activeSelf());
    EXPECT_EQ(bossBar->transform()->localScale(), (engine::Vector3{1.5f, 3.0f, 1}));
    engine::Transform* name = bossBar->transform()->parent()->Find("Name");
    EXPECT_TRUE(name->gameObject()->activeSelf());
    EXPECT_EQ(name->gameObject()->GetComponent<engine::Text>()->text(), "Boss_Goblin");
    EXPECT_FALSE(trainedBar->gameObject()->activeSelf()) << "a training boss gets the hidden bar";
    EXPECT_FALSE(trainedBar->transform()->parent()->Find("Name")->gameObject()->activeSelf());

    // Removal gives back the blood bar's holder, the range and the building bar; links cleared.
    engine::Transform* holder = bar->transform()->parent();
    // View and range are fetched before the despawn, as it clears the links that lead to them.
    // Reading the view afterwards still works because the model goes back to its pool and is not
    // destroyed.
    UnitViewComponent* view = UnitSpawnViews::ViewOf(*tower);
    engine::GameObject* range = view->BattleRange.Get();
    ASSERT_NE(range, nullptr);
    b.Actions->DespawnTower(tower);
    EXPECT_FALSE(ui->IsSpawned(holder));
    EXPECT_FALSE(effects->IsSpawned(range->transform()));
    EXPECT_EQ(view->BattleRange.Get(), nullptr);
    EXPECT_EQ(follow->Target.Get(), nullptr) << "a bar in the pool follows nothing";
    // The next unit's bar is the same holder again, over its own head.
    auto* next = b.Actions->SpawnMonster(row.id, FixVector2(Fix64(4), Fix64(8)), Fix64(), Fix64::One, Fix64::One, false,
                                         nullptr);
    auto* nextBar = dynamic_cast<BloodBarView*>(next->BloodBar);
    ASSERT_NE(nextBar, nullptr);
    // This must hold before the next check means anything: follow was taken from the tower's
    // holder, and it shows the new monster's head only if that same holder was handed out again.
    ASSERT_EQ(nextBar->transform()->parent(), holder);
    EXPECT_EQ(follow->Target.Get(), UnitSpawnViews::ViewOf(*next)->GetAttachTr(table::AttachPos::Head));
    engine::Transform* monsterBar = bossBar->transform()->parent();
    b.Actions->DespawnMonster(boss, false, false, true, false);
    EXPECT_FALSE(ui->IsSpawned(monsterBar));
}

TEST_F(UnitSpawnViewsTest, CollidersAreSizedFromTheModelRowAndPickTheirUnitWhileItHasIt) {
    static const std::unique_ptr<table::Config> config = FightConfig();
    BattleSystems systems;
    systems.Views.UnitViews = std::make_shared<UnitSpawnViews>();
    auto run = wholefight::MakeSide(*config, systems, 1, 1);
    Battle& b = run->Side();
    struct Case {
        Unit* unit;
        engine::Vector3 size;
        float center;
    };
    // goblin: Head 1, Center 0.5 (a 1-high box, narrower ones clamped); archer: Head = Center.
    for (const Case& c :
         {Case{b.Monsters.front(), {0.8f, 1.0f, 0.8f}, 0.5f}, Case{b.Towers.front(), {0.1f, 0.1f, 0.1f}, 0.0f}}) {
        // The unit is found through the collider's component on the model, so the model, its box
        // and the unit link have to be on one object.
        engine::GameObject* model = UnitSpawnViews::ViewOf(*c.unit)->gameObject();
        auto* box = model->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->size, c.size);
        EXPECT_FLOAT_EQ(box->center.y, c.center);
        EXPECT_EQ(model->GetComponent<BattleUnitCollider>()->unit, c.unit);
    }
    // The model is remembered first, since the monster can no longer be asked for it after the
    // despawn. A link left on the pooled model would let a touch pick a unit that is gone.
    engine::GameObject* model = UnitSpawnViews::ViewOf(*b.Monsters.front())->gameObject();
    b.Actions->DespawnMonster(static_cast<Monster*>(b.Monsters.front()), false, false, true, false);
    EXPECT_EQ(model->GetComponent<BattleUnitCollider>()->unit, nullptr) << "a pooled model picks nobody";
}

TEST_F(UnitSpawnViewsTest, ATowerUnderConstructionShowsItsMaterialAndBornUntilItsTimeIsOver) {
    static const std::unique_ptr<table::Config> config = FightConfig();
    BattleSystems systems;
    systems.Views.UnitViews = std::make_shared<UnitSpawnViews>();
    // The side starts empty, so the tower spawned below is the only unit and the effects belong to
    // it.
    auto run = wholefight::MakeSide(*config, systems, 0, 0);
    Battle& b = run->Side();
    Tower* tower =
        b.Actions->SpawnTower(wholefight::kTowerBase, FixVector2(Fix64(4), Fix64(1)), Fix64(), Fix64(), false, true);
    ASSERT_NE(tower, nullptr);
    UnitViewComponent* view = UnitSpawnViews::ViewOf(*tower);
    ASSERT_NE(view, nullptr);
    auto* renderer = view->gameObject()->GetComponentInChildren<engine::Renderer>(true);
    EXPECT_EQ(renderer->sharedMaterial()->name, "TowerUpgrade");
    // The effect's transform is kept apart from the view's link, which is emptied when
    // construction ends. The checks after the loop need the object itself to ask whether it went
    // back.
    engine::Transform* born = view->BornEffect.Get();
    ASSERT_NE(born, nullptr);
    EXPECT_TRUE(born->IsChildOf(view->transform()));
    ASSERT_NE(view->BuildingBar.Get(), nullptr);
    EXPECT_NE(view->BuildingBar->GetComponent<BattleBuildingBar>(), nullptr);

    // Only the battle is stepped and no engine time passes, so it is the simulation that ends the
    // construction. The limit of 200 frames keeps a tower that never finishes from hanging the
    // test.
    for (int32_t frame = 0; frame < 200 && view->BornEffect.Get(); ++frame) run->Step();
    EXPECT_EQ(view->BornEffect.Get(), nullptr);
    EXPECT_FALSE(effects->IsSpawned(born));
    // The model and the effect return to different pools. If the effect stayed a child, the next
    // unit using this model would appear with it.
    EXPECT_FALSE(born->IsChildOf(view->transform())) << "the pooled model keeps nothing of it";
    EXPECT_EQ(renderer->sharedMaterial()->name, "TowerNormal") << "the start of work restores the material";

    // A second UnitSpawnViews is used on purpose beside the battle's own. It still spawns into the
    // fixture's pool, so the pools are shared and not held by one instance.
    UnitSpawnViews views;
    views.Bifrost(*tower, FixVector3(Fix64(4), Fix64(0), Fix64(1)));
    ASSERT_EQ(minor->spawnedCount(), 1);

    // Removed while still being built: the model goes back without its "born".
    Tower* early =
        b.Actions->SpawnTower(wholefight::kTowerBase, FixVector2(Fix64(6), Fix64(1)), Fix64(), Fix64(), false, true);
    ASSERT_NE(early, nullptr);
    // Taken before the despawn for the same reason as above. This tower gets no step, so its
    // construction is certainly unfinished when it is removed.
    engine::Transform* burning = UnitSpawnViews::ViewOf(*early)->BornEffect.Get();
    ASSERT_NE(burning, nullptr);
    b.Actions->DespawnTower(early);
    EXPECT_FALSE(effects->IsSpawned(burning));
}

TEST_F(UnitSpawnViewsTest, TheGoldPopUpShowsTheGoldItemWhereTheModelIsAndGoesBack) {
    static const std::unique_ptr<table::Config> config = FightConfig();
    BattleSystems systems;
    systems.Views.UnitViews = std::make_shared<UnitSpawnViews>();
    auto run = wholefight::MakeSide(*config, systems, 0, 1);
    Monster* monster = static_cast<Monster*>(run->Side().Monsters.front());
    // A kill that pays, unlike the despawns in the tests above: the first two flags are set here
    // and false there. The pop-up has to find its place while the model is still known.
    run->Side().Actions->DespawnMonster(monster, true, true, true, false);
    ASSERT_EQ(ui->spawnedCount(), 1) << "the tip; the bar went back";
    auto* icon = ui->group()->gameObject()->GetComponentInChildren<ItemIcon>(false);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->m_item_id, UnitSpawnViews::GoldItemId);
    EXPECT_EQ(icon->m_item_count, 5);
    // Twelve ticks of 0.1 make 1.2 seconds, enough for the tip to end and return itself to the
    // pool.
    for (int i = 0; i < 12; ++i) Tick(0.1);
    EXPECT_EQ(ui->spawnedCount(), 0);
    // A fresh instance is asked before and after the player exists, so no answer can be remembered
    // from one to the other: 0 without a PlayerSystem, then the id 77.
    EXPECT_EQ(UnitSpawnViews().LocalPlayerUid(), 0) << "nobody signed in";
    auto* players = engine::GameObject::Create("Players")->AddComponent<PlayerSystem>();
    players->m_player = std::make_unique<PlayerModel>();
    players->m_player->m_player_id = 77;
    EXPECT_EQ(UnitSpawnViews().LocalPlayerUid(), 77) << "a PvP kill shows its gold on this player's side only";
}

TEST_F(UnitSpawnViewsTest, ANewTipsFollowerIsHandedTheCanvasOfTheUIRootThatStandsNow) {
    // The canvas remembered from one new follower goes to the next only while it lives: a UIRoot
    // built anew must be the one the next new follower places on.
    static const std::unique_ptr<table::Config> config = FightConfig();
    BattleSystems systems;
    systems.Views.UnitViews = std::make_shared<UnitSpawnViews>();
    auto run = wholefight::MakeSide(*config, systems, 0, 2);
    ASSERT_GE(run->Side().Monsters.size(), 2u);
    // The pointers are copied out first, because the side's own list may change when the first
    // monster is removed.
    std::vector<Monster*> monsters;
    for (Unit* unit : run->Side().Monsters) monsters.push_back(static_cast<Monster*>(unit));
    // Blood bars have a UIFollowTarget too, so followers are kept only if an ItemIcon lies under
    // them. Pooled, inactive ones are left out by the false.
    auto tipCanvases = [&] {
        std::vector<engine::Canvas*> canvases;
        for (auto* follow : ui->group()->gameObject()->GetComponentsInChildren<UIFollowTarget>(false))
            if (follow->gameObject()->GetComponentInChildren<ItemIcon>(true))
                canvases.push_back(follow->canvasValue.Get());
        return canvases;
    };
    engine::GameObject* first = engine::GameObject::Create("UIRoot");
    auto* firstCanvas = first->AddComponent<engine::Canvas>();
    run->Side().Actions->DespawnMonster(monsters[0], true, true, true, false);
    EXPECT_EQ(tipCanvases(), std::vector<engine::Canvas*>{firstCanvas});
    // Destroyed at once and not at the end of the frame. Otherwise two objects named "UIRoot"
    // would stand together and Find could return the old one, which the assertion below rules out.
    engine::Object::DestroyImmediate(first);
    engine::GameObject* second = engine::GameObject::Create("UIRoot");
    auto* secondCanvas = second->AddComponent<engine::Canvas>();
    ASSERT_EQ(engine::GameObject::Find("UIRoot"), second);
    // No time passes between the two kills, so the first tip cannot have gone back. The pool has
    // to make a new follower, and only a new one is given a canvas here.
    run->Side().Actions->DespawnMonster(monsters[1], true, true, true, false);
    const std::vector<engine::Canvas*> canvases = tipCanvases();
    ASSERT_EQ(canvases.size(), 2u) << "the first tip is still out, so the second is a new one";
    EXPECT_EQ(canvases[1], secondCanvas);
}

TEST_F(UnitSpawnViewsTest, AViewTurnsOnlyWithATurningPartAndAllowingRowAndPlacesItsPoints) {
    auto run = FixtureSide::Make(FixtureOptions{});
    ASSERT_TRUE(run);
    UnitSpawnViews views;
    // A copy of the row, as the fixture's config is shared and must not be changed. The towers
    // here are built directly, without the spawn actions, so their models are asked for by hand.
    table::TowerDefine row = *FixtureSide::Config().GetTowerByid(FixtureSide::TowerRowID);
    row.Rotate = false;
    Tower fixed((*run)->Side().Units(), row, true, false, 1);
    auto* view = static_cast<UnitViewComponent*>(views.TowerModel(fixed, "archer", FixVector3(), 1.0f));
    ASSERT_NE(view, nullptr);
    const engine::Vector3 before = view->RotatePart()->eulerAngles();
    view->FaceToPos(FixVector2(Fix64(5), Fix64(0)), true, false);
    EXPECT_EQ(view->RotatePart()->eulerAngles(), before) << "a row with Rotate false never turns";

    // Another copy, so that the row the first tower was made from keeps Rotate false.
    table::TowerDefine turning = row;
    turning.Rotate = true;
    Tower turner((*run)->Side().Units(), turning, true, false, 1);
    auto* tv = static_cast<UnitViewComponent*>(views.TowerModel(turner, "archer", FixVector3(), 1.0f));
    // Set by hand because no spawn action did it. PlayDeath and ReturnModel below are given only
    // the unit and reach the model through this link.
    turner.View = tv;
    tv->FaceToDir(Dir::Down, true, false);
    const engine::Vector3 down = tv->RotatePart()->eulerAngles();
    // The turn to Right moves the part away from Down first. Without it, Invalid could do nothing
    // at all and still pass.
    tv->FaceToDir(Dir::Right, true, false);
    tv->FaceToDir(Dir::Invalid, true, false);
    EXPECT_NEAR(tv->RotatePart()->eulerAngles().y, down.y, 0.01f) << "Invalid turns as Down";
    tv->FaceToDir(Dir::Up, true, true);
    EXPECT_NEAR(tv->RotatePart()->eulerAngles().y, down.y, 0.01f) << "back set: away from the cell above";

    // With Scale 2 and Head 3 the head point is expected at 3 / 2 = 1.5. Foot 1 is expected at
    // 1.0, so the foot is not divided by the scale.
    turner.Prop->Scale = Fix64(2);
    turner.Prop->Head = Fix64(3);
    turner.Prop->Foot = Fix64(1);
    EXPECT_FLOAT_EQ(tv->GetAttachTr(table::AttachPos::Head)->localPosition().y, 1.5f);
    EXPECT_FLOAT_EQ(tv->GetAttachTr(table::AttachPos::Foot)->localPosition().y, 1.0f);
    // Asking twice must give the same transform. Effects and bars hang on these points, so a new
    // one per call would scatter them.
    EXPECT_EQ(tv->GetAttachTr(table::AttachPos::Head), tv->GetAttachTr(table::AttachPos::Head));

    // A model without "Rotate" or "Character" never turns, whatever the unit.
    Tower bare((*run)->Side().Units(), turning, true, false, 1);
    auto* gv = static_cast<UnitViewComponent*>(views.TowerModel(bare, "goblin", FixVector3(), 1.0f));
    ASSERT_NE(gv, nullptr);
    EXPECT_FALSE(gv->CanRotate());
    const engine::Vector3 still = gv->transform()->eulerAngles();
    gv->FaceToPos(FixVector2(Fix64(5), Fix64(0)), true, false);
    EXPECT_EQ(gv->transform()->eulerAngles(), still);

    EXPECT_TRUE(views.PlayDeath(turner));
    views.ReturnModel(turner);
    EXPECT_FALSE(tv->gameObject()->activeSelf()) << "back in the pool";
    // The link set by hand is cleared by hand, as the model now belongs to the pool and may be
    // given to another unit.
    turner.View = nullptr;
}

// The shown buff state of a running monster: a "run" replacement starts at once and "run" comes
// back when it ends; hidden and shown again, the state restarts and the bar shows; a paused unit's
// despawn keeps its effects but still loses the outline and the construction material.
TEST_F(UnitSpawnViewsTest, AMonstersShownStateFollowsItsBuffsAtOnce) {
    static const std::unique_ptr<table::Config> config = FightConfig();
    BattleSystems systems;
    systems.Views.UnitViews = std::make_shared<UnitSpawnViews>();
    auto run = wholefight::MakeSide(*config, systems, 0, 1);
    auto* monster = static_cast<Monster*>(run->Side().Monsters.front());
    // Three steps bring the monster from its spawn into state 1. The run state needs to be the
    // current one before a replacement for "run" can be seen.
    for (int i = 0; i < 3; ++i) run->Step();
    ASSERT_EQ(monster->Fsm->CurrentState(), 1) << "walking";
    UnitViewComponent* view = UnitSpawnViews::ViewOf(*monster);
    engine::Animation* anim = view->Anim();
    view->PlayState(table::AnimState::run, 1.0f);

    UnitEffects frozen;
    frozen.ReplaceAnim.insert({"run", "frozen"});
    // Each call hands over the whole set of effects, not an addition. That is why an empty
    // UnitEffects ends the replacement, the stop and the hiding in turn.
    view->AttachEffect(frozen);
    EXPECT_TRUE(anim->IsPlaying("frozen")) << "the replacement starts at once";
    view->AttachEffect(UnitEffects{});
    // The time lets the change of clips finish. Right after the call, "frozen" could still count
    // as playing while "run" comes in.
    Tick(0.3);
    EXPECT_TRUE(anim->IsPlaying("run"));
    EXPECT_FALSE(anim->IsPlaying("frozen"));
    UnitEffects stopped;
    stopped.StopAnim = true;
    view->AttachEffect(stopped);
    EXPECT_FALSE(anim->enabled()) << "the walk stands still";
    view->AttachEffect(UnitEffects{});
    EXPECT_TRUE(anim->enabled()) << "a stopped walk walks on once the stop ends";
    EXPECT_EQ(view->State(), table::AnimState::run);
    EXPECT_TRUE(anim->IsPlaying("run"));

    auto* bar = dynamic_cast<BloodBarView*>(monster->BloodBar);
    ASSERT_NE(bar, nullptr);
    UnitEffects hide;
    hide.Hide = true;
    view->AttachEffect(hide);
    EXPECT_FALSE(view->gameObject()->activeSelf());
    // Bar and animation are put out by hand while the monster is hidden. Finding both on again
    // afterwards proves that showing the monster restarts them, and not that they were left
    // running.
    bar->Hide();
    anim->Stop();
    view->AttachEffect(UnitEffects{});
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_TRUE(anim->IsPlaying("run"));
    EXPECT_TRUE(bar->gameObject()->activeSelf()) << "the bar shows with the monster";

    engine::GameObject* camera = engine::GameObject::Create("Camera");
    view->highlightValue = camera->AddComponent<Highlight>();
    UnitEffects burning;
    burning.Effects = {{table::AttachPos::Head, "born"}};
    view->AttachEffect(burning);
    view->AttachSelectionEffect();
    view->SetToUpgradeMat();
    // The pause must be set before DespawnEffect, since it decides what is kept: the effect on the
    // head stays, while the outline and the construction material go.
    monster->IsPause = true;
    view->DespawnEffect();
    EXPECT_NE(view->GetAttachTr(table::AttachPos::Head)->Find("born"), nullptr) << "a paused unit keeps its effects";
    EXPECT_EQ(view->highlightValue->Count(), 0);
    EXPECT_EQ(view->UpgradeRendererCount(), 0);
    // Put back so that the side is torn down with a monster in its ordinary state.
    monster->IsPause = false;
}

TEST_F(UnitSpawnViewsTest, TheRoadSignIsAHiddenUpgradeCopyOnTheRoutesLastCellShownTurnedLikeTheHero) {
    // Layers come before the models, as the check on the marker asks for "Hero" by name and needs
    // that name to be defined.
    BattleInput::DefineLayers();
    auto made = FixtureSide::Make(FixtureOptions{});
    ASSERT_TRUE(made);
    BattleRun& run = **made;
    ::Hero* hero = run.Side().Hero;
    ASSERT_NE(hero, nullptr);
    engine::GameObject* self = engine::GameObject::Create("Self");
    UnitSpawnViews views;
    views.SetSideRoot(&hero->battle.BattleInfo(), self->transform());
    // The model comes first and is linked to the hero, because HeroRoadSign gets only the hero and
    // leaves its marker, sign and range on that view.
    hero->View = views.HeroModel(*hero, "archer", FixVector3());
    auto* view = static_cast<UnitViewComponent*>(hero->View);
    ASSERT_NE(view, nullptr);
    views.HeroRoadSign(*hero, "archer");

    engine::Transform* marker = view->RoadRange();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->gameObject()->name(), "RoadSing");
    EXPECT_EQ(marker->parent(), self->transform());
    EXPECT_EQ(marker->gameObject()->layer(), engine::LayerMask::NameToLayer("Hero"));
    engine::Transform* sign = view->RoadSign();
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->gameObject()->activeSelf());
    auto* renderer = sign->gameObject()->GetComponentInChildren<engine::Renderer>(true);
    EXPECT_EQ(renderer->sharedMaterial()->name, "TowerUpgrade");
    EXPECT_EQ(sign->gameObject()->GetComponent<engine::BoxCollider>()->size, (engine::Vector3{0.8f, 0.8f, 0.8f}));
    EXPECT_TRUE(sign->gameObject()->GetComponent<BattleUnitCollider>()->roadSign);
    engine::GameObject* range = view->BattleRange.Get();
    ASSERT_NE(range, nullptr);
    // The range hangs under the marker and not under the hero, so it moves with the sign when the
    // route changes. It starts hidden, like the sign.
    EXPECT_EQ(range->transform()->parent(), marker->Find("RangeGo"));
    EXPECT_FALSE(range->activeSelf());
    engine::Transform* arrange = range->transform()->Find("arrange");
    ASSERT_NE(arrange, nullptr);
    EXPECT_TRUE(arrange->Find("moveprompt1")->gameObject()->activeSelf());
    EXPECT_FALSE(arrange->Find("moveprompt2")->gameObject()->activeSelf());

    // The side's map view puts the sign on the route's last cell and shows it turned as the hero.
    const std::vector<BattleGrid>& route = run.Side().Map->Logical()->Path;
    ASSERT_FALSE(route.empty());
    auto* mapView = self->AddComponent<MapView>();
    // The map view sits on the same object that was set as the side's root, which is the marker's
    // parent. Bind has to come before RefreshPath, which reads the route from the bound map.
    mapView->Bind(run.Side().Map->Logical(), nullptr, true);
    mapView->RefreshPath();
    // The grid's y becomes the engine's z, and the 0.01 lifts the marker just off the ground. The
    // last cell is read from the route, so the test holds for another fixture map as well.
    EXPECT_EQ(marker->localPosition(),
              (engine::Vector3{static_cast<float>(route.back().x), 0.01f, static_cast<float>(route.back().y)}));
    // The hero is turned before the sign is shown, since showing it is what copies the direction.
    // The sign's angle is then compared with that of the hero's turning part.
    view->FaceToDir(Dir::Up, true, false);
    mapView->SetRoadSignVisible(true);
    EXPECT_TRUE(sign->gameObject()->activeSelf());
    EXPECT_TRUE(range->activeSelf());
    EXPECT_NEAR(sign->eulerAngles().y, view->RotatePart()->eulerAngles().y, 0.01f);
    EXPECT_FALSE(sign->IsChildOf(view->transform())) << "the hero's tints stay off the sign";
    hero->View = nullptr;
}

}  // namespace
