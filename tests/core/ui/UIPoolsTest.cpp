// Pools of UI objects and effects: the "MinorEffect" limit of three per effect and where an effect
// is placed, effects handing themselves back, the "GUI" scenery pool and its end with the bundles,
// UISpawnPool's one instance per name, and the pictures UIAutoFree releases.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/ListWidgets.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIPools.h"
#include "core/ui/WidgetRegistry.h"
#include "engine/ComponentRegistry.h"
#include "engine/SpawnPool.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "tests/core/CoreFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;

// Does nothing itself; it gives the plain prefabs a component to be built with.
class PoolMarker : public engine::MonoBehaviour {};

// Writes a small set of bundles into the test package, one prefab in each, and loads their
// manifest, so the pools fetch prefabs by name through the ordinary ResManager.
class Pools : public CoreTest {
protected:
    // The builders are registered and the files written before the manifest is loaded, because
    // loading looks for what is already there.
    Pools() {
        engine::TemplateBuilders::Register("PoolPlain", [](GameObject& go) { go.AddComponent<PoolMarker>(); });
        // An effect prefab carries its own timer of one second, after which it goes back to its
        // pool.
        engine::TemplateBuilders::Register("PoolFx",
                                           [](GameObject& go) { go.AddComponent<AutoDespawn>()->time = 1.0f; });
        std::string manifest;
        for (const std::string name : {"fx_hit", "fx_heal", "cameraandlight1", "UI_Model_Archer"}) {
            // A comma goes before every entry but the first, which keeps the joined list valid
            // JSON.
            manifest += std::string(manifest.empty() ? "" : ",") + R"({"name": ")" + name + R"(", "dependencies": []})";
            // rfind with position 0 tests the start of the name alone: "fx_hit" gets the timed
            // prefab, "cameraandlight1" the plain one.
            const char* builder = name.rfind("fx_", 0) == 0 ? "PoolFx" : "PoolPlain";
            // The name serves as both folder and file, for example
            // Assets/Res/fx_hit/fx_hit.prefab.
            WriteFile(package.File("Res/" + name),
                      std::string_view(R"({"assets": [{"path": "Assets/Res/)" + name + "/" + name +
                                       R"(.prefab", "type": "GameObject", "builder": ")" + builder + R"("}]})"));
        }
        WriteFile(package.File("Res/Res"), std::string_view(R"({"manifest": [)" + manifest + "]}"));
        res = Add<ResManager>();
        res->LoadAssetBundleMainfest();
        Tick();
    }
    ResManager* res = nullptr;
};

TEST_F(Pools, AFourthCopyOfASmallEffectYieldsNothing) {
    GameObject* model = GameObject::Create("Archer");
    GameObject* character = GameObject::Create("Character");
    character->transform()->SetParent(model->transform(), false);
    GameObject* rotate = GameObject::Create("Rotate");
    rotate->transform()->SetParent(character->transform(), false);
    rotate->transform()->SetLocalEulerAngles({0, 90, 0});
    model->transform()->SetPosition({3, 0, 4});
    // The tree below the model is complete before the component is added: rotate_root is checked
    // right away, with no frame in which it could be found later.
    auto* spawn = model->AddComponent<EffectSpawn>();
    ASSERT_EQ(spawn->rotate_root.Get(), rotate->transform());

    // The three ways of spawning draw on one count, so one call of each uses up the limit for
    // "fx_hit".
    Transform* a = spawn->Spawn("fx_hit");
    Transform* b = spawn->SpawnFollow("fx_hit");
    Transform* c = spawn->SpawnRotate("fx_hit");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(spawn->Spawn("fx_hit"), nullptr);
    EXPECT_NE(spawn->Spawn("fx_heal"), nullptr);  // the limit is per effect
    EXPECT_EQ(spawn->Spawn("fx_missing"), nullptr);

    // Spawn takes the model's place but stays outside its tree, so it does not move along. The
    // other two become children, of the model and of the rotate root, and the last one takes over
    // its 90 degrees.
    EXPECT_EQ(a->position(), (engine::Vector3{3, 0, 4}));
    EXPECT_NE(a->parent(), model->transform());
    EXPECT_EQ(b->parent(), model->transform());
    EXPECT_EQ(c->parent(), rotate->transform());
    EXPECT_NEAR(c->eulerAngles().y, 90, 1e-3);
    engine::SpawnPool* pool = engine::PoolManager::Get("MinorEffect");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->group()->parent()->gameObject()->name(), "PoolPrefab");
    engine::PrefabPool* pp = pool->GetPrefabPool("fx_hit");
    EXPECT_EQ(pp->limitAmount, 3);
    EXPECT_TRUE(pp->cullDespawned);
    EXPECT_EQ(pp->cullDelay, 200);
    // A pass may cull as many copies as the limit allows to exist, so one pass is enough for all
    // the idle ones.
    EXPECT_EQ(pp->cullMaxPerPass, 3);
}

TEST_F(Pools, EffectsHandThemselvesBackOnceOnly) {
    auto* spawn = GameObject::Create("Model")->AddComponent<EffectSpawn>();
    Transform* fx = spawn->Spawn("fx_hit");
    ASSERT_NE(fx, nullptr);
    engine::SpawnPool* pool = engine::PoolManager::Get("MinorEffect");
    auto* self = fx->gameObject()->GetComponent<AutoDespawn>();
    EXPECT_TRUE(self->spawned);
    // Nine ticks make 0.9 s, just short of the effect's one second. The two ticks after the check
    // carry it past the end without relying on how the tenths add up.
    for (int i = 0; i < 9; ++i) Tick(0.1);
    EXPECT_TRUE(pool->IsSpawned(fx));
    Tick(0.1);
    Tick(0.1);
    EXPECT_FALSE(pool->IsSpawned(fx));
    EXPECT_FALSE(self->spawned);

    // Deactivated before its time: back at once, and not again when the time runs out.
    Transform* again = spawn->Spawn("fx_hit");
    ASSERT_EQ(again, fx);  // the idle one comes out again
    Tick(0.2);
    // Switching the object off must return it to the pool and also end its timer.
    fx->gameObject()->SetActive(false);
    Tick();
    EXPECT_FALSE(pool->IsSpawned(fx));
    Transform* other = spawn->Spawn("fx_hit");
    ASSERT_NE(other, nullptr);
    // The first use had already run 0.2 s, so a timer left over from it would reach 1.1 s here and
    // take the new effect away. The new one's own time is 0.9 s and has not run out.
    for (int i = 0; i < 9; ++i) Tick(0.1);  // the first one's time would run out here
    EXPECT_TRUE(pool->IsSpawned(other));
}

TEST_F(Pools, SceneryPoolLivesUntilTheBundlesAreCleaned) {
    auto* pool = Add<UIPool>();
    GameObject* parent = GameObject::Create("InfoScene");
    std::vector<Transform*> rigs;
    // The pool holds 30 copies of a prefab, so with 31 requests index 29 gets the last one and
    // index 30 gets null.
    for (int i = 0; i < 31; ++i) rigs.push_back(pool->Spawn("cameraandlight1", parent->transform()));
    EXPECT_EQ(rigs[29]->parent(), parent->transform());
    EXPECT_EQ(rigs[30], nullptr);  // the oldest is not reused
    EXPECT_EQ(pool->guiPool->GetPrefabPool("cameraandlight1")->totalCount(), 30);
    EXPECT_EQ(pool->Spawn("missing", parent->transform()), nullptr);

    // The pool must be gone as soon as the event is raised, before any frame runs, both from the
    // UIPool and from the manager's list. The next Spawn builds a new one.
    res->CleanedAllBundle.Raise();
    EXPECT_EQ(pool->guiPool, nullptr);
    EXPECT_FALSE(engine::PoolManager::ContainsKey("GUI"));
    Tick();
    EXPECT_NE(pool->Spawn("cameraandlight1", parent->transform()), nullptr);
    EXPECT_TRUE(engine::PoolManager::ContainsKey("GUI"));
}

TEST_F(Pools, SpawnPoolKeepsOneInstancePerName) {
    GameObject* uiRoot = GameObject::Create("Root");
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    UISpawnPool* pool = UISpawnPool::CreatePool("UI_UNIT", uiRoot);
    // An existing name returns the existing pool and the second parent is ignored, so the root
    // stays under uiRoot.
    EXPECT_EQ(UISpawnPool::CreatePool("UI_UNIT", elsewhere), pool);
    EXPECT_EQ(pool->m_root->transform()->parent(), uiRoot->transform());

    GameObject* first = pool->Spawn("UI_Model_Archer");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "UI_Model_Archer");
    EXPECT_TRUE(first->activeSelf());
    // CreateAndSpawn also finds the stored instance and does not make a second one.
    EXPECT_EQ(pool->CreateAndSpawn("UI_Model_Archer"), first);
    // Despawning switches the instance off but keeps it, which is why the next Spawn returns the
    // same pointer.
    pool->Despawn(first->transform());
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool->Spawn("UI_Model_Archer"), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(pool->Spawn("missing"), nullptr);

    // A copy's name without its mark is its key.
    GameObject* copy = engine::Object::Instantiate(first);
    EXPECT_EQ(pool->Create(copy), first);
    // The lookup goes by name and not by object: passing the copy switches off the stored first
    // instance.
    pool->Despawn(copy->transform());
    EXPECT_FALSE(first->activeSelf());

    // After Clear and a frame the name is free again, so the same call that was ignored earlier
    // now places a new root under elsewhere.
    pool->Clear();
    Tick();
    EXPECT_EQ(UISpawnPool::m_pools().count("UI_UNIT"), 0u);
    UISpawnPool* fresh = UISpawnPool::CreatePool("UI_UNIT", elsewhere);
    EXPECT_EQ(fresh->m_root->transform()->parent(), elsewhere->transform());
    // The list of pools is static and would otherwise outlast this test.
    UISpawnPool::ResetAll();
    EXPECT_TRUE(UISpawnPool::m_pools().empty());
}

TEST_F(Pools, AutoFreeSearchesOnceAndPicturesReloadWhenShown) {
    engine::Resources::Add("UI/Texture/bg_main", std::make_shared<engine::Texture2D>("bg_main"));
    auto* ui = Add<UIManager>();
    GameObject* uiRoot = GameObject::Create("UIRoot");
    ui->UIRoot = uiRoot;
    // The object is switched off while it is put together, so that its texture path is set before
    // it is first shown and loads its picture.
    auto makePicture = [&](const std::string& name, bool active) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(uiRoot->transform(), false);
        go->SetActive(false);
        auto* raw = go->AddComponent<engine::RawImage>();
        go->AddComponent<AutoFreeRawImage>()->TexturePath = "UI/Texture/bg_main";
        go->SetActive(active);
        return raw;
    };
    engine::RawImage* early = makePicture("Early", true);  // before UIAutoFree: found by the search
    // Never shown before the search, yet it has to be counted: the list reaches 2 with it.
    engine::RawImage* hidden = makePicture("Hidden", false);
    EXPECT_NE(early->texture, nullptr);  // loaded when shown
    auto* autoFree = Add<UIAutoFree>();
    EXPECT_EQ(UIAutoFree::Instance(), autoFree);
    // Adding the component does not search yet; that waits for the first Free.
    EXPECT_TRUE(autoFree->rawImageList.empty());

    // The counter belongs to the whole process, so the test compares with its value beforehand.
    const int32_t unloads = engine::Resources::unloadUnusedAssetsCalls();
    autoFree->Free();
    EXPECT_TRUE(autoFree->findAll);
    EXPECT_EQ(autoFree->rawImageList.size(), 2u);
    EXPECT_EQ(early->texture, nullptr);
    EXPECT_EQ(engine::Resources::unloadUnusedAssetsCalls(), unloads + 1);

    engine::RawImage* late = makePicture("Late", true);  // registers itself
    EXPECT_EQ(autoFree->rawImageList.size(), 3u);
    autoFree->Free();
    // The second Free must not search again, so the count stays at the two found plus the one that
    // registered itself.
    EXPECT_EQ(autoFree->rawImageList.size(), 3u);
    EXPECT_EQ(late->texture, nullptr);

    // Hiding and showing the picture is enough to load the freed texture again.
    early->gameObject()->SetActive(false);
    early->gameObject()->SetActive(true);
    EXPECT_NE(early->texture, nullptr);
    hidden->gameObject()->SetActive(true);
    EXPECT_NE(hidden->texture, nullptr);
}

}  // namespace

namespace {

TEST_F(Pools, TheStartUpAddsTheMemoryComponentsByName) {
    RegisterWidgetComponents();
    // Called twice on purpose: a repeated registration must leave the names usable.
    RegisterWidgetComponents();
    engine::Component* autoFree = engine::ComponentRegistry::Add(*root, "UIAutoFree");
    engine::Component* uiPool = engine::ComponentRegistry::Add(*root, "UIPool");
    ASSERT_NE(autoFree, nullptr);
    ASSERT_NE(uiPool, nullptr);
    // Each component announces itself as the instance when it is added, with no frame needed in
    // between.
    EXPECT_EQ(UIAutoFree::Instance(), autoFree);
    EXPECT_EQ(UIPool::Instance, uiPool);
    EXPECT_NE(dynamic_cast<Fps*>(engine::ComponentRegistry::Add(*root, "Fps")), nullptr);
}

}  // namespace
