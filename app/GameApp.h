#pragma once
// The application root: the one component of the game scene's root object. Waking, it creates
// every manager of the client on the same object, in one fixed order (`Managers()`, by type), and
// starts the start-up stage machine with the loading panel showing it. Afterwards it flushes the
// client log and regenerates energy once a frame, restarts the client after a long pause with
// unsent messages, and pauses a running campaign battle when the application is paused.
//
// It sits on top of the client: it calls the managers, the stage machine and the SDK facades
// directly. The libraries below reach it as `ClientRoot` (core/ClientRoot.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "app/ManagerEntry.h"
#include "core/ClientRoot.h"
#include "core/ui/WidgetHooks.h"
#include "engine/Component.h"
#include "engine/Event.h"

class LoadingStageMachine;

class GameApp : public engine::MonoBehaviour, public ClientRoot {
public:
    static inline GameApp* Instance = nullptr;
    static constexpr size_t kManagerCount = 46;

    // One manager of the creation order (app/ManagerTable.h).
    using ManagerEntry = clientmanagers::Entry;
    // The creation order: each manager may rely on every one above it.
    static std::span<const ManagerEntry> Managers();
    // Registers every manager's type under its name (the engine's add by type name), and the
    // components the root and the loaded scenes add by name.
    static void RegisterManagerTypes();

    // Raised after each manager's creation (its Awake has run), in creation order. Subscribe on a
    // root object that is still asleep to see them all.
    engine::Event<size_t, std::string_view, engine::Component*> onManagerAdded;

    void PauseBattle();
    // True when the phone's store services report success; false without a store bridge.
    static bool isPlayServicesAvailable();

    // ClientRoot
    void AddAdsController() override;
    void RemoveAdsController() override;
    engine::GameObject* RootObject() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    void Restart() override;

private:
    void LoadUIScene();
    void InstallPanelManagerHooks();
    void StartLoading();
    void EnergyStep();

    // The hero manager's looks that the item cells show (installed on the panel manager).
    std::unique_ptr<UIHeroLookSource> m_heroLooks;
};
