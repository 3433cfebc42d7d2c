#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "EngineFixture.h"
#include "engine/SpawnPool.h"
#include "engine/Time.h"

using namespace engine;

namespace {

struct Heard : MonoBehaviour, PoolNotice {
    Heard() = default;
    Heard(const Heard&) = default;
    int spawned = 0, despawned = 0;
    void OnSpawned(SpawnPool&) override { ++spawned; }
    void OnDespawned(SpawnPool&) override { ++despawned; }
};

struct Quiet : MonoBehaviour {};  // hears nothing

// Notes each spawn and despawn it hears, with its own name, in one list shared by the instance.
struct Named : MonoBehaviour, PoolNotice {
    std::vector<std::string>* heard = nullptr;
    void OnSpawned(SpawnPool&) override { heard->push_back("+" + gameObject()->name()); }
    void OnDespawned(SpawnPool&) override { heard->push_back("-" + gameObject()->name()); }
};

GameObject* Template(const char* name) {
    GameObject* t = GameObject::Create(name);
    t->AddComponent<Heard>();
    t->SetActive(false);
    return t;
}

// A template registered with nothing preloaded, its idle instances culled down to `cullAbove`.
PrefabPool* Culled(SpawnPool* pool, GameObject* prefab, int32_t cullAbove, float cullDelay) {
    auto pp = std::make_unique<PrefabPool>(prefab);
    pp->preloadAmount = 0;
    pp->cullDespawned = true;
    pp->cullAbove = cullAbove;
    pp->cullDelay = cullDelay;
    return pool->CreatePrefabPool(std::move(pp));
}

}  // namespace

TEST_F(EngineTest, PoolPreloadsReusesAndStopsAtItsLimit) {
    GameObject* fx = Template("spark");
    SpawnPool* pool = PoolManager::Create("MinorEffect");
    EXPECT_EQ(PoolManager::Create("MinorEffect"), pool);
    auto pp = std::make_unique<PrefabPool>(fx);
    pp->preloadAmount = 1;
    pp->limitInstances = true;
    pp->limitAmount = 3;
    PrefabPool* settings = pool->CreatePrefabPool(std::move(pp));
    EXPECT_EQ(settings->despawnedCount(), 1);
    std::vector<Transform*> out;
    for (int i = 0; i < 3; ++i) out.push_back(pool->Spawn(fx));
    EXPECT_EQ(pool->Spawn(fx), nullptr);  // a fourth yields nothing
    EXPECT_EQ(settings->totalCount(), 3);
    EXPECT_TRUE(out[0]->gameObject()->activeSelf());
    EXPECT_EQ(out[0]->gameObject()->GetComponent<Heard>()->spawned, 1);
    ASSERT_TRUE(pool->Despawn(out[1]));
    EXPECT_FALSE(out[1]->gameObject()->activeSelf());
    EXPECT_EQ(out[1]->gameObject()->GetComponent<Heard>()->despawned, 1);
    EXPECT_FALSE(pool->Despawn(out[1]));  // not out any more
    EXPECT_EQ(pool->Spawn(fx), out[1]);   // the idle one comes back
    // With FIFO the oldest one out is taken back and reused.
    settings->limitFIFO = true;
    EXPECT_EQ(pool->Spawn(fx), out[0]);
    EXPECT_EQ(out[0]->gameObject()->GetComponent<Heard>()->spawned, 2);
}

TEST_F(EngineTest, PoolDespawnsLaterAndCullsIdleInstancesAboveItsThreshold) {
    Time::SetMaximumDeltaTime(100);
    GameObject* fx = Template("coin");
    SpawnPool* pool = PoolManager::Create("GUI");
    PrefabPool* settings = Culled(pool, fx, 2, 10);
    settings->cullMaxPerPass = 1;
    std::vector<Transform*> out;
    for (int i = 0; i < 5; ++i) out.push_back(pool->Spawn(fx));
    pool->Despawn(out[0], 1.0f);
    Tick(0.5);
    EXPECT_TRUE(pool->IsSpawned(out[0]));
    Tick(0.6);
    EXPECT_FALSE(pool->IsSpawned(out[0]));
    for (int i = 1; i < 5; ++i) pool->Despawn(out[static_cast<size_t>(i)]);
    EXPECT_EQ(settings->totalCount(), 5);
    Tick(5);
    EXPECT_EQ(settings->totalCount(), 5);  // not due yet
    Tick(10);
    EXPECT_EQ(settings->totalCount(), 4);  // one per pass
    Tick(10);
    Tick(10);
    Tick(10);
    EXPECT_EQ(settings->totalCount(), 2);  // down to the threshold, no further
    EXPECT_TRUE(PoolManager::Destroy("GUI"));
    EXPECT_EQ(PoolManager::Get("GUI"), nullptr);
}

TEST_F(EngineTest, PoolCullsEachPrefabAtItsOwnTime) {
    Time::SetMaximumDeltaTime(100);
    SpawnPool* pool = PoolManager::Create("Two");
    GameObject* slowFx = Template("slow");
    GameObject* quickFx = Template("quick");
    PrefabPool* slow = Culled(pool, slowFx, 0, 10);
    PrefabPool* quick = Culled(pool, quickFx, 0, 2);
    pool->Despawn(pool->Spawn(slowFx));
    Tick(1);
    // Due before the one already waiting.
    pool->Despawn(pool->Spawn(quickFx));
    Tick(1);
    EXPECT_EQ(quick->totalCount(), 1);
    Tick(1.5);
    EXPECT_EQ(quick->totalCount(), 0);
    EXPECT_EQ(slow->totalCount(), 1);
    Tick(7);
    EXPECT_EQ(slow->totalCount(), 0);
}

TEST_F(EngineTest, APoolMadeAndDelayedWhileAnotherWaitsLongerDespawnsOnTime) {
    Time::SetMaximumDeltaTime(100);
    GameObject* fx = Template("mote");
    SpawnPool* slow = PoolManager::Create("Slow");
    PrefabPool* slowSettings = Culled(slow, fx, 0, 10);
    slow->Despawn(slow->Spawn(fx));
    Tick(1);
    // Frames now wait for the cull in ten seconds; the new pool's despawn is due long before it.
    SpawnPool* quick = PoolManager::Create("Quick");
    Transform* t = quick->Spawn(fx);
    quick->Despawn(t, 1.0f);
    Tick(0.5);
    EXPECT_TRUE(quick->IsSpawned(t));
    Tick(0.6);
    EXPECT_FALSE(quick->IsSpawned(t));
    EXPECT_EQ(slowSettings->totalCount(), 1);
    Tick(9);
    EXPECT_EQ(slowSettings->totalCount(), 0);
}

TEST_F(EngineTest, PoolLimitLoweredBelowItsInstancesHoldsForIdleOnesToo) {
    GameObject* fx = Template("spark");
    SpawnPool* pool = PoolManager::Create("Lowered");
    auto pp = std::make_unique<PrefabPool>(fx);
    pp->limitInstances = true;
    pp->limitAmount = 3;
    PrefabPool* settings = pool->CreatePrefabPool(std::move(pp));
    EXPECT_EQ(settings->despawnedCount(), 1);  // preloaded
    settings->limitAmount = 0;
    EXPECT_EQ(pool->Spawn(fx), nullptr);  // the idle one stays in
    settings->limitAmount = 3;
    Transform* one = pool->Spawn(fx);
    ASSERT_NE(one, nullptr);
    Transform* two = pool->Spawn(fx);
    ASSERT_TRUE(pool->Despawn(two));
    settings->limitAmount = 1;
    EXPECT_EQ(pool->Spawn(fx), nullptr);  // one is out already
    EXPECT_EQ(pool->prefabPools(), (std::vector<PrefabPool*>{settings}));
}

TEST_F(EngineTest, PoolTellsEveryListenerOfAnInstanceDepthFirstInactiveOnesToo) {
    std::vector<std::string> heard;
    GameObject* fx = GameObject::Create("burst");
    fx->AddComponent<Named>()->heard = &heard;
    GameObject* glow = GameObject::Create("glow");
    glow->transform()->SetParent(fx->transform(), false);
    glow->AddComponent<Quiet>();
    GameObject* ring = GameObject::Create("ring");
    ring->transform()->SetParent(glow->transform(), false);
    ring->AddComponent<Named>()->heard = &heard;
    ring->SetActive(false);
    GameObject* smoke = GameObject::Create("smoke");
    smoke->transform()->SetParent(fx->transform(), false);
    smoke->AddComponent<Named>()->heard = &heard;
    fx->SetActive(false);

    SpawnPool* pool = PoolManager::Create("Effect");
    auto pp = std::make_unique<PrefabPool>(fx);
    pp->preloadAmount = 0;
    pool->CreatePrefabPool(std::move(pp));
    // The instance is a copy: its listeners are the copies' and hear as the template's would.
    Transform* one = pool->Spawn(fx);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"+burst", "+ring", "+smoke"}));
    heard.clear();
    ASSERT_TRUE(pool->Despawn(one));
    EXPECT_EQ(heard, (std::vector<std::string>{"-burst", "-ring", "-smoke"}));
    // A listener added to the instance later hears too.
    one->Find("glow")->gameObject()->AddComponent<Named>()->heard = &heard;
    heard.clear();
    EXPECT_EQ(pool->Spawn(fx), one);
    EXPECT_EQ(heard, (std::vector<std::string>{"+burst", "+glow", "+ring", "+smoke"}));
}

// Pools and templates are found by any view of their names, and a pool just looked up and then
// destroyed is found no more, nor mistaken for one made again under its name.
TEST_F(EngineTest, PoolsAndTemplatesAreFoundByTheirNamesThroughEveryMakingAndDestroying) {
    SpawnPool* a = PoolManager::Create("Alpha");
    SpawnPool* b = PoolManager::Create("Beta");
    ASSERT_TRUE(a && b);
    const std::string longName = "fx_explosion_of_a_long_name";
    a->CreatePrefabPool(std::make_unique<PrefabPool>(Template(longName.c_str())));
    const std::string padded = longName + "!";
    struct Case {
        std::string_view name;
        SpawnPool* want;
    };
    for (const Case& c : {Case{"Alpha", a}, Case{"Beta", b}, Case{"Alpha", a}, Case{std::string_view("Alphabet", 5), a},
                          Case{"Alph", nullptr}, Case{"", nullptr}, Case{"Beta", b}})
        EXPECT_EQ(PoolManager::Get(c.name), c.want) << c.name;
    EXPECT_TRUE(a->HasPrefab(std::string_view(padded).substr(0, longName.size())));
    EXPECT_FALSE(a->HasPrefab(padded));
    EXPECT_NE(a->Spawn(std::string_view(padded).substr(0, longName.size())), nullptr);

    // One buffer holding another name in its turn finds the other pool each time.
    std::string reused = "Alpha";
    const char* at = reused.data();
    EXPECT_EQ(PoolManager::Get(reused), a);
    reused = "Beta";
    ASSERT_EQ(reused.data(), at);
    EXPECT_EQ(PoolManager::Get(reused), b);
    reused = "Gamma";
    EXPECT_EQ(PoolManager::Get(reused), nullptr);

    ASSERT_EQ(PoolManager::Get("Alpha"), a);
    EXPECT_TRUE(PoolManager::Destroy("Alpha"));
    EXPECT_EQ(PoolManager::Get("Alpha"), nullptr);
    EXPECT_EQ(PoolManager::Get("Beta"), b);
    SpawnPool* again = PoolManager::Create("Alpha");
    EXPECT_EQ(PoolManager::Get("Alpha"), again);
    EXPECT_FALSE(again->HasPrefab(longName)) << "the new pool has none of the old one's templates";
}

TEST_F(EngineTest, ANameLookedUpBeforeItsPoolOrTemplateIsMadeIsFoundOnceMade) {
    // The same literals, so that the second look-up of each is by a text already seen.
    EXPECT_EQ(PoolManager::Get("Late"), nullptr);
    SpawnPool* late = PoolManager::Create("Late");
    EXPECT_EQ(PoolManager::Get("Late"), late);
    EXPECT_FALSE(late->HasPrefab("ember"));
    EXPECT_EQ(late->Spawn("ember"), nullptr);
    late->CreatePrefabPool(std::make_unique<PrefabPool>(Template("ember")));
    EXPECT_TRUE(late->HasPrefab("ember"));
    EXPECT_NE(late->Spawn("ember"), nullptr);
}
