/*
 * Builds an engine with the client's components and scenes, boots the first scene and steps it
 * frame by frame. The constructor clears the process-wide state, sets folders and run switches,
 * makes the engine, registers components and scenes, and last finds the stage machine and gives it
 * its switches. Boot follows, then RunFrame over and over, with PressEnterIfShown between frames
 * where the machine does not enter by itself.
 */
#include "app/HeadlessClient.h"

#include <string>
#include <utility>

#include "app/ClientApp.h"
#include "core/GameTime.h"
#include "core/ProtectedText.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "net/NetConnection.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoadingStageMachine.h"
#include "net/panels/LoadingController.h"
#include "services/ChannelSdks.h"

namespace {

// What a client leaves in the process besides its objects, back to a fresh process's.
void ForgetClientState() {
    Setting::ResetDefaults();
    GameTime::Reset();
    ResManager::Config.reset();
    ResManager::ConfigMD5.clear();
    NetConnection::ResetReconnectStatistics();
    NetConnection::EnableMessageChecking(false);
    GameAnalytics::Reset();
    KeyStore::Reset();
}

}  // namespace

HeadlessClient::HeadlessClient(HeadlessClientOptions options) : m_options(std::move(options)) {
    // Must come before the settings below, which ResetDefaults would otherwise undo.
    ForgetClientState();
    Setting::DataFolder = m_options.dataFolder;
    Setting::ChannelType = static_cast<ChannelType>(m_options.channel);
    Setting::FirstStartLanguage = m_options.firstStartLanguage;
    // The data folder is also the package the client reads its bundled files from.
    engine::Paths::SetStreamingAssetsPath(m_options.dataFolder);
    engine::Paths::SetPersistentDataPath(m_options.saveFolder);
    // The fixed clock wins over options.clock, and m_fixedClock stays null without it.
    if (m_options.fixedClock) m_fixedClock = std::make_shared<engine::ManualClock>();
    m_engine = std::make_unique<engine::Engine>(m_fixedClock ? m_fixedClock : m_options.clock);
    // The phone's frame rate until the root sets its own.
    engine::Application::SetTargetFrameRate(30);
    clientapp::RegisterComponents();
    clientapp::RegisterScenes();
    if (m_options.registerScenes) m_options.registerScenes();
    m_machine = &LoadingStageMachine::Find();
    m_machine->ServerOverride = m_options.server;
    m_machine->AutoEnterGame = m_options.autoEnterGame;
}

HeadlessClient::~HeadlessClient() {
    // The machine is borrowed, so its pointer goes before the engine. State is cleared after the
    // engine has gone, so that whatever its objects write while they are destroyed is cleared too.
    m_machine = nullptr;
    m_engine.reset();
    ForgetClientState();
}

void HeadlessClient::Boot() { engine::SceneManager::LoadScene(m_options.firstScene); }

void HeadlessClient::RunFrame() {
    if (m_fixedClock) {
        const int32_t fps = engine::Application::targetFrameRate();
        // At a target of 60 the clock moves 1/60 s; a target of zero or less counts as 30. It
        // moves before Run, so the frame sees the new time.
        m_fixedClock->Advance(1.0 / (fps > 0 ? fps : 30));
    }
    m_engine->Run(1);
}

bool HeadlessClient::PressEnterIfShown() {
    if (!m_machine || m_machine->m_current_stage != LoadingStage::ChoiseServer) return false;
    engine::GameObject* button = engine::GameObject::Find(std::string(LoadingController::kPath) + "/ButtonEnterGame");
    if (!button || !button->activeInHierarchy()) return false;
    auto* press = button->GetComponent<engine::Button>();
    if (!press) return false;
    press->Press();
    return true;
}
