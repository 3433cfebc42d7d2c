#pragma once
// The headless engine: owns the scenes and their objects, the clock and the frame loop. One
// engine exists at a time; the static facades (Time, Application, Input, SceneManager,
// GameObject::Create, ...) act on it.
//
// One frame (RunFrame):
//   1. time: the clock's step, capped at the maximum delta, then scaled; frame count + 1
//   2. scene loads and unloads asked for since the last frame
//   3. work posted to the main thread (MainThreadQueue::RunPending)
//   3b. input: the queued touches go to the services (event system, gestures), OnInput
//   4. Start of every component enabled since, then Update of every started one
//   5. routines whose wait ended (next frame, seconds, predicates), then the services' OnUpdate
//      (tweens)
//   6. LateUpdate, then the services' OnLateUpdate (layouts, geometry)
//   6b. the overlay pass: OnGUI of every started component (engine/GUI.h)
//   7. routines waiting for the end of the frame
//   8. destroys that are due, children first, then pending SetActive changes
// Components are updated in the order they were added. Every callback that throws is logged and
// the loop goes on.
//
// Changing the tree inside a callback never disturbs the walk in progress: a walk visits the
// components and children that were there when it began (one added meanwhile gets its callbacks
// from its own add or SetParent call), destroys wait for step 8 (DestroyImmediate too, inside a
// walk), and a SetActive on an object whose own activation change is running waits until that
// change is complete.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/LifeToken.h"
#include "engine/NameRegistry.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneManager.h"
#include "engine/Service.h"
#include "engine/Touch.h"

namespace engine {

class CloneMap;
class Component;
class GameObject;
class Object;
class Scene;
class Transform;

enum class FramePhase { Idle, Begin, Update, AfterUpdate, LateUpdate, Overlay, EndOfFrame, Cleanup };

class Engine {
public:
    // Uses a steady clock when none is given.
    explicit Engine(std::shared_ptr<Clock> clock = nullptr);
    // Destroys every object (OnDisable and OnDestroy run) and every routine.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return s_current; }
    // Throws std::logic_error when no engine exists.
    static Engine& Get();

    Clock& clock() const { return *m_clock; }
    void RunFrame();
    // Runs up to the given number of frames, keeping the target frame rate when one is set, and
    // stops after a frame in which Quit was asked. Returns the frames run.
    int32_t Run(int32_t frames);
    FramePhase phase() const { return m_phase; }
    RoutineScheduler& routines() { return m_routines; }

    // Notices from the platform, delivered at once to every active component and the events.
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    // OnApplicationQuit and the quitting event, once.
    void NotifyQuit();

    // Objects alive in all scenes, for tests and tools.
    size_t ObjectCount() const { return m_objectCount; }
    // The root objects of every loaded scene in load order, then those kept through scene loads.
    std::vector<GameObject*> RootObjects() const;

    // The engine's service of that type (engine/Service.h), made on first use; it lives until the
    // engine's objects are gone.
    // The frame's facades look theirs up many times a frame: a small table keyed by the address
    // of the type's information answers in a compare, and only a type not in it (new, pushed out
    // by another whose key fell in the same place, or seen through another copy of its
    // information) searches the list.
    template <class T>
    T& GetService() {
        const std::type_info& type = typeid(T);
        const FoundService& found = m_foundServices[FoundServiceIndex(&type)];
        if (found.type == &type) [[likely]]
            return static_cast<T&>(*found.service);
        return static_cast<T&>(FindService(type, [] { return std::unique_ptr<EngineService>(new T()); }));
    }
    // Touches a driver queued for the next frame (engine/Touch.h).
    std::vector<TouchEvent>& queuedTouches() { return m_touches; }

    // While on, the types of the components that started are kept: those that became active and
    // enabled and stayed so until a frame ran them, so that a test can tell what a run showed (a
    // template waits under an inactive holder, a copy hidden as soon as it is made never starts).
    void RecordStartedTypes(bool on) { m_recordStarted = on; }
    const std::set<std::type_index>& StartedTypes() const { return m_startedTypes; }

private:
    friend class Object;
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend class Time;
    friend class Application;
    friend class Input;
    friend class SceneManager;

    struct TimeState {
        double startClock = 0;
        double lastClock = 0;
        double time = 0;
        double unscaledTime = 0;
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float timeScale = 1;
        float maximumDeltaTime = 1.0f / 3.0f;
        int64_t frameCount = 0;
    };
    struct AppState {
        int32_t targetFrameRate = -1;
        bool focused = true;
        bool paused = false;
        bool quitRequested = false;
        bool quitNotified = false;
        std::vector<std::string> openedUrls;
        Event<bool> pauseChanged;
        Event<bool> focusChanged;
        Event<> quitting;
    };
    struct SceneOp {
        bool load = true;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> op;
    };
    struct TimedDestroy {
        Ref<Object> target;
        double due;
    };
    struct DeferredActive {
        Ref<GameObject> target;
        bool value;
    };

    // Objects and components.
    // `componentRoom`: the components it will hold, its transform included. With a parent it is
    // made the parent's last child at once, as SetParent would make it, without passing through
    // the scene's roots.
    GameObject* NewGameObject(std::string name, size_t componentRoom = 1, Transform* parent = nullptr);
    void OnComponentAttached(Component* c);
    void RefreshActive(GameObject* go);
    void SetActive(GameObject* go, bool value);
    void OnEnabledChanged(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void RequestDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    void DestroyTree(GameObject* go);
    void DestroyComponent(Component* c);
    void NotifyDestroyTree(GameObject* go);
    void FreeTree(GameObject* go);
    void RunDestroyQueue();
    void RunDeferredActive();
    void RemoveFromParentOrScene(GameObject* go);
    void SetSceneRecursive(GameObject* go, Scene* scene);
    void MarkBeingDestroyed(GameObject* go);
    GameObject* CloneTree(const GameObject* src, std::string name, Transform* parent, bool isRoot, CloneMap* map);
    void DontDestroyOnLoad(GameObject* go);

    // Frame steps.
    enum class ServiceStep { Input, Update, LateUpdate };
    void RunServices(ServiceStep step);
    void AdvanceTime();
    void RunSceneOps();
    void RunStarts();
    void RunUpdates(bool late);
    void RunOverlay();
    void Compact();
    template <class F>
    void Call(Component* c, const char* what, F&& f);

    // Scenes.
    Scene* NewScene(std::string name);
    void UnloadScene(Scene* scene);
    Scene* TargetScene();

    static Engine* s_current;  // the one engine that exists, if any

    std::shared_ptr<Clock> m_clock;
    TimeState m_time;
    AppState m_app;
    std::vector<KeyCode> m_keysPressed;  // by drivers, for the next frame
    std::vector<KeyCode> m_keysDown;     // this frame
    FramePhase m_phase = FramePhase::Idle;
    int32_t m_walkDepth = 0;        // life-cycle walks in progress
    int32_t m_activationDepth = 0;  // activation changes in progress
    size_t m_objectCount = 0;
    int64_t m_nextInstanceId = 1;
    int64_t m_nextSceneHandle = 1;

    std::vector<std::unique_ptr<Scene>> m_scenes;  // loaded, in load order
    std::unique_ptr<Scene> m_keptScene;            // objects kept through scene loads
    Scene* m_activeScene = nullptr;
    Scene* m_loadingScene = nullptr;
    NameRegistry<SceneManager::Builder> m_sceneBuilders;
    std::vector<SceneOp> m_sceneOps;
    Event<Scene*, LoadSceneMode> m_sceneLoaded;
    Event<Scene*> m_sceneUnloaded;

    std::vector<Component*> m_behaviours;  // update order; freed ones are nullptr until compacted
    // By slot of m_behaviours: the per-frame callbacks (Component::kDefault*) its component has
    // been found to leave as Component's, which the frame's walks skip without reading it.
    std::vector<uint8_t> m_skipped;
    // By per-frame callback (FrameWalk): the slots its walk visits, in slot order: the started
    // components, less those skipped. A walk then costs the components that can run it, not all
    // (a screen holds ten thousand, most on inactive objects that never started). Stale once a
    // component starts or the slots are compacted, it is refreshed before the next walk (the
    // started ones merged in; after a compaction rebuilt, which also drops the slots found
    // skipped; a walk that passed over many drops them too); a walk inside another (a callback that runs a frame) reads
    // every slot instead, as does the rest of a walk once such a frame started a component.
    enum FrameWalk : uint8_t { kUpdateWalk, kLateUpdateWalk, kOnGUIWalk, kFrameWalks };
    std::array<std::vector<uint32_t>, kFrameWalks> m_walks;
    std::vector<uint32_t> m_walkStarted;  // slots started since the last refresh
    bool m_walksRenumbered = false;       // compacted since the last refresh
    bool m_walksStale = false;
    int32_t m_frameWalkDepth = 0;  // frame walks in progress
    uint64_t m_starts = 0;         // components started so far
    void RefreshWalks();
    // Calls one per-frame callback of every component on its walk, the components attached
    // meanwhile waiting for the next frame.
    template <class F>
    void WalkFrameCallback(FrameWalk walk, uint8_t which, const char* what, F&& f);
    // Calls one per-frame callback of the component in slot i, unless skipped, and notes a default.
    // True when the slot will never run this callback again (skipped, or freed).
    template <class F>
    bool CallFrameCallback(size_t i, uint8_t which, const char* what, F&& f);
    // Components enabled and not started yet, in the order enabled. Plain pointers: a component
    // freed while it waits here is taken out by the free (ForgetStart), so that enabling the many
    // components of a spawned tree makes no life flag for each.
    std::vector<Component*> m_startQueue;
    void ForgetStart(const Component* c);
    std::vector<Ref<Object>> m_destroyQueue;
    std::vector<TimedDestroy> m_timedDestroys;
    std::vector<DeferredActive> m_deferredActive;
    size_t m_freedSlots = 0;
    // Compacted at this many empty slots, or an eighth of them.
    static constexpr size_t kCompactAtFreed = 1024;

    RoutineScheduler m_routines;
    std::vector<TouchEvent> m_touches;
    std::vector<std::pair<const std::type_info*, std::unique_ptr<EngineService>>> m_services;
    struct FoundService {
        const std::type_info* type = nullptr;
        EngineService* service = nullptr;
    };
    static constexpr size_t kFoundServices = 32;
    static size_t FoundServiceIndex(const std::type_info* type) {
        const auto bits = reinterpret_cast<uintptr_t>(type);
        return ((bits >> 3) ^ (bits >> 8)) & (kFoundServices - 1);
    }
    // The service of that type in the list, by the information's address or else its name, made
    // by `make` when there is none; noted in the table either way.
    EngineService& FindService(const std::type_info& type, std::unique_ptr<EngineService> (*make)());
    std::array<FoundService, kFoundServices> m_foundServices{};
    bool m_recordStarted = false;
    std::set<std::type_index> m_startedTypes;
};

}  // namespace engine
