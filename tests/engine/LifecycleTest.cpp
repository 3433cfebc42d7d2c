/*
 * Pins down when the engine calls a component: waking, enabling, starting, updating, disabling and
 * destroying, and how these calls are ordered across a tree and across frames. Tracer components
 * append "<object>.<callback>" lines to the fixture's trace, and the tests compare it with an
 * exact sequence, clearing it first where setup calls would get in the way. Hook components change
 * the tree from inside a callback, to test changes made while the engine is walking it. Tick runs
 * one whole frame, including the destruction put off to its end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <typeindex>

#include "EngineFixture.h"
#include "base/Log.h"
#include "engine/ComponentRegistry.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

using engine::GameObject;
using engine::Object;
using ::testing::ElementsAre;

namespace {

// Runs a hook from Update (or other callbacks) to change the tree mid-walk.
class Hook : public engine::MonoBehaviour {
public:
    // Each function gets the hook it runs on, so a test can reach the object or clear the
    // function. An empty one is skipped.
    std::function<void(Hook*)> onUpdate, onEnable, onStart;
    int updates = 0;

protected:
    void OnEnable() override {
        if (onEnable) onEnable(this);
    }
    void Start() override {
        if (onStart) onStart(this);
    }
    void Update() override {
        // Counted before the function is called, so a handler sees 1 in its first frame.
        ++updates;
        if (onUpdate) onUpdate(this);
    }
};

}  // namespace

TEST_F(EngineTest, ActivationEntersTopDownAndExitsChildrenFirst) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    parent->AddComponent<Tracer>(&trace);
    child->AddComponent<Tracer>(&trace);
    EXPECT_TRUE(trace.empty()) << "nothing wakes on an inactive object";

    parent->SetActive(true);
    EXPECT_THAT(trace, ElementsAre("P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"));
    trace.clear();

    // Disabling runs in the opposite order to enabling, so a child can still rely on its parent in
    // its OnDisable.
    parent->SetActive(false);
    EXPECT_THAT(trace, ElementsAre("C.OnDisable", "P.OnDisable"));
    EXPECT_FALSE(child->activeInHierarchy());
    // Deactivating the parent leaves the child's own flag alone, which is why the child comes back
    // with the parent below.
    EXPECT_TRUE(child->activeSelf());
    trace.clear();

    parent->SetActive(true);  // Awake only once
    EXPECT_THAT(trace, ElementsAre("P.OnEnable", "C.OnEnable"));
}

TEST_F(EngineTest, StartRunsOnceBeforeTheFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Tracer>(&trace);
    // Awake and OnEnable run inside AddComponent, as no frame has passed yet; Start waits for the
    // first Tick.
    EXPECT_THAT(trace, ElementsAre("A.Awake", "A.OnEnable"));
    trace.clear();
    Tick();
    Tick();
    EXPECT_THAT(trace, ElementsAre("A.Start", "A.Update", "A.LateUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(EngineTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* go = GameObject::Create("A");
    auto* hook = go->AddComponent<Hook>();
    GameObject* made = nullptr;
    hook->onUpdate = [&](Hook* h) {
        if (!made) {
            made = GameObject::Create("B");
            made->AddComponent<Tracer>(&trace);
        }
        h->onUpdate = nullptr;
    };
    Tick();
    // B is awake and enabled at once, but the frame that is already running gives it neither Start
    // nor any update, LateUpdate included.
    EXPECT_THAT(trace, ElementsAre("B.Awake", "B.OnEnable"));
    trace.clear();
    Tick();
    EXPECT_THAT(trace, ElementsAre("B.Start", "B.Update", "B.LateUpdate"));
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrameAndGoesChildrenFirst) {
    GameObject* root = GameObject::Create("R");
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(root->transform());
    root->AddComponent<Tracer>(&trace);
    child->AddComponent<Tracer>(&trace);
    auto* killer = GameObject::Create("K")->AddComponent<Hook>();
    // Tied to the object's lifetime, so it can be asked after the object is freed, when the plain
    // pointer root may no longer be used.
    engine::Ref<GameObject> rootRef(root, root->Life());
    killer->onUpdate = [&](Hook* h) {
        // The first frame only starts the components; waiting for the second keeps the Start lines
        // out of the trace that is compared.
        if (h->updates < 2) return;  // in the second frame
        Object::Destroy(root);
        EXPECT_TRUE(root->IsPendingDestroy());
        h->onUpdate = nullptr;
    };
    Tick();  // starts
    trace.clear();
    // Counted after everything has been made. The later drop of 2 stands for R and C alone, so
    // their Tracers and transforms are not part of this count.
    size_t before = eng->ObjectCount();
    Tick();
    // R and C still update and late-update in the frame of the Destroy call.
    EXPECT_THAT(trace, ElementsAre("R.Update", "C.Update", "R.LateUpdate", "C.LateUpdate", "C.OnDisable", "R.OnDisable",
                                   "C.OnDestroy", "R.OnDestroy"));
    EXPECT_FALSE(rootRef) << "freed at the end of the frame";
    EXPECT_EQ(eng->ObjectCount(), before - 2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->rootCount(), 1);
}

TEST_F(EngineTest, DestroyAfterSecondsUsesScaledTime) {
    GameObject* go = GameObject::Create("Timed");
    engine::Ref<GameObject> ref(go, go->Life());
    // The delay of 0.5 s is used up by 0.3 s, then nothing while the time scale is 0, then another
    // 0.3 s, which passes it at 0.6 s.
    Object::Destroy(go, 0.5f);
    Tick(0.3);
    EXPECT_TRUE(ref);
    engine::Time::SetTimeScale(0);
    Tick(0.3);
    EXPECT_TRUE(ref) << "no scaled time passed";
    engine::Time::SetTimeScale(1);
    Tick(0.3);
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("A");
    auto* t = go->AddComponent<Tracer>(&trace);
    Tick();
    trace.clear();
    Object::Destroy(t);
    // An object cannot be without its transform, so this request must have no effect, while the
    // Tracer's goes through.
    Object::Destroy(go->transform());  // refused
    Tick();
    EXPECT_THAT(trace, ElementsAre("A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"));
    EXPECT_EQ(go->GetComponent<Tracer>(), nullptr);
    EXPECT_NE(go->transform(), nullptr);
}

TEST_F(EngineTest, SetActiveOfAnObjectDuringItsOwnActivationWaitsUntilItEnds) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    // Added before the Tracer, so its OnEnable runs first and asks for the deactivation while the
    // Tracer has yet to wake.
    auto* hook = go->AddComponent<Hook>();
    go->AddComponent<Tracer>(&trace);
    hook->onEnable = [&](Hook* h) { h->gameObject()->SetActive(false); };
    go->SetActive(true);
    // The Tracer still gets its OnEnable, then the deferred deactivation runs.
    EXPECT_THAT(trace, ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(EngineTest, SetActiveToTheStateAnObjectHasStillWaitsInsideItsActivation) {
    // During its activation its own state already reads true, yet a true after a waiting false is
    // a change: it must wait its turn, or the object would end inactive.
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    auto* hook = go->AddComponent<Hook>();
    go->AddComponent<Tracer>(&trace);
    int enables = 0;
    hook->onEnable = [&](Hook* h) {
        // The waiting true enables the hook a second time; without this return each round would
        // queue another false and true, and it would never end.
        if (++enables > 1) return;
        h->gameObject()->SetActive(false);
        h->gameObject()->SetActive(true);
    };
    go->SetActive(true);
    EXPECT_THAT(trace, ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable"));
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(go->activeInHierarchy());
    // Outside any activation the state it has changes nothing.
    trace.clear();
    // The version shows whether the hierarchy was touched at all; a call that changes nothing must
    // not make others work out their results again.
    const auto version = engine::Transform::HierarchyVersion();
    go->SetActive(true);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(engine::Transform::HierarchyVersion(), version);
}

TEST_F(EngineTest, ChangingChildrenDuringActivationIsSafe) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform()->SetParent(parent->transform());
    b->transform()->SetParent(parent->transform());
    a->AddComponent<Tracer>(&trace);
    b->AddComponent<Tracer>(&trace);
    auto* hook = parent->AddComponent<Hook>();
    // Runs in the parent's OnEnable, before its children are entered. B becomes an active root and
    // wakes on the spot, then is switched off; N wakes as a root and is already enabled when it
    // moves under the parent. The walk must then enter A only, without entering N twice or
    // following B.
    hook->onEnable = [&](Hook*) {
        b->transform()->SetParent(nullptr);  // leaves during the walk
        b->SetActive(false);
        GameObject* n = GameObject::Create("N");
        n->AddComponent<Tracer>(&trace);
        n->transform()->SetParent(parent->transform());
    };
    parent->SetActive(true);
    EXPECT_THAT(trace,
                ElementsAre("B.Awake", "B.OnEnable", "B.OnDisable", "N.Awake", "N.OnEnable", "A.Awake", "A.OnEnable"));
    // A and N: B has left and N has joined.
    EXPECT_EQ(parent->transform()->childCount(), 2);
}

TEST_F(EngineTest, AThrowingCallbackIsLoggedAndTheLoopGoesOn) {
    struct Throws : engine::MonoBehaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    base::SetLogEcho(false);
    base::LogCapture capture;
    GameObject* go = GameObject::Create("Bad");
    go->AddComponent<Throws>();
    // Made after the throwing object, so its turn in the walk comes after the exception.
    GameObject::Create("Good")->AddComponent<Tracer>(&trace);
    Tick();
    base::SetLogEcho(true);
    // The log line names the callback, the object and the exception's text, which is enough to
    // find the failing component.
    EXPECT_TRUE(capture.Contains("Update of 'Bad' failed: boom"));
    EXPECT_THAT(trace, ::testing::Contains("Good.Update"));
}

TEST_F(EngineTest, InstantiateCopiesTheTreeAndWakesTheCopyTopDown) {
    GameObject* tpl = GameObject::Create("Tower");
    GameObject* barrel = GameObject::Create("Barrel");
    barrel->transform()->SetParent(tpl->transform());
    barrel->transform()->SetLocalPosition({1, 2, 3});
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->transform()->SetParent(tpl->transform());
    hidden->SetActive(false);
    tpl->SetLayer(5);
    tpl->AddComponent<Tracer>(&trace);
    // The Tracer wakes and is enabled inside AddComponent and only then switched off; clearing the
    // trace below drops those lines, so what remains comes from the copy.
    barrel->AddComponent<Tracer>(&trace)->SetEnabled(false);
    trace.clear();

    GameObject* holder = GameObject::Create("Holder");
    GameObject* copy = Object::Instantiate(tpl, holder->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Tower(Clone)");
    EXPECT_EQ(copy->transform()->parent(), holder->transform());
    EXPECT_EQ(copy->layer(), 5);
    engine::Transform* b = copy->transform()->Find("Barrel");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->localPosition(), (engine::Vector3{1, 2, 3}));
    EXPECT_FALSE(b->GetComponent<Tracer>()->enabled()) << "enabled flag copied";
    EXPECT_FALSE(copy->transform()->Find("Hidden")->gameObject()->activeSelf());
    // The disabled copy wakes but is not enabled.
    EXPECT_THAT(trace, ElementsAre("Tower(Clone).Awake", "Tower(Clone).OnEnable", "Barrel.Awake"));
    EXPECT_EQ(Object::Instantiate(nullptr), nullptr);
}

// A template under an inactive object, a disabled component and a copy hidden as soon as it was
// made are never live; each counts once a frame starts it, and only while the record is on.
TEST_F(EngineTest, TheRecordOfStartedTypesKeepsWhatAFrameRan) {
    // Starts a Hook before recording is on. If earlier starts were counted, the checks below that
    // Hook is absent would fail.
    GameObject::Create("Before")->AddComponent<Hook>();
    Tick();
    eng->RecordStartedTypes(true);
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    GameObject* tpl = GameObject::Create("Template");
    tpl->transform()->SetParent(holder->transform());
    tpl->AddComponent<Tracer>(&trace);
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    auto* hook = off->AddComponent<Hook>();
    // Switched off while its object is inactive, so the hook is not enabled at any moment when the
    // object comes on.
    hook->SetEnabled(false);
    off->SetActive(true);
    // The copy has no parent, so unlike its template it is live when made. Hidden before the next
    // frame, it wakes but is never started.
    Object::Instantiate(tpl)->SetActive(false);
    Tick();
    const auto recorded = [&](const std::type_info& type) { return eng->StartedTypes().count(type) == 1; };
    EXPECT_FALSE(recorded(typeid(Tracer)));
    EXPECT_FALSE(recorded(typeid(Hook)));

    // This copy stays active, so the next frame starts its Tracer, and the type is recorded
    // although the template itself is still inactive.
    Object::Instantiate(tpl);
    Tick();
    EXPECT_TRUE(recorded(typeid(Tracer)));
    EXPECT_FALSE(recorded(typeid(Hook)));
    hook->SetEnabled(true);
    Tick();
    EXPECT_TRUE(recorded(typeid(Hook)));
}

TEST_F(EngineTest, ComponentsByTypeName) {
    engine::ComponentRegistry::Register<Hook>("Hook");
    GameObject* go = GameObject::Create("A");
    engine::Component* c = go->AddComponent("Hook");
    ASSERT_NE(c, nullptr);
    // Both ways of asking, by type and by name, must give the one component that was made from its
    // name.
    EXPECT_EQ(c, go->GetComponent<Hook>());
    EXPECT_EQ(go->GetComponent("Hook"), c);
    base::SetLogEcho(false);
    EXPECT_EQ(go->AddComponent("NoSuchType"), nullptr);
    base::SetLogEcho(true);
    EXPECT_EQ(go->GetComponent("NoSuchType"), nullptr);
    // The object already has a Hook, so that one is returned and no second one is added.
    EXPECT_EQ(go->GetOrAddComponent<Hook>(), c);
}

TEST_F(EngineTest, DisabledComponentSkipsUpdateButKeepsStartOnce) {
    GameObject* go = GameObject::Create("A");
    auto* h = go->AddComponent<Hook>();
    int starts = 0;
    h->onStart = [&](Hook*) { ++starts; };
    Tick();
    h->SetEnabled(false);
    Tick();
    // Still 1 from the first frame: the frame run while it was disabled added nothing.
    EXPECT_EQ(h->updates, 1);
    h->SetEnabled(true);
    Tick();
    EXPECT_EQ(h->updates, 2);
    EXPECT_EQ(starts, 1);
}

TEST_F(EngineTest, ShuttingDownTheEngineDestroysEverything) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Tracer>(&trace);
    // Kept carries no Tracer, so it leaves no line; it is there so that shutting down also meets
    // an object set to outlive its scene.
    engine::Object::DontDestroyOnLoad(GameObject::Create("Kept"));
    trace.clear();
    // Destroying the engine still runs the callbacks, and the Tracer writes to the trace during
    // this call, so the trace has to outlive the engine.
    eng.reset();
    EXPECT_THAT(trace, ElementsAre("A.OnDisable", "A.OnDestroy"));
    EXPECT_EQ(engine::Engine::Current(), nullptr);
}

TEST_F(EngineTest, DestroyImmediateIsImmediateOutsideWalksAndDeferredInside) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Tracer>(&trace);
    trace.clear();
    engine::Ref<GameObject> aRef(a, a->Life());
    Object::DestroyImmediate(a);
    EXPECT_FALSE(aRef);
    EXPECT_THAT(trace, ElementsAre("A.OnDisable", "A.OnDestroy"));
    trace.clear();

    // From its own Update it would free the component under the running call: deferred.
    GameObject* b = GameObject::Create("B");
    auto* hook = b->AddComponent<Hook>();
    b->AddComponent<Tracer>(&trace);
    engine::Ref<GameObject> bRef(b, b->Life());
    trace.clear();
    hook->onUpdate = [](Hook* h) {
        Object::DestroyImmediate(h->gameObject());
        // The object is still whole right after the call, since the walk that is running holds the
        // destruction back.
        EXPECT_NE(h->gameObject(), nullptr);
    };
    base::SetLogEcho(false);
    Tick();
    base::SetLogEcho(true);
    EXPECT_FALSE(bRef);
    // Although marked in its Update, B still finishes the frame with its LateUpdate; disabling and
    // destroying follow at the end.
    EXPECT_THAT(trace, ElementsAre("B.Start", "B.Update", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"));
}

TEST_F(EngineTest, AComponentFreedBeforeItsStartNeverStartsNorTakesTheTurnOfTheOneMadeInItsRoom) {
    // The allocator hands a freed component's room to the next one of its size: a waiting start
    // that still pointed there would start the new one in the freed one's turn.
    for (const bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "the object freed" : "the component freed");
        GameObject* a = GameObject::Create("A");
        auto* tracer = a->AddComponent<Tracer>(&trace);
        GameObject::Create("X")->AddComponent<Tracer>(&trace);
        if (wholeObject)
            Object::DestroyImmediate(a);
        else
            Object::DestroyImmediate(tracer);
        // Made right after the Tracer of A was freed, so it may get the same memory. A waiting
        // start left over from A would then start B ahead of X.
        GameObject::Create("B")->AddComponent<Tracer>(&trace);
        trace.clear();
        Tick();
        std::vector<std::string> starts;
        for (const std::string& line : trace)
            if (line.ends_with(".Start")) starts.push_back(line);
        EXPECT_THAT(starts, ElementsAre("X.Start", "B.Start"));
    }
}

TEST_F(EngineTest, FrameCallbacksOfTheirOwnRunEveryFrameInOrderBesideComponentsWithoutAndThroughCompaction) {
    struct Quiet : engine::MonoBehaviour {};
    struct Overlay : engine::MonoBehaviour {
        int passes = 0;

    protected:
        void OnGUI() override { ++passes; }
    };
    // Kept so that all seven can be destroyed together later, which frees enough slots for the
    // compaction this test is after.
    std::vector<GameObject*> quiet;
    auto addQuiet = [&](int count) {
        for (int i = 0; i < count; ++i) {
            quiet.push_back(GameObject::Create("Q"));
            quiet.back()->AddComponent<Quiet>();
        }
    };
    // The quiet components are spread before, between and behind the others, so that compaction
    // has to move A, O and B by different distances: three places for A, five for O and B.
    addQuiet(3);
    GameObject::Create("A")->AddComponent<Tracer>(&trace);
    addQuiet(2);
    auto* overlay = GameObject::Create("O")->AddComponent<Overlay>();
    GameObject::Create("B")->AddComponent<Tracer>(&trace);
    addQuiet(2);
    Tick();
    Tick();
    // The quiet ones were skipped from their first frame on; destroyed now, their slots are
    // compacted away at the end of the frame, moving A, O and B down onto them.
    for (GameObject* go : quiet) Object::Destroy(go);
    Tick();
    GameObject::Create("C")->AddComponent<Tracer>(&trace);
    trace.clear();
    Tick();
    Tick();
    // C starts before any update of its first frame and then runs last, behind the moved
    // components, which have kept the order they were made in.
    EXPECT_THAT(trace, ElementsAre("C.Start", "A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate",
                                   "C.LateUpdate", "A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate",
                                   "C.LateUpdate"));
    // One pass for each of the five Ticks in this test, including the frame in which the slots
    // were compacted.
    EXPECT_EQ(overlay->passes, 5);
}

TEST_F(EngineTest, WalksThatDropThePassedOverSlotsStillTakeInLaterComponentsInOrder) {
    struct Quiet : engine::MonoBehaviour {};
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Tracer>(&trace);
    // Puts a long run of components without frame callbacks between A and B, for the walks to pass
    // over.
    for (int i = 0; i < 20; ++i) GameObject::Create("Q")->AddComponent<Quiet>();
    GameObject::Create("B")->AddComponent<Tracer>(&trace);
    Tick();
    Tick();
    // The quiet ones' slots are dropped from the walks by now; one freed slot is too few to
    // compact, so the next component merges into the shortened lists.
    Object::Destroy(a);
    Tick();
    GameObject::Create("C")->AddComponent<Tracer>(&trace);
    trace.clear();
    Tick();
    Tick();
    // C has to join behind B in both the Update and the LateUpdate walk, and just once in each; a
    // list shortened wrongly would lose it or run it twice.
    EXPECT_THAT(trace, ElementsAre("C.Start", "B.Update", "C.Update", "B.LateUpdate", "C.LateUpdate", "B.Update",
                                   "C.Update", "B.LateUpdate", "C.LateUpdate"));
}

TEST_F(EngineTest, AFrameRunFromAnUpdateStartsALaterComponentWhoseUpdateTheOuterWalkThenRuns) {
    auto* hook = GameObject::Create("H")->AddComponent<Hook>();
    GameObject* late = GameObject::Create("L");
    late->AddComponent<Tracer>(&trace);
    // Switched off after the Tracer has woken, so switching it on later gives OnEnable and Start
    // but no second Awake.
    late->SetActive(false);
    Tick();
    bool nested = false;
    hook->onUpdate = [&](Hook*) {
        // The inner frame runs this same hook again; without the flag each frame would start
        // another one inside itself.
        if (nested) return;
        nested = true;
        late->SetActive(true);
        Tick();
    };
    trace.clear();
    Tick();
    // The inner Tick gives L its Start and a first pair of updates. Back in the outer walk, L's
    // slot comes after H's, so it gets a second pair but no second Start.
    EXPECT_THAT(trace, ElementsAre("L.OnEnable", "L.Start", "L.Update", "L.LateUpdate", "L.Update", "L.LateUpdate"));
}

TEST_F(EngineTest, AComponentThatStartsAfterALaterSlotsOneRunsItsCallbacksBeforeIt) {
    GameObject* early = GameObject::Create("E");
    early->AddComponent<Tracer>(&trace);
    early->SetActive(false);
    GameObject::Create("B")->AddComponent<Tracer>(&trace);
    Tick();
    // E was made first but starts a frame later than B. The trace is cleared after this call, so
    // E's OnEnable is not in the comparison.
    early->SetActive(true);
    trace.clear();
    Tick();
    // The callbacks follow the order in which the components were made, not the order in which
    // they started, so E runs ahead of B.
    EXPECT_THAT(trace, ElementsAre("E.Start", "E.Update", "B.Update", "E.LateUpdate", "B.LateUpdate"));
}
