/*
 * Registers small scenes as builder functions and checks how loading and unloading them changes
 * the scene list, the active scene and the objects that can be found. A request for a known scene
 * returns an operation that is carried out in the next Tick, so the tests look at the state both
 * before and after that frame. Objects marked with DontDestroyOnLoad are followed across loads,
 * and the last test has a routine on such an object await a load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "base/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Waits.h"

using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneManager;
using ::testing::ElementsAre;

namespace {

// Adds nothing to the base class; it only gives a routine a component to run on.
struct Loader : engine::MonoBehaviour {};

class SceneTest : public EngineTest {
protected:
    // The builders capture this to record their names in built, so they may run only while the
    // fixture lives. The constructor registers them again for each test.
    SceneTest() {
        SceneManager::RegisterScene("MainLoad", [this] {
            built.push_back("MainLoad");
            GameObject::Create("Splash");
        });
        SceneManager::RegisterScene("Game", [this] {
            built.push_back("Game");
            GameObject* root = GameObject::Create("GameRoot");
            GameObject::Create("Panel")->transform()->SetParent(root->transform());
        });
        SceneManager::RegisterScene("Museum", [this] {
            built.push_back("Museum");
            GameObject::Create("Statue");
        });
    }
    std::vector<std::string> built;
};

// Lists the loaded scenes in index order. The scene that holds the kept objects is not among them,
// as the single-load test shows.
std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < SceneManager::sceneCount(); ++i) names.push_back(SceneManager::GetSceneAt(i)->name());
    return names;
}

}  // namespace

TEST_F(SceneTest, SingleLoadReplacesScenesAndKeepsDontDestroyOnLoadObjects) {
    GameObject* kept = GameObject::Create("App");
    GameObject* keptChild = GameObject::Create("Child");
    // Only the parent is marked as kept below; the child survives because it belongs to that tree.
    keptChild->transform()->SetParent(kept->transform());
    engine::Object::DontDestroyOnLoad(kept);
    GameObject* lost = GameObject::Create("Lost");
    // Turns false once the object is destroyed, so the test can ask about it without touching a
    // dangling pointer.
    engine::Ref<GameObject> lostRef(lost, lost->Life());

    auto op = SceneManager::LoadScene("MainLoad");
    EXPECT_FALSE(op->isDone()) << "loads at the start of the next frame";
    EXPECT_TRUE(built.empty());
    Tick();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_THAT(SceneNames(), ElementsAre("MainLoad"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "MainLoad");
    EXPECT_FALSE(lostRef);
    EXPECT_EQ(GameObject::Find("Splash")->scene(), SceneManager::GetActiveScene());

    SceneManager::LoadScene("Game", LoadSceneMode::Single);
    Tick();
    EXPECT_THAT(SceneNames(), ElementsAre("Game"));
    EXPECT_EQ(GameObject::Find("Splash"), nullptr);
    EXPECT_EQ(GameObject::Find("App/Child"), keptChild) << "kept objects survive and stay findable";
    EXPECT_EQ(kept->scene()->name(), "DontDestroyOnLoad");
    EXPECT_EQ(keptChild->scene(), kept->scene());
}

TEST_F(SceneTest, AdditiveLoadAndUnload) {
    SceneManager::LoadScene("Game");
    Tick();
    // Subscribing after "Game" has loaded keeps that load out of the list. The " +" suffix marks
    // an additive load.
    std::vector<std::string> events;
    auto a = SceneManager::sceneLoaded().Subscribe([&](engine::Scene* s, LoadSceneMode m) {
        events.push_back("loaded " + s->name() + (m == LoadSceneMode::Additive ? " +" : ""));
    });
    auto b =
        SceneManager::sceneUnloaded().Subscribe([&](engine::Scene* s) { events.push_back("unloaded " + s->name()); });

    auto op = SceneManager::LoadSceneAsync("Museum", LoadSceneMode::Additive);
    Tick();
    EXPECT_TRUE(op->isDone());
    EXPECT_THAT(SceneNames(), ElementsAre("Game", "Museum"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game") << "additive loads keep the active scene";
    EXPECT_NE(GameObject::Find("Statue"), nullptr);
    EXPECT_NE(GameObject::Find("GameRoot/Panel"), nullptr);

    auto un = SceneManager::UnloadSceneAsync("Museum");
    EXPECT_FALSE(un->isDone());
    Tick();
    EXPECT_TRUE(un->isDone());
    EXPECT_FALSE(un->failed());
    EXPECT_EQ(GameObject::Find("Statue"), nullptr);
    EXPECT_THAT(SceneNames(), ElementsAre("Game"));

    base::SetLogEcho(false);
    // Both requests must fail: "Game" is the only scene left and "Nowhere" is not loaded. Neither
    // adds an unloaded event to the list.
    auto last = SceneManager::UnloadSceneAsync("Game");
    auto missing = SceneManager::UnloadSceneAsync("Nowhere");
    Tick();
    base::SetLogEcho(true);
    EXPECT_TRUE(last->failed()) << "the last loaded scene stays";
    EXPECT_TRUE(missing->failed());
    EXPECT_THAT(SceneNames(), ElementsAre("Game"));
    EXPECT_THAT(events, ElementsAre("loaded Museum +", "unloaded Museum"));
}

TEST_F(SceneTest, UnknownSceneFailsAtOnce) {
    base::SetLogEcho(false);
    base::LogCapture capture;
    auto op = SceneManager::LoadScene("NoSuchScene");
    base::SetLogEcho(true);
    // Already finished without a Tick, unlike a load of a registered scene, which waits for the
    // next frame.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(capture.Contains("NoSuchScene"));
}

TEST_F(SceneTest, ARoutineOnAKeptObjectAwaitsALoad) {
    GameObject* app = GameObject::Create("App");
    // The single load destroys ordinary objects, and a routine ends with its owner, so the owner
    // has to be kept for the routine to get past the await.
    engine::Object::DontDestroyOnLoad(app);
    auto* loader = app->AddComponent<Loader>();
    std::vector<std::string> trace;
    auto routine = [](std::vector<std::string>* t) -> engine::Routine {
        auto op = SceneManager::LoadSceneAsync("Game");
        co_await *op;
        t->push_back("loaded, root found: " + std::to_string(GameObject::Find("GameRoot") != nullptr));
    };
    loader->StartCoroutine(routine(&trace));
    // One frame both performs the load and resumes the routine, which already finds the new
    // scene's root.
    Tick();
    EXPECT_THAT(trace, ElementsAre("loaded, root found: 1"));
}
