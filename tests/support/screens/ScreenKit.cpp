/*
 * Runs a whole headless client against a game server and a web server that the kit starts on this
 * machine, and drives it frame by frame. The constructor prepares the data folder, the servers and
 * the partition file, then builds the client; Boot takes it to the finished stage, after which a
 * test opens panels, steps frames and reads what the server received. Game time comes from a
 * manual clock that moves only as frames are stepped, while every wait is limited by real time.
 * Some settings are process-wide, so the order of building and tearing down matters.
 */
#include "support/screens/ScreenKit.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "app/HeadlessClient.h"
#include "core/ClientRoot.h"
#include "core/LoadingStage.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/SystemInfo.h"
#include "net/NetManager.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoadingStageMachine.h"
#include "player/PlayerSystem.h"
#include "screens/main/MainController.h"
#include "server/PlayerTemplate.h"
#include "server/TestWebServer.h"
#include "support/ConnectionPump.h"

namespace testsupport {
namespace {

std::string SourceFile(const std::string& relative) {
    // Without the variable the path is taken from the working directory, so tests must then run
    // from the source root.
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + relative;
}

}  // namespace

// The guide switch is saved before anything can change it. A failed set-up step is recorded as a
// test failure and construction goes on, so m_web may be null afterwards and is tested before each
// use.
ScreenKit::ScreenKit(Guides guides, int32_t channel, const std::string& playerTemplate)
    : m_clock(std::make_shared<engine::ManualClock>()), m_closeGuideBefore(Setting::CloseGuide), m_channel(channel) {
    namespace fs = std::filesystem;
    // The client gets a copy, so the server_conf.json written below does not land in the shared
    // sample data.
    fs::copy(SAMPLE_DATA_DIR, m_package.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    server::TestGameServer::Options options;
    auto sample = server::LoadPlayerTemplate(SourceFile(playerTemplate));
    EXPECT_TRUE(sample.Ok()) << sample.Error();
    if (sample.Ok()) options.newPlayer = std::move(sample).Value();
    m_game = std::make_unique<server::TestGameServer>(std::move(options));
    EXPECT_TRUE(m_game->Start()) << m_game->error();
    server::TestWebServer::Options web;
    web.dataDir = SAMPLE_DATA_DIR;
    auto started = server::TestWebServer::Start(web);
    EXPECT_TRUE(started.Ok()) << started.Error();
    if (started.Ok()) m_web = std::move(started).Value();
    // The notices' pictures are the web side's.
    if (m_web) m_game->SetNoticePictureBase(m_web->BaseUrl());
    // Partition 1 for the channel, checking its version on the test's web side.
    const std::string conf = R"({"ServerPartition": [{"id": 1, "servers": [1], "Channels": [)" +
                             std::to_string(channel) + R"(], "CheckVersion": ")" +
                             (m_web ? m_web->BaseUrl() : std::string()) +
                             R"(/check", "JumpIP": 1, "PartitionName": "Local", "Stage": "release"}]})";
    // Must be written before MakeClient, which hands this folder to the client as its data folder.
    EXPECT_TRUE(engine::Files::WriteText(m_package.File("server_conf.json"), conf));

    MakeClient();
    // After the client: it starts from the settings' defaults.
    Setting::CloseGuide = guides == Guides::Closed;
    // The main screen's external-address report asks the test's web side, never the internet.
    Setting::ExternalAddressUrl = m_web ? m_web->BaseUrl() + "/ip" : std::string();
}

// Needs the game server started, as it reads its port. The save folder and the clock belong to the
// kit, so a client built by Restart finds its predecessor's saves and carries on from the same
// game time.
void ScreenKit::MakeClient() {
    HeadlessClientOptions client;
    client.dataFolder = m_package.Path();
    client.saveFolder = m_saves.Path();
    client.channel = m_channel;
    client.server = HostPort{"127.0.0.1", m_game->port()};
    client.firstStartLanguage = LanguageType::en;
    client.clock = m_clock;
    m_client = std::make_unique<HeadlessClient>(std::move(client));
}

void ScreenKit::Restart() {
    // The old client's end puts the process-wide switches back: the kit's own are set again.
    const bool closeGuide = Setting::CloseGuide;
    const std::string address = Setting::ExternalAddressUrl;
    // The old client must be gone before the new one is built. Assigning over it would destroy it
    // last, and its end would undo process-wide state the new client had just set.
    m_client.reset();
    m_bootError.clear();
    MakeClient();
    Setting::CloseGuide = closeGuide;
    Setting::ExternalAddressUrl = address;
}

bool ScreenKit::RestartInPlay(std::chrono::seconds limit) {
    // Right after the reload the stage may still read Finished from the earlier start, so the
    // stage alone could end the wait at once. The start count has to rise as well: from 1, say, to
    // 2.
    const int32_t starts = m_client->Machine().m_startCount;
    ClientRoot::ReloadLevel();
    return StepUntil(
        [&] {
            m_client->PressEnterIfShown();
            return m_client->Machine().m_startCount > starts &&
                   m_client->Machine().m_current_stage == LoadingStage::Finished;
        },
        limit);
}

ScreenKit::~ScreenKit() {
    // The client goes first, while the servers it talks to still exist; the settings come last,
    // because the client's end changes them too.
    m_client.reset();
    m_game.reset();
    m_web.reset();
    Setting::CloseGuide = m_closeGuideBefore;
    Setting::ExternalAddressUrl.clear();
}

bool ScreenKit::Boot(std::chrono::seconds limit) {
    m_client->Boot();
    const bool done = StepUntil(
        [this] {
            m_client->PressEnterIfShown();
            return m_client->Machine().m_current_stage == LoadingStage::Finished;
        },
        limit);
    // The main screen's fade-in blocks touches for its first moments, as a player waits for it,
    // and its branch-top loader asks for ranks one level after another: a test starts once both
    // are over.
    if (done)
        StepUntil(
            [] {
                auto* main = UIManager::Instance && UIManager::Instance->IsRegistered(UIPanel::Main)
                                 ? UIManager::Instance->GetUI<MainController>(UIPanel::Main)
                                 : nullptr;
                // No main screen means nothing to wait for. The wait's result is not used: if five
                // seconds run out, Boot still reports success.
                if (!main) return true;
                return !(main->Image_Black && main->Image_Black->raycastTarget) && !main->LoadingBranchTops();
            },
            std::chrono::seconds(5));
    // Done only after the start-up, which still sees the log. A test that needs the log must set
    // keepUnfinishedBattle before calling Boot.
    if (done && !keepUnfinishedBattle && PlayerSystem::Instance && PlayerSystem::Instance->m_player)
        PlayerSystem::Instance->m_player->m_unfinish_log = nullptr;
    if (!done)
        m_bootError = "the start-up stopped at stage " +
                      std::to_string(static_cast<int>(m_client->Machine().m_current_stage)) + " " +
                      std::string(LoadingStageName(m_client->Machine().m_current_stage));
    return done;
}

void ScreenKit::StepFrame(double seconds) {
    // Game time moves by the given amount however long the frame takes: 0.5 passes half a second
    // of it in little more than the real millisecond slept below, which lets the servers' threads
    // run.
    m_clock->Advance(seconds);
    m_client->Engine().RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool ScreenKit::StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds costs no frame, and
    // one met by the last step still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Step();
    }
    return true;
}

UIController* ScreenKit::Open(UIPanel panel, UIObjects objs) { return UIManager::Open(panel, std::move(objs)); }

bool ScreenKit::Mine(const std::string& sid) const {
    // Any program may reach a loopback port: only the sessions that logged in as this client's
    // account are its own.
    const std::string& uid = AccountSystem::s_uid();
    // Before the login the account's id is empty and no session counts as the client's own.
    return !uid.empty() && std::to_string(m_game->UidOf(sid)) == uid;
}

std::vector<server::TestGameServer::Request> ScreenKit::RequestsOf(int tag) const {
    // Tag 0 stands for every tag.
    std::vector<server::TestGameServer::Request> out;
    for (auto& r : m_game->Requests())
        if ((tag == 0 || r.tag == tag) && Mine(r.sid)) out.push_back(std::move(r));
    return out;
}

bool ScreenKit::StepUntilAnswered(int tag, size_t count, std::chrono::milliseconds limit) {
    return StepUntil(
        [&] {
            // An answer sent by the server may not have reached the client yet, so the responses
            // must also have been read. The count is a total, not an increase: with two answers
            // already listed, waiting for the next one takes 3.
            const auto answers = AnswersOf(tag);
            return answers.size() >= count &&
                   ResponsesRead(NetManager::Instance ? NetManager::Instance->connection() : nullptr, answers);
        },
        limit);
}

std::vector<server::TestGameServer::Request> ScreenKit::AnswersOf(int tag) const {
    std::vector<server::TestGameServer::Request> out;
    for (auto& r : m_game->Answers())
        if ((tag == 0 || r.tag == tag) && Mine(r.sid)) out.push_back(std::move(r));
    return out;
}

}  // namespace testsupport
