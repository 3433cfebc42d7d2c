#pragma once
// A whole client in this process, headless: an engine on its own clock, every component and scene
// of the client registered, the package and save folders, and the start-up stage machine with its
// run switches; booted from the first scene as on a phone. The client program runs one, and so do
// the tests that boot a client against the local test server. Its end destroys every object of
// the client and puts back the process-wide state a client leaves behind (run switches, the game
// clock, the loaded tables, the connection's counters), so that another client can follow it in
// the same process.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/LanguageType.h"
#include "net/StartupReaders.h"

namespace engine {
class Clock;
class Engine;
class ManualClock;
}  // namespace engine
class LoadingStageMachine;

struct HeadlessClientOptions {
    // The package folder the client reads its bundled files from; "" for none.
    std::string dataFolder;
    // The persistent folder of the saves (an existing directory).
    std::string saveFolder;
    // The distribution channel (ChannelType's number).
    int32_t channel = 10;
    // A fixed game server instead of the server choice.
    std::optional<HostPort> server;
    // The enter-game press made by the stage machine itself when the server choice begins.
    bool autoEnterGame = false;
    // The language of a first start; unset: the device's rule.
    std::optional<LanguageType> firstStartLanguage;
    // The engine's clock; nullptr: a steady clock.
    std::shared_ptr<engine::Clock> clock;
    // A fixed frame clock instead (clock is then not read): each RunFrame moves the engine's time
    // by exactly one frame of the target frame rate, however long the frame took, so that a run's
    // battle steps the same logic frames per frame every time.
    bool fixedClock = false;
    // Registers the program's own scenes beside the client's (the developer program's); empty: none.
    std::function<void()> registerScenes;
    // The scene Boot loads first.
    std::string firstScene = "main";
};

class HeadlessClient {
public:
    explicit HeadlessClient(HeadlessClientOptions options);
    ~HeadlessClient();
    HeadlessClient(const HeadlessClient&) = delete;
    HeadlessClient& operator=(const HeadlessClient&) = delete;

    engine::Engine& Engine() { return *m_engine; }
    // Made before the boot, so that its run switches and its stage event are there from the start.
    LoadingStageMachine& Machine() { return *m_machine; }

    // Loads the first scene (options' firstScene, "main" unless set), which goes on to the game
    // scene.
    void Boot();
    // Presses the loading panel's enter-game button through the UI toolkit when it shows at the
    // server choice; true when it was pressed.
    bool PressEnterIfShown();
    // One frame of the engine, on the fixed clock when asked for.
    void RunFrame();
    bool OnFixedClock() const { return m_fixedClock != nullptr; }

private:
    HeadlessClientOptions m_options;
    std::shared_ptr<engine::ManualClock> m_fixedClock;
    std::unique_ptr<engine::Engine> m_engine;
    LoadingStageMachine* m_machine = nullptr;
};
