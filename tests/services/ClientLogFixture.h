#pragma once
// The client log on a bare engine: its host (with the engine-log capture) on a manual clock, the
// persistent folder a fresh one, the time zone UTC+8 unless a test says otherwise, and the player
// manager for the player id of the file name.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/Log.h"
#include "core/GameTime.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "services/log/AliyunOssController.h"
#include "support/TempFolder.h"
#include "support/TimeZoneScope.h"

namespace clientlogtest {

// 2020-03-05 06:07:09 UTC, 14:07:09 in UTC+8.
constexpr int32_t kLoginTime = 1583388429;

class ClientLogFixture {
public:
    explicit ClientLogFixture(const char* zone = "CST-8") : m_zone(zone) {
        engine::Paths::SetPersistentDataPath(folder.Path());
        GameTime::Reset();
        root = engine::GameObject::Create("AliyunOssController");
        host = root->AddComponent<AliyunOssController>();
        players = root->AddComponent<PlayerSystem>();
    }
    ~ClientLogFixture() {
        if (root) engine::Object::DestroyImmediate(root);
        GameTime::Reset();
        engine::Paths::SetPersistentDataPath("");
    }
    ClientLogFixture(const ClientLogFixture&) = delete;
    ClientLogFixture& operator=(const ClientLogFixture&) = delete;

    // Player 517, logged in at kLoginTime.
    void LogIn() {
        GameTime::SetGameSystemTime(kLoginTime);
        players->m_player = std::make_unique<PlayerModel>();
        players->m_player->m_player_id = 517;
        players->m_loginDate = "2020-03-05";
        players->m_loginTime = "2020-03-05__06:07:09";
    }
    // The root's per-frame hook: the client log, then the capture.
    static void Frame() {
        AliyunOssController::ProcessLog();
        AliyunOssController::ProcessCapture();
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(folder.File(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool Has(const std::string& name) const { return std::filesystem::exists(folder.File(name)); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(folder.File(name), std::ios::binary) << text;
    }

private:
    testsupport::TimeZoneScope m_zone;

public:
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine eng{clock};
    testsupport::TempFolder folder;
    engine::GameObject* root = nullptr;
    AliyunOssController* host = nullptr;
    PlayerSystem* players = nullptr;
};

}  // namespace clientlogtest
