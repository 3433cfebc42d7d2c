// The start-up stage machine from Begin to the log-in stage, headless, against the local test
// server's web side and game side over 127.0.0.1 (ephemeral ports). Each test boots the whole
// client through its scenes from a package folder holding the built sample set and a
// "server_conf.json" of its own that points at the test's servers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/ClientApp.h"
#include "app/GameApp.h"
#include "base/Format.h"
#include "base/Log.h"
#include "core/CoreFixture.h"
#include "core/FileMD5.h"
#include "core/GameTime.h"
#include "core/SaveManager.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Debug.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "httpserver/HttpServer.h"
#include "museum/map/MuseumMap.h"
#include "net/NetManager.h"
#include "net/StartupReaders.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoadingStageMachine.h"
#include "net/login/LoginManager.h"
#include "net/panels/LoadingController.h"
#include "protocol/meta/account.h"
#include "server/TestGameServer.h"
#include "server/TestWebServer.h"
#include "services/ChannelSdks.h"
#include "services/DataAnalytics.h"
#include "services/PlatformBridges.h"
#include "services/ads/AdsController.h"
#include "services/sdk/SdkTrace.h"
#include "support/PublisherDouble.h"
#include "support/SecrecyCheck.h"
#include "support/TempFolder.h"
#include "support/ui/TipsLine.h"
#include "tests/app/StartupServers.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the whole start-up: it owns two web servers and a game server, writes a
// configuration that names their addresses, and points the stage machine at the game server. A
// test changes answers or settings first, then calls Boot, then drives frames with RunUntil and
// reads the stage, the funnel events and the requests the servers recorded.
class StartupStagesTest : public CoreTest {
protected:
    StartupStagesTest() {
        // The test works on its own copy of the built set, because WriteServerConf and several
        // tests overwrite files in the package folder and the built set is shared by all tests.
        fs::copy(SAMPLE_DATA_DIR, package.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        web = apptest::StartWebServer(SAMPLE_DATA_DIR);
        jumpWeb = apptest::StartWebServer(SAMPLE_DATA_DIR);
        server::TestGameServer::Options options;
        game = std::make_unique<server::TestGameServer>(options);
        // EXPECT and not ASSERT: gtest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(game->Start()) << game->error();
        WriteServerConf();
        Setting::ChannelType = ChannelType::Lan;
        // A device whose first language is English, the one language the sample set has texts for.
        engine::SystemInfo::Current().systemLanguage = engine::SystemLanguage::Czech;
        // The machine is found, not created, and the fixture does not own it. The same object
        // lives through a restart, so the pointer and its start count can be read on both sides of
        // one.
        machine = &LoadingStageMachine::Find();
        // The port is ephemeral and known only once the game server has started, so this comes
        // after Start. The override takes the place of the address that the server tables would
        // give.
        machine->ServerOverride = HostPort{"127.0.0.1", game->port()};
        // Lets the server choice pass without a press on the enter button. ServerChoiceTest turns
        // it off to stop at that stage.
        machine->AutoEnterGame = true;
        // The check's repeat a tenth of the client's 5 s, so that the tests wait less.
        LoginManager::ClientTiming().CheckRepeat = 0.5f;
        clientapp::RegisterComponents();
        clientapp::RegisterScenes();
    }
    // The client goes down before the game server it is connected to. It has to be reset here: the
    // base class's destructor runs only after this class's members, the servers among them, are
    // already destroyed.
    ~StartupStagesTest() override {
        eng.reset();
        game.reset();
    }

    // Channel 1's partition checks at `web`; its JumpIP names the partition that checks at
    // `jumpWeb`, which serves no channel itself.
    void WriteServerConf(const std::string& checkUrl = "") {
        // An empty argument means the default address, so a caller cannot ask for an empty
        // CheckVersion this way. WithoutACheckAddressTheStageEnds passes a blank and edits the
        // file afterwards.
        const std::string own = checkUrl.empty() ? web->BaseUrl() + "/check" : checkUrl;
        const std::string text = R"({"ServerPartition": [
            {"id": 1, "servers": [1], "Channels": [1], "CheckVersion": ")" +
                                 own + R"(", "JumpIP": 2,
             "PartitionName": "Local", "Stage": "release"},
            {"id": 2, "servers": [2], "Channels": [], "CheckVersion": ")" +
                                 jumpWeb->BaseUrl() + R"(/check",
             "JumpIP": 1, "PartitionName": "Other", "Stage": "release"}]})";
        // A failed write ends only this function, not the test that called it; the failure is
        // still recorded. The function returns void because ASSERT needs that.
        ASSERT_TRUE(engine::Files::WriteText(package.File("server_conf.json"), text));
    }

    // Begins the client's life. What it reads on the way (package files, Setting values, server
    // answers) must be in place before this call, and the stages then advance in the frames
    // RunUntil runs.
    void Boot() { engine::SceneManager::LoadScene("main"); }

    // Real-time frames, as the servers' answers and the machine's waits need, for up to 20 s.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        // Returns whether `done` became true before the timeout. A predicate that is always false
        // therefore serves as a plain wait: the tests use it to let time pass while frames go on,
        // and ignore the result.
        return RunRealTimeUntil(done, timeout, [this] { OnFrame(); });
    }
    // Called through RunUntil as the frames run; a derived fixture can override it to act between
    // them.
    virtual void OnFrame() {}

    static LoadingStage Stage() { return LoadingStageMachine::CurrentStage(); }
    // Grows by one with each start of the machine, the first boot included. A test that expects a
    // restart notes the value before the trigger and waits until it is larger.
    int32_t Starts() const { return machine->m_startCount; }
    // Gives a copy, and an empty list while the analytics object does not exist yet, so that it
    // can be polled from the first frame after Boot.
    static std::vector<std::string> Events() {
        return DataAnalytics::Instance ? DataAnalytics::Instance->events : std::vector<std::string>{};
    }
    // The account manager's log-in has begun: its first step reached the loading funnel.
    static bool LoginBegun() {
        // LoginAccount is stage 9 and the format pads to two digits, so the step looked for is
        // "Loading:09_0.00".
        return Has(Events(), base::Format("Loading:{0:00}_0.00", static_cast<int32_t>(LoadingStage::LoginAccount)));
    }
    // The stage alone is not enough: it can already be LoginAccount before the account manager has
    // taken its first step, and tests that go on to use the log-in need that step done.
    static bool LoggingIn() { return Stage() == LoadingStage::LoginAccount && AccountSystem::Instance && LoginBegun(); }
    template <class T>
    static bool Has(const std::vector<T>& items, const T& e) {
        return std::find(items.begin(), items.end(), e) != items.end();
    }
    // Needed for literals: in the template, T would be deduced as std::string from the vector and
    // as a char array from the literal, and the call would not compile.
    static bool Has(const std::vector<std::string>& events, const char* e) { return Has(events, std::string(e)); }
    // Counts the version checks that the given server received since it was started. The number is
    // never reset, so a test with several rounds compares it with an earlier reading.
    size_t Checks(server::TestWebServer& w) const {
        size_t n = 0;
        for (const auto& r : w.http().Requests()) n += r.path == "/check";
        return n;
    }
    // The instance is tested first because this is polled from the first frames on, before the UI
    // exists. It has no parameters so that it can be handed to RunUntil as it is.
    static bool DialogOpen() { return UIManager::Instance && UIManager::IsOpened(UIPanel::WinOneButton); }

    // Held by pointer so that a derived fixture can put another server in its place; the
    // configuration must then be written again, as the new server has its own address.
    std::unique_ptr<server::TestWebServer> web;
    std::unique_ptr<server::TestWebServer> jumpWeb;
    std::unique_ptr<server::TestGameServer> game;
    LoadingStageMachine* machine = nullptr;
};

TEST_F(StartupStagesTest, AFreshFolderRunsEveryStageInOrderToTheLogIn) {
    std::vector<LoadingStage> seen;
    bool liveAtCheck = false;
    Boot();
    ASSERT_TRUE(RunUntil([&] {
        // Runs once per poll and notes a stage only when it differs from the last one, so a stage
        // that lasts many frames gives one entry.
        if (seen.empty() || seen.back() != Stage()) {
            seen.push_back(Stage());
            // Read at the first sight of the stage, not at the end, because by then the connection
            // would be up in any case.
            if (Stage() == LoadingStage::CheckVersion) liveAtCheck = NetManager::Instance->IsConnected();
        }
        return LoggingIn();
    })) << "waiting at "
        << static_cast<int>(Stage());
    const std::vector<LoadingStage> order = {
        LoadingStage::ServerConf,      LoadingStage::DataVersion,   LoadingStage::HttpCheckVersion,
        LoadingStage::UpdateResources, LoadingStage::LoadResources, LoadingStage::ChoiseServer,
        LoadingStage::CreateConnect,   LoadingStage::CheckVersion,  LoadingStage::LoginAccount};
    // Begin is left out, since it is also what the machine shows before its first step.
    std::vector<LoadingStage> visited;
    for (LoadingStage s : seen)
        if (s != LoadingStage::Begin) visited.push_back(s);
    // Some stages pass within one frame; those that were seen come in order, and the last is 9.
    EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end())) << visited.size();
    // The list cannot be empty here: the poll that ended the wait had just recorded LoginAccount.
    EXPECT_EQ(visited.back(), LoadingStage::LoginAccount);
    // The version check began on a connection whose handshake was done.
    EXPECT_TRUE(Has(seen, LoadingStage::CheckVersion));
    EXPECT_TRUE(liveAtCheck);

    // The funnel in its order: Begin, the data version with a new list, the check, the hot
    // update, the resources, the connection, the version check with code 0, the log-in.
    const std::vector<std::string> funnel = {"Loading:00_0.00", "newAccountBegin:",
                                             "Loading:02_0.00", "newAccountDataVersion:0",
                                             "Loading:02_1.00", "newAccountDataVersion:1",
                                             "Loading:02_2.10", "newAccountDataVersion:2.1f",
                                             "Loading:02_2.20", "newAccountDataVersion:2.2f",
                                             "Loading:03_0.00", "newAccountHttpCheckVersion:0",
                                             "Loading:03_1.00", "newAccountHttpCheckVersion:1f",
                                             "Loading:03_2.10", "newAccountHttpCheckVersion:2.1f",
                                             "Loading:03_2.20", "newAccountHttpCheckVersion:2.2f",
                                             "Loading:03_2.30", "newAccountHttpCheckVersion:2.3f",
                                             "Loading:04_0.00", "newAccountUpdateResources:0",
                                             "Loading:04_1.00", "newAccountUpdateResources:1",
                                             "Loading:05_0.00", "newAccountLoadResources:0",
                                             "Loading:05_1.00", "newAccountLoadResources:1",
                                             "Loading:07_0.00", "newAccountCreateConnect:0",
                                             "Loading:08_0.00", "newAccountCheckVersion:0",
                                             "Loading:08_1.00", "newAccountCheckVersion:1",
                                             "Loading:08_2.00", "newAccountCheckVersion:2",
                                             "Loading:08_3.00", "newAccountCheckVersion:3",
                                             "Loading:09_0.00", "newAccountLoginAccount:0"};
    // The log-in's own steps (account creation, log-in) follow; they are the account tests' matter.
    std::vector<std::string> events = Events();
    // Only the front part is compared. A list shorter than the funnel is left as it is, so that
    // the comparison below fails on it.
    if (events.size() > funnel.size()) events.resize(funnel.size());
    EXPECT_EQ(events, funnel);
    // The loading's start was marked once, before the first funnel step.
    EXPECT_EQ(DataAnalytics::Instance->m_start_mark, 0);
    // Names each wrong event with its index, since gtest cuts long containers short when it prints
    // them.
    for (size_t i = 0; i < events.size(); ++i)
        if (i >= funnel.size() || events[i] != funnel[i]) ADD_FAILURE() << i << " " << events[i];

    // The saved list is the package's; the versions come from "data_version.lua".
    EXPECT_EQ(Setting::DataVersion, "1.0.0.1");
    EXPECT_EQ(Setting::repVersion, "1");
    // The folder was fresh, so the file can only have been written by this start.
    EXPECT_TRUE(engine::Files::IsFile(persistent.File("data_list.dat")));
    // The check carried the client's facts.
    const auto requests = web->http().Requests();
    auto check = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == "/check"; });
    ASSERT_NE(check, requests.end());
    auto q = check->QueryFields();
    auto field = [&](const char* k) {
        for (const auto& [n, v] : q)
            if (n == k) return v;
        return std::string("<none>");
    };
    EXPECT_EQ(field("client_ver"), Setting::ClientVersion);
    EXPECT_EQ(field("data_ver"), "1.0.0.1");
    EXPECT_EQ(field("lang"), "en");
    EXPECT_EQ(field("platform"), "android");
    EXPECT_EQ(field("channel"), "1");
    // Only the presence of the field is required; its value may be empty.
    EXPECT_NE(field("subchannel"), "<none>");
    // The game server got CheckVersion (1) with the versions.
    auto got = game->Requests();
    // Requests are told apart by their protocol tag, and the assertion below guards the iterator
    // before it is read.
    auto cv = std::find_if(got.begin(), got.end(), [](const auto& r) { return r.tag == 1; });
    ASSERT_NE(cv, got.end());
    EXPECT_NE(cv->text.find("1.0.0.1"), std::string::npos) << cv->text;
    // The loading panel shows the client version and the stage.
    auto* panel = engine::GameObject::Find(LoadingController::kPath)->GetComponent<LoadingController>();
    EXPECT_EQ(panel->m_text_version->text(), Setting::ClientVersion);
    EXPECT_EQ(panel->m_text_stage->text(), "9 LoginAccount");
}

// The check's reply held back 2.4 repeats (12 s at the client's 5 s): requests at 0, 1 and 2
// repeats, the step 2.2 one repeat after the first request and 2.3 as soon as the first reply came.
// The repeat is a whole second here, so that a reply handled late on a busy machine still has
// 0.6 s before the next repeat would ask a fourth time.
TEST_F(StartupStagesTest, AHeldBackReplyIsAskedForAgainEveryRepeatUntilItCame) {
    // Replaces the shorter repeat set in the constructor and must come before Boot. With a repeat
    // of 1 s, the delay of 2400 ms on the next line is 2.4 repeats.
    LoginManager::ClientTiming().CheckRepeat = 1.0f;
    web->SetCheckDelay(std::chrono::milliseconds(2400));
    std::vector<double> requestAt;
    // Minus one means not seen yet. Each value is set once, at the first frame that shows the
    // step, so it is exact to about one frame.
    double firstAt = -1, step22 = -1, step23 = -1;
    Boot();
    ASSERT_TRUE(RunUntil([&] {
        // Engine time can be held against the server's real delay because RunUntil runs its frames
        // in real time.
        const double now = engine::Time::time();
        const std::vector<std::string> events = Events();
        if (firstAt < 0 && Has(events, "Loading:03_2.10")) firstAt = now;
        if (step22 < 0 && Has(events, "Loading:03_2.20")) step22 = now;
        if (step23 < 0 && Has(events, "Loading:03_2.30")) step23 = now;
        while (requestAt.size() < Checks(*web)) requestAt.push_back(now);
        return step23 >= 0;
    }));
    // Requests go out at about 0, 1 and 2 s, the reply comes at 2.4 s, and a fourth request would
    // be due at 3 s. The size is asserted because the loop below reads three entries.
    ASSERT_EQ(requestAt.size(), 3u);
    const double repeat = LoginManager::ClientTiming().CheckRepeat, slack = 0.3;
    // Times are taken from the first funnel step and not from Boot, so the length of the earlier
    // stages does not matter. For i = 2 the request must lie between 1.7 and 2.3 s.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(requestAt[i] - firstAt, repeat * i, slack) << i;
    EXPECT_NEAR(step22 - firstAt, repeat, slack);
    // With a repeat of 1 s this allows 2.1 to 2.7 s. Had the client waited for its next repeat
    // before it took the reply, the step would come at about 3 s and fail.
    EXPECT_NEAR(step23 - firstAt, 2.4 * repeat, slack);
}

// A game server that takes the socket and never answers its line: the connection stays
// unfinished, so the machine stays at 7 well past a second, without the funnel step or a request.
TEST_F(StartupStagesTest, TheConnectionStageWaitsForTheHandshake) {
    server::TestGameServer::Options options;
    // The server still accepts the socket, so this is not a refused connection: the client has a
    // peer and waits for its line.
    options.game.greeting = server::GameServer::Greeting::Silent;
    server::TestGameServer silent(options);
    ASSERT_TRUE(silent.Start()) << silent.error();
    // Replaces the address of the fixture's own game server, and must do so before Boot.
    machine->ServerOverride = HostPort{"127.0.0.1", silent.port()};
    Boot();
    ASSERT_TRUE(RunUntil([] { return Stage() == LoadingStage::CreateConnect; }));
    // Just lets 2.5 s of frames pass; the checks after it show that nothing moved in that time.
    RunUntil([] { return false; }, std::chrono::milliseconds(2500));
    EXPECT_EQ(Stage(), LoadingStage::CreateConnect);
    EXPECT_FALSE(NetManager::Instance->IsConnected());
    EXPECT_FALSE(Has(Events(), "Loading:07_0.00"));
    EXPECT_TRUE(silent.Requests().empty());
}

TEST_F(StartupStagesTest, AnUpdateDemandShowsTheDialogAndStops) {
    server::TestWebServer::CheckAnswer answer;
    answer.clientStatus = 1;
    answer.error = "Update the game";
    web->SetCheckAnswer(answer);
    Boot();
    ASSERT_TRUE(RunUntil(DialogOpen));
    // Longer than the 0.5 s repeat, so a check or a stage change that still followed the dialog
    // would have had time to happen.
    RunUntil([] { return false; }, std::chrono::milliseconds(800));
    EXPECT_EQ(Stage(), LoadingStage::HttpCheckVersion);
    // The first step of the next stage, the hot update, is missing: the update demand holds the
    // client at the check.
    EXPECT_FALSE(Has(Events(), "Loading:04_0.00"));
}

TEST_F(StartupStagesTest, MaintenanceShowsTheErrorTextAndOkRestarts) {
    server::TestWebServer::CheckAnswer answer;
    answer.serverStatus = 1;
    answer.error = "Down for maintenance";
    web->SetCheckAnswer(answer);
    Boot();
    ASSERT_TRUE(RunUntil(DialogOpen));
    EXPECT_EQ(Stage(), LoadingStage::HttpCheckVersion);
    // Read after the dialog is up, so that the start made by Boot is already counted and only the
    // restart can raise the number.
    const int32_t starts = Starts();
    auto* ok = engine::GameObject::Find("UIRoot/UIpanel/WinOneButton/ButtonOK");
    ASSERT_NE(ok, nullptr);
    auto* content = engine::GameObject::Find("UIRoot/UIpanel/WinOneButton/Content");
    ASSERT_NE(content, nullptr);
    std::string shown;
    // The texts of all children are joined, so the check does not depend on which child holds the
    // message.
    for (auto* t : content->GetComponentsInChildren<engine::Text>()) shown += t->text();
    EXPECT_NE(shown.find("Down for maintenance"), std::string::npos) << shown;
    ok->GetComponent<engine::Button>()->Press();
    // The press only asks for the restart; it is the start count, some frames later, that shows it
    // happened.
    ASSERT_TRUE(RunUntil([&] { return Starts() > starts; }));
}

TEST_F(StartupStagesTest, OnThePublishersChannelTheMaintenanceRestartRunsTheAfterRestartStep) {
    // Overrides the constructor's channel. The configuration must name channel 8 as well, or no
    // partition would serve it.
    Setting::ChannelType = static_cast<ChannelType>(8);
    // Channel 8 checks at the same partition as channel 1.
    std::string conf = *engine::Files::ReadText(package.File("server_conf.json"));
    // The searched text is 15 characters long and is found in partition 1's row; partition 2 has
    // an empty list and does not match. The file is edited before Boot reads it.
    conf.replace(conf.find(R"("Channels": [1])"), 15, R"("Channels": [1, 8])");
    ASSERT_TRUE(engine::Files::WriteText(package.File("server_conf.json"), conf));
    server::TestWebServer::CheckAnswer answer;
    answer.serverStatus = 1;
    answer.error = "Down for maintenance";
    web->SetCheckAnswer(answer);
    Boot();
    ASSERT_TRUE(RunUntil(DialogOpen));
    const int32_t starts = Starts();
    // The capture starts once the dialog is up, so the lines found below belong to the restart and
    // not to the first boot.
    base::LogCapture log;
    engine::GameObject::Find("UIRoot/UIpanel/WinOneButton/ButtonOK")->GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(RunUntil([&] { return Starts() > starts; }));
    EXPECT_TRUE(log.Contains("brevik centerfloatdismiss"));
    EXPECT_TRUE(log.Contains("brevik ExitGame:"));
}

// The web server's data: the sample set with one map changed and a newer list, so that the hot
// update downloads that map.
class ChangedDataTest : public StartupStagesTest {
protected:
    // To be called before Boot. The order matters: the changed file, then the list with its
    // digest, then a server over that folder, and last the configuration with the new server's
    // address.
    void ServeChangedMap() {
        fs::copy(SAMPLE_DATA_DIR, served.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ASSERT_TRUE(engine::Files::WriteText(served.File(changed), bytes));
        auto list = ParseDataList(*engine::Files::ReadText(served.File("data_list.dat")));
        ASSERT_TRUE(list.Ok()) << list.Error();
        // The list must carry the digest of the new bytes. It differs from the one for the
        // package's file, which makes the client fetch the map, and it matches the download, which
        // lets the client accept it.
        list->data[changed] = GetFileMD5(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        ASSERT_TRUE(engine::Files::WriteText(served.File("data_list.dat"), DataListToText(*list)));
        server::TestWebServer::Options options;
        options.dataDir = served.Path();
        auto started = server::TestWebServer::Start(options);
        ASSERT_TRUE(started.Ok()) << started.Error();
        // The fixture's first web server is destroyed here and its address goes with it, hence the
        // new configuration below.
        web = std::move(started).Value();
        web->SetDataVersion("1.0.0.2");
        WriteServerConf();
    }
    testsupport::TempFolder served;
    const std::string changed = "map1011.Text";
    const std::string bytes = "changed map text\n";
};

TEST_F(ChangedDataTest, ANewDataListIsSavedAndItsChangedFileFetched) {
    ServeChangedMap();
    Boot();
    ASSERT_TRUE(RunUntil(LoggingIn));
    auto saved = ParseDataList(*engine::Files::ReadText(persistent.File("data_list.dat")));
    ASSERT_TRUE(saved.Ok());
    EXPECT_EQ(saved->version, "1.0.0.2");
    // The download goes to the persistent folder; the package's own copy of the map is not what is
    // read here.
    EXPECT_EQ(*engine::Files::ReadText(persistent.File(changed)), bytes);
    // True for the file that was fetched, false on the next line for one whose digest the new list
    // leaves unchanged.
    EXPECT_TRUE(LoginManager::Instance->ResDic[changed]);
    EXPECT_FALSE(LoginManager::Instance->ResDic["Config.bin"]);
}

// A download that fails (served with a wrong digest, every attempt) ends the hot update in its
// failure dialog; its button runs the update again, which counts from 0: the progress never
// passes 100.
TEST_F(ChangedDataTest, AFailedUpdateShowsTheDialogAndItsRetryCountsFromZero) {
    ServeChangedMap();
    // Every attempt at this file now fails the digest comparison, although the list itself is
    // right.
    web->SetWrongDigestFile(changed);
    double most = 0;
    // Follows the progress in two places, the manager's counters and the text on the panel, and
    // keeps the highest percentage seen. Both are guarded, since it runs from the first frame,
    // when neither exists.
    auto watch = [&] {
        const ResManager* res = ResManager::Instance;
        // Before an update is counted the total is 0, and the division would give no usable
        // number.
        if (res && res->update_number_total > 0)
            most = std::max(most, 100.0 * res->update_number / res->update_number_total);
        auto* loading = engine::GameObject::Find(LoadingController::kPath);
        auto* panel = loading ? loading->GetComponent<LoadingController>() : nullptr;
        if (panel && !panel->m_text_progress->text().empty())
            most = std::max(most, std::stod(panel->m_text_progress->text()));
    };
    Boot();
    ASSERT_TRUE(RunUntil([&] {
        // Set on every poll because the manager is created only during the boot. The short delay
        // makes the failed attempts pass quickly.
        if (ResManager::Instance) ResManager::Instance->DownloadRetryDelay = 0.05f;
        watch();
        return DialogOpen();
    }));
    EXPECT_EQ(Stage(), LoadingStage::UpdateResources);
    EXPECT_FALSE(Has(Events(), "Loading:04_1.00"));
    // A file that failed for good is counted as handled too, so the counter is full although the
    // update did not succeed. A retry that kept this count would run past the total: with one
    // file, 2 of 1 would be 200 percent.
    EXPECT_EQ(ResManager::Instance->update_number, ResManager::Instance->update_number_total);
    web->SetWrongDigestFile("");
    engine::GameObject::Find("UIRoot/UIpanel/WinOneButton/ButtonOK")->GetComponent<engine::Button>()->Press();
    // The watch goes on through the retry, so the highest value covers both runs.
    ASSERT_TRUE(RunUntil([&] {
        watch();
        return LoggingIn();
    }));
    EXPECT_TRUE(Has(Events(), "Loading:04_1.00"));
    EXPECT_EQ(*engine::Files::ReadText(persistent.File(changed)), bytes);
    // Shows that the watch really saw the progress; without it the upper limit below would also
    // hold for a value that stayed at 0.
    EXPECT_GT(most, 99.99);
    EXPECT_LE(most, 100.0);
}

TEST_F(StartupStagesTest, AJumpRestartsOnceAndTheNextCheckGoesToTheJumpPartitionOnly) {
    server::TestWebServer::CheckAnswer answer;
    answer.serverStatus = 2;
    web->SetCheckAnswer(answer);
    // Read before Boot, unlike in the maintenance tests, so the two starts expected below are the
    // boot itself and the one restart of the jump.
    const int32_t starts = Starts();
    Boot();
    // Both parts are needed: the log-in must be reached, and in a run that counts as started after
    // this reading.
    ASSERT_TRUE(RunUntil([&] { return Starts() > starts && LoggingIn(); }));
    EXPECT_EQ(Starts(), starts + 2);
    // The first start asks `web`, which answers with the jump. The second asks `jumpWeb`, whose
    // answer is the normal one, so no further jump follows. One check each shows that neither was
    // asked twice.
    EXPECT_EQ(Checks(*web), 1u);
    EXPECT_EQ(Checks(*jumpWeb), 1u);
    EXPECT_EQ(Setting::HttpCheckVersionUrl(), jumpWeb->BaseUrl() + "/check");
}

TEST_F(StartupStagesTest, WithoutACheckAddressTheStageEnds) {
    // The blank is a mark for the edit below, because an empty argument would select the default
    // address.
    WriteServerConf(" ");
    // A partition whose address is empty: rewrite it so.
    std::string text = *engine::Files::ReadText(package.File("server_conf.json"));
    // Quote, blank, quote occurs first at partition 1's CheckVersion. Three characters become two,
    // which leaves an empty address in a file that is still valid JSON.
    text.replace(text.find("\" \""), 3, "\"\"");
    ASSERT_TRUE(engine::Files::WriteText(package.File("server_conf.json"), text));
    Boot();
    ASSERT_TRUE(RunUntil(LoggingIn));
    // Step 3 takes the place of the request steps: the stage ends without 2.1 and without a
    // request to the server.
    EXPECT_TRUE(Has(Events(), "newAccountHttpCheckVersion:3f"));
    EXPECT_FALSE(Has(Events(), "Loading:03_2.10"));
    EXPECT_EQ(Checks(*web), 0u);
}

TEST_F(StartupStagesTest, AMalformedReplyCountsAsNoneAndTheRepeatGoesOn) {
    for (const char* body : {"not json", R"({"code": "0", "server_status": 0})",
                             R"({"code": 0, "data_list": {"data": {"../x": "00"}}})"}) {
        SCOPED_TRACE(body);
        // The new handler takes over the path from the server's own answer. It holds only a
        // pointer to the body, which is a literal and so outlives the test.
        web->http().SetHandler(
            "/check", [body](const httpserver::HttpRequestRecord&) { return httpserver::HttpReply::Text(body); });
        // The requests of the earlier bodies are still counted, so each round measures from its
        // own start.
        const size_t before = Checks(*web);
        // The client exists from the second round on, so it is restarted instead of booted a
        // second time.
        if (!GameApp::Instance)
            Boot();
        else
            ClientRoot::ReloadLevel();
        // A client that took the reply as an answer would stop asking. Three more requests mean
        // that it went on repeating after such replies.
        ASSERT_TRUE(RunUntil([&] { return Checks(*web) >= before + 3; }));
        EXPECT_EQ(Stage(), LoadingStage::HttpCheckVersion);
        EXPECT_FALSE(DialogOpen());
    }
}

// Asking again would give the same list: a name that climbs out of its folder stops the check at
// its stage, once, with the name in the error line.
TEST_F(StartupStagesTest, ADataListNameOutsideItsFolderStopsTheCheckWithTheNameInTheErrorLine) {
    // The digest has the proper 32 hexadecimal digits, so the name alone is the ground for
    // refusal. The "~" acts as a folder separator in list names, which makes this one lead to the
    // parent folder.
    const std::string body =
        R"({"code": 0, "data_list": {"data": {"..~escape.txt": "0123456789abcdef0123456789abcdef"}}})";
    web->http().SetHandler("/check",
                           [body](const httpserver::HttpRequestRecord&) { return httpserver::HttpReply::Text(body); });
    // Started before the boot, because the line is written during the first check.
    base::LogCapture log;
    Boot();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("the data list is refused"); }));
    // Three repeats' time: no check goes out again, and the stage stays.
    RunUntil([] { return false; }, std::chrono::milliseconds(1500));
    EXPECT_EQ(Checks(*web), 1u);
    EXPECT_EQ(Stage(), LoadingStage::HttpCheckVersion);
    size_t lines = 0;
    // Counted over all lines, since finding the text once would not show whether it was repeated.
    // Each match must name both the refused file and the address that sent it.
    for (const auto& l : log.Lines())
        if (l.text.find("the data list is refused") != std::string::npos) {
            ++lines;
            EXPECT_NE(l.text.find("\"..~escape.txt\""), std::string::npos) << l.text;
            EXPECT_NE(l.text.find(web->BaseUrl() + "/check"), std::string::npos) << l.text;
        }
    EXPECT_EQ(lines, 1u);
}

// A saved list that cannot be read, or is no list, is replaced by the package's with a line that
// names the file and why.
TEST_F(StartupStagesTest, ASavedDataListThatCannotBeReadOrIsNoListIsReplacedWithALineNamingIt) {
    const std::string saved = persistent.File("data_list.dat");
    struct Case {
        const char* name;
        std::function<void()> make;
        // The full line expected in the log, file path included.
        std::string line;
    };
    const Case cases[] = {
        {"over the read bound",
         [&] {
             // The stream is a temporary and closes at the end of this statement, so the file is
             // complete before it is resized.
             std::ofstream(saved) << "{}";
             // 16 shifted left by 20 is 16777216, the allowed size; one byte more is the smallest
             // file that must be refused. Resizing gets there without writing that much content.
             fs::resize_file(saved, (size_t{16} << 20) + 1);
         },
         saved + ": the file is 16777217 bytes, more than the 16777216 bytes allowed; the saved data list cannot be "
                 "read and is replaced"},
        {"garbage", [&] { std::ofstream(saved) << "garbage"; },
         saved + ": the saved data list is no data list (the data list is not JSON) and is replaced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad file has to be there before the start, which reads the saved list in an early
        // stage.
        c.make();
        // A capture of its own for each case, so a line from the earlier case cannot satisfy this
        // one.
        base::LogCapture log;
        if (!GameApp::Instance)
            Boot();
        else
            GameApp::ReloadLevel();
        ASSERT_TRUE(RunUntil([] { return Stage() >= LoadingStage::HttpCheckVersion; }));
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
        // The replacement must be on disk as well: the file is read back and must parse as a data
        // list.
        EXPECT_TRUE(ParseDataList(*engine::Files::ReadText(saved)).Ok()) << "replaced by the package's";
    }
}

TEST_F(StartupStagesTest, NoCheckVersionReachesTheLogInWithoutAWebRequest) {
    Setting::NoCheckVersion = true;
    Boot();
    ASSERT_TRUE(RunUntil(LoggingIn));
    // Stricter than counting checks: not one request of any path may reach the web server.
    EXPECT_EQ(web->http().RequestCount(), 0u);
    EXPECT_EQ(Setting::repVersion, "1");
    // No list is kept, as the one from the check was never asked for, while the replay version
    // above is still read from the package.
    EXPECT_EQ(LoginManager::Instance->GetDataList(), nullptr);
    for (const auto& r : game->Requests()) EXPECT_NE(r.tag, 1) << "no CheckVersion";
}

// The saved data list against the package's: a newer one is kept (a download that differs from it
// is dropped, so the hot update settles the file again), an older one is replaced.
TEST_F(StartupStagesTest, TheSavedDataListIsKeptWhileThePackageIsOlderElseReplaced) {
    // Serves as the base of both cases and as the expected result where the saved list is
    // replaced.
    const DataUpdateList packaged = *ParseDataList(*engine::Files::ReadText(package.File("data_list.dat")));
    struct Case {
        const char* version;
        bool kept;
    };
    for (const Case c : {Case{"1.0.0.9", true}, Case{"0.0.0.1", false}}) {
        SCOPED_TRACE(c.version);
        DataUpdateList saved = packaged;
        saved.version = c.version;
        // A marker that only the saved list carries. It shows below which of the two lists the
        // client holds in memory, apart from the version on disk.
        saved.rep_version = "saved";
        ASSERT_TRUE(engine::Files::WriteText(persistent.File("data_list.dat"), DataListToText(saved)));
        // These bytes do not match the digest that the list has for this map, as after a broken
        // download.
        ASSERT_TRUE(engine::Files::WriteText(persistent.File("map1011.Text"), "corrupted download"));
        if (!GameApp::Instance)
            Boot();
        else
            ClientRoot::ReloadLevel();
        // Waits until the data version stage and the check are over and a list is loaded, so that
        // the comparison of the two lists has been settled.
        ASSERT_TRUE(RunUntil([] {
            return Stage() >= LoadingStage::UpdateResources && LoginManager::Instance &&
                   LoginManager::Instance->GetDataList();
        }));
        const DataUpdateList now = *ParseDataList(*engine::Files::ReadText(persistent.File("data_list.dat")));
        EXPECT_EQ(now.version, c.kept ? c.version : packaged.version);
        EXPECT_EQ(LoginManager::Instance->GetDataList()->rep_version, c.kept ? "saved" : packaged.rep_version);
        const std::vector<std::string> events = Events();
        EXPECT_TRUE(Has(events, "newAccountDataVersion:3.1f"));
        // Steps 3.2 and 3.3 belong to a list that is kept. The second case also shows that the
        // events start anew with a restart, since the first case had both steps.
        EXPECT_EQ(Has(events, "newAccountDataVersion:3.2f"), c.kept);
        EXPECT_EQ(Has(events, "newAccountDataVersion:3.3f"), c.kept);
        // Step 2.1 is part of the path for a fresh folder, which must not be taken when a saved
        // list exists.
        EXPECT_FALSE(Has(events, "newAccountDataVersion:2.1f"));
        // Only the kept list promises that the bad file is gone by this point; nothing is claimed
        // here for the other case.
        if (c.kept) {
            EXPECT_FALSE(engine::Files::IsFile(persistent.File("map1011.Text")));
        }
        ASSERT_TRUE(RunUntil(LoggingIn));
        EXPECT_FALSE(LoginManager::Instance->ResDic["map1011.Text"]);
        // Leaves no map file behind for the next case, whatever became of it in this one.
        engine::Files::Delete(persistent.File("map1011.Text"));
    }
}

// Stops the client at the choice of the server, with the address taken from the tables, so that a
// test can call the choice or press the button itself. Tests that go on to a connection set an
// address or AutoEnterGame again.
class ServerChoiceTest : public StartupStagesTest {
protected:
    ServerChoiceTest() {
        machine->AutoEnterGame = false;
        // With an override in place the choice made from the tables would have no effect on where
        // the client connects.
        machine->ServerOverride.reset();
    }
    // Looked up on each call and not checked for null, so it may be used only once the boot has
    // created the panel.
    LoadingController* Panel() const {
        return engine::GameObject::Find(LoadingController::kPath)->GetComponent<LoadingController>();
    }
    // Changes rows of the loaded tables in place (the test's own load; rows without an index).
    static void ChangeTables(const std::function<void(table::Config&)>& change) {
        // The client holds its tables as const. The cast reaches the same object, so the client
        // sees the change at its next read.
        change(const_cast<table::Config&>(*ResManager::Config));
    }
};

TEST_F(ServerChoiceTest, TheSavedServerIsKeptWhenListedElseTheFirst) {
    Boot();
    ASSERT_TRUE(RunUntil([] { return Stage() == LoadingStage::ChoiseServer; }));
    // Channel 1's row lists server 1 only: a saved 2 gives way to 1.
    SaveManager::Instance->m_device.ServerId = 2;
    // Called directly to repeat the choice with the changed save, without a restart.
    machine->LoadServers();
    EXPECT_EQ(Setting::ServerId, "127.0.0.1");
    EXPECT_EQ(Setting::ServerPort, 9320);
    // The save is corrected along with the address, so the unlisted 2 does not come back at the
    // next start.
    EXPECT_EQ(SaveManager::Instance->m_device.ServerId, 1);
    // With both listed, the saved 2 stays.
    ChangeTables([](table::Config& c) { c.ServerList.front().Servers = {1, 2}; });
    SaveManager::Instance->m_device.ServerId = 2;
    machine->LoadServers();
    // Server 2 differs from server 1 by its port, 9321 against 9320, which is how the test tells
    // the choices apart.
    EXPECT_EQ(Setting::ServerPort, 9321);
    EXPECT_EQ(SaveManager::Instance->m_device.ServerId, 2);
    // No row for the channel and version: every server, the saved one when it is among them.
    ChangeTables([](table::Config& c) { c.ServerList.front().ClientVersion = "0.0.0.0"; });
    // With every server on offer, 7 is still not among them, so the first one is taken and the
    // port is 9320 again.
    SaveManager::Instance->m_device.ServerId = 7;
    machine->LoadServers();
    EXPECT_EQ(Setting::ServerPort, 9320);
}

TEST_F(ServerChoiceTest, ThePressWaitsForThePermissionChecks) {
    // The fixture removed the address; this test needs a real peer because the second press goes
    // on to the connection.
    machine->ServerOverride = HostPort{"127.0.0.1", game->port()};
    Boot();
    ASSERT_TRUE(RunUntil([] { return Stage() == LoadingStage::ChoiseServer; }));
    bool granted = false;
    machine->PermissionsGranted = [&] { return granted; };
    // The switch starts off and the table asks for it to be on, so the switch changes only if a
    // press gets past the permission checks.
    machine->AdsStatus = false;
    ChangeTables([](table::Config& t) { t.Common.front().ADOpen = 1; });
    Panel()->OnclickEnterGame();
    // One frame gives anything the press has started the chance to run before the stage is read.
    Tick();
    EXPECT_EQ(Stage(), LoadingStage::ChoiseServer) << "refused checks keep the screen";
    EXPECT_FALSE(machine->AdsStatus);
    granted = true;
    Panel()->OnclickEnterGame();
    // The panel's coroutines are stopped before the frame, so the step to the connection cannot
    // depend on one that is still waiting there.
    Panel()->StopAllCoroutines();
    Tick();
    EXPECT_EQ(Stage(), LoadingStage::CreateConnect);
    EXPECT_TRUE(machine->AdsStatus);
    // The function refers to the local `granted` and must not stay in the machine after this
    // test's frame is gone.
    machine->PermissionsGranted = nullptr;
}

TEST_F(ServerChoiceTest, ADOpenSetsTheAdsSwitchAndTheTenthTapFlipsIt) {
    machine->ServerOverride = HostPort{"127.0.0.1", game->port()};
    Boot();
    ASSERT_TRUE(RunUntil([] { return Stage() == LoadingStage::ChoiseServer; }));
    LoadingController* panel = Panel();
    // The ads lines of the log (the handler may be called from the network thread too).
    std::mutex logMutex;
    std::vector<std::string> adsLines;
    const int64_t token =
        engine::Debug::AddLogHandler([&](std::string_view message, std::string_view, engine::LogType) {
            // The handler receives every log message; only these two are kept, under the lock.
            if (message == "AddAdsController!" || message == "RemoveAdsController!") {
                std::lock_guard lock(logMutex);
                adsLines.emplace_back(message);
            }
        });
    // Returns a copy made under the lock, or an empty string while there is no line yet.
    auto lastAdsLine = [&] {
        std::lock_guard lock(logMutex);
        return adsLines.empty() ? std::string() : adsLines.back();
    };
    struct Case {
        int32_t adOpen;
        bool before;
        bool after;
    };
    // ADOpen 1 turns the switch on and 0 turns it off, whatever it was; 2 leaves it as it was.
    // Both starting values are tried for each.
    for (const Case c : {Case{1, false, true}, Case{1, true, true}, Case{0, true, false}, Case{0, false, false},
                         Case{2, true, true}, Case{2, false, false}}) {
        SCOPED_TRACE(std::to_string(c.adOpen) + (c.before ? " on" : " off"));
        ChangeTables([&](table::Config& t) { t.Common.front().ADOpen = c.adOpen; });
        // The press of the previous case moved the machine on to CreateConnect, so it is set back
        // by hand.
        machine->m_current_stage = LoadingStage::ChoiseServer;
        machine->AdsStatus = c.before;
        panel->OnclickEnterGame();
        // Keeps the connection that the press begins from going further, as later cases need the
        // machine at rest.
        machine->StopAllCoroutines();
        Tick();
        EXPECT_EQ(machine->AdsStatus, c.after);
        EXPECT_EQ(GameApp::Instance->gameObject()->GetComponent<AdsController>() != nullptr, c.after);
        EXPECT_EQ(Stage(), LoadingStage::CreateConnect);
        // The case with 2 and the switch on follows one that logged a removal. Its
        // "AddAdsController!" therefore shows that the press applies the switch even where the
        // table leaves it alone.
        EXPECT_EQ(lastAdsLine(), c.after ? "AddAdsController!" : "RemoveAdsController!");
    }
    // The handler refers to locals of this test, so it is taken out before they go.
    engine::Debug::RemoveLogHandler(token);
    // The hidden button: nine taps change nothing, the tenth flips the switch and says so in a
    // red tip.
    auto* tips = UIManager::Instance->Tips->GetComponent<TipsController>();
    ASSERT_NE(tips, nullptr);
    auto lastTip = [&] { return testsupport::LastRedTip(*tips); };
    machine->AdsStatus = false;
    // Taps are counted across presses, so the count is put to 0 to make the tenth press below
    // really the tenth.
    panel->m_hide_ads_count = 0;
    const size_t tipsBefore = tips->m_list_tips.size();
    for (int i = 0; i < 9; ++i) panel->m_button_hide_ads->Press();
    EXPECT_FALSE(machine->AdsStatus);
    EXPECT_EQ(tips->m_list_tips.size(), tipsBefore);
    panel->m_button_hide_ads->Press();
    EXPECT_TRUE(machine->AdsStatus);
    // The count starts over after the flip, which is why ten more presses, and not fewer, turn the
    // switch off again.
    EXPECT_EQ(panel->m_hide_ads_count, 0);
    EXPECT_EQ(lastTip(), "AD On");
    for (int i = 0; i < 10; ++i) panel->m_button_hide_ads->Press();
    EXPECT_FALSE(machine->AdsStatus);
    EXPECT_EQ(lastTip(), "AD Off");
}

TEST_F(ServerChoiceTest, ChannelEightTakesTheGameServerFromTheChannelPost) {
    Setting::ChannelType = static_cast<ChannelType>(8);
    // The override is unset in this fixture, so the address used for the connection can come only
    // from the answer to this post.
    Setting::ChannelPostUrl = web->BaseUrl() + "/channel";
    machine->AutoEnterGame = true;
    web->SetGameAddress("127.0.0.1:" + std::to_string(game->port()));
    Boot();
    ASSERT_TRUE(RunUntil(LoggingIn));
    // An ephemeral port that no table holds, which proves the answer was used.
    EXPECT_EQ(Setting::ServerPort, game->port());
    const auto requests = web->http().Requests();
    auto post = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == "/channel"; });
    ASSERT_NE(post, requests.end());
    EXPECT_EQ(post->method, "POST");
    EXPECT_NE(post->body.find("channel_type=8"), std::string::npos) << post->body;
}

// Channel 8 through the publisher's scripted SDK: the server id before the connection, the form
// of a first visit, the SDK's answer turned into the game log-in of account type 4, and the game
// server's result reported back; no token or password in any log.
class PublisherLoginTest : public ServerChoiceTest {
protected:
    PublisherLoginTest() {
        Setting::ChannelType = static_cast<ChannelType>(8);
        Setting::ChannelPostUrl = web->BaseUrl() + "/channel";
        machine->AutoEnterGame = true;
        web->SetGameAddress("127.0.0.1:" + std::to_string(game->port()));
        // A static setting, put back in the destructor so that it does not reach later tests.
        SdkSettings::PublisherServerId = "27";
        // Copies the list of SDK calls at the moment the connection stage is entered. Read later,
        // the list could not show whether SetServerId came before the connection.
        entered = machine->onStageEntered.Subscribe([this](LoadingStage stage) {
            if (stage == LoadingStage::CreateConnect) methodsAtConnect = sdk.Methods();
        });
    }
    ~PublisherLoginTest() override {
        // The callback uses `sdk` and `methodsAtConnect`, which are destroyed before the base
        // class shuts the client down, so it is unsubscribed first.
        entered = engine::Subscription();
        SdkSettings::PublisherServerId = "0";
    }
    // Boots to the log-in choice, opens the form and confirms it with the SDK's scripted answer.
    void LogInThroughTheForm(const std::string& answer) {
        Boot();
        // Reaching the log-in is not enough: the form's button belongs to the choice that the
        // panel shows, so that must be active too.
        ASSERT_TRUE(RunUntil([this] { return LoggingIn() && Panel()->Obj_Japan->activeSelf(); }));
        LoadingController* panel = Panel();
        panel->m_button_brevik_login->Press();
        ASSERT_TRUE(panel->Obj_BrevikLogin->activeSelf()) << "no saved account: the form";
        panel->m_input_brevik_account->SetText("ranger-8");
        panel->m_input_brevik_pwd->SetText("pw-e2e-secret");
        // Tells the double how to reply: when Login is called, the named callback is run with this
        // answer.
        sdk.Script("Login", "onLoginSuccess", answer);
        // Forgets the calls made during the boot, so that the first recorded call is the one the
        // press makes. The scripted answer stays in force.
        sdk.Clear();
        panel->m_button_brevik_confirm->Press();
    }
    // The calls from the first one of that name to the last made, or an empty list if it was never
    // called. This checks both that a report came and that nothing unexpected followed it.
    std::vector<std::string> After(const std::string& method) const {
        const std::vector<std::string> all = sdk.Methods();
        auto at = std::find(all.begin(), all.end(), method);
        return at == all.end() ? std::vector<std::string>{} : std::vector<std::string>(at, all.end());
    }

    // The texts that must not turn up anywhere: the token of the scripted answer and the password
    // typed into the form. They have to match the values used in the tests.
    testsupport::SecrecyCheck secrecy{{"tk-e2e-secret", "pw-e2e-secret"}};
    SdkTrace trace;
    testsupport::PublisherDouble sdk;
    engine::Subscription entered;
    std::vector<std::string> methodsAtConnect;
};

TEST_F(PublisherLoginTest, TheFormsLogInReachesTheGameServerAndItsAcceptanceIsReportedBack) {
    LogInThroughTheForm(
        R"({"accoutType":"type.random","userName":"Ranger","userId":"bv-e2e","token":"tk-e2e-secret"})");
    // Longer than the default wait, because this goes past the log-in to the end of the start-up.
    ASSERT_TRUE(RunUntil([] { return Stage() == LoadingStage::Finished; }, std::chrono::seconds(30)));
    // Set up at the root's creation, registered when the handler started, the server id before
    // the connection.
    EXPECT_TRUE(Has(methodsAtConnect, std::string("SetServerId")));
    EXPECT_EQ(std::vector<std::string>(methodsAtConnect.begin(), methodsAtConnect.begin() + 4),
              (std::vector<std::string>{"SetSandBox", "SetLanguage", "SetGameId", "SetVersion"}));
    EXPECT_TRUE(Has(methodsAtConnect, std::string("SetOmbrelGameObjectName")));
    const std::vector<testsupport::PublisherDouble::Call> calls = sdk.Calls();
    // Guards the read of the first call below.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].method, "Login");
    EXPECT_EQ(std::get<std::string>(calls[0].args.at(0)), "ranger-8");
    EXPECT_EQ(std::get<std::string>(calls[0].args.at(1)), "pw-e2e-secret");
    // Exactly these two and nothing after them: the acceptance is reported once and no failure
    // follows.
    EXPECT_EQ(After("LoginSuccess"), (std::vector<std::string>{"LoginSuccess", "SetLoginForm"}));
    EXPECT_EQ(AccountSystem::Instance->m_account_type, AccountTypeEnum::BrevikJP);
    EXPECT_EQ(AccountSystem::Instance->m_account_id, "bv-e2e");
    secrecy.AddLines(trace.Lines(), "SdkTrace");
    // Looks through the persistent folder as well as the lines added above, and lists what it
    // finds, so a failure shows where the secret appeared.
    EXPECT_EQ(secrecy.Leaks(persistent.Path()), std::vector<std::string>{});
}

TEST_F(PublisherLoginTest, ADirectLogInWithoutATokenIsRefusedByTheGameServerAndTheSdkIsToldSo) {
    Boot();
    ASSERT_TRUE(RunUntil([this] { return LoggingIn() && Panel()->Obj_Japan->activeSelf(); }));
    // The SDK reports success here and only the token is empty, so the refusal has to come from
    // the game server.
    sdk.Script("LoginDirect", "onLoginSuccessDirect", R"({"userId":"bv-e2e","token":""})");
    sdk.Clear();
    Panel()->m_button_brevik_direct->Press();
    // Compared before another frame runs, so the SDK call is made within the press itself, and the
    // form's Login is not involved.
    EXPECT_EQ(sdk.Methods(), std::vector<std::string>{"LoginDirect"});
    ASSERT_TRUE(RunUntil([this] { return !After("LoginFail").empty(); }));
    EXPECT_TRUE(After("LoginSuccess").empty());
    EXPECT_FALSE(Panel()->Obj_Japan->activeSelf());
    // Together with the missing LoginSuccess this shows that the refusal ended the attempt and the
    // start-up did not go on.
    EXPECT_NE(Stage(), LoadingStage::Finished);
    secrecy.AddLines(trace.Lines(), "SdkTrace");
    EXPECT_EQ(secrecy.Leaks(persistent.Path()), std::vector<std::string>{});
}

// The second publisher's road on channel 10: the partner button's SDK log-in becomes the game
// log-in of type 5 with the flow record, the server's acceptance is reported back, the entry and
// the new role are reported, and a bind success binds the stored account.
class TavroLoginTest : public ServerChoiceTest {
protected:
    TavroLoginTest() {
        Setting::ChannelType = ChannelType::Tavro_Android;
        Setting::ChannelPostUrl = web->BaseUrl() + "/channel";
        machine->AutoEnterGame = true;
        web->SetGameAddress("127.0.0.1:" + std::to_string(game->port()));
        SdkSettings::Appkey = "feedfacefeedfacefeedfacefeedface";
        sdk.Answers("GetDeviceID", "dev-e2e-10");
        sdk.Answers("GetCountry", "zh-TW");
        // Keeps a copy of each log-in request as the game server received it. The handlers and the
        // test both take `m_lock`, as the requests need not arrive on the test's thread.
        game->Watch<SprotoType::Login>([this](const server::Request&, const SprotoType::Login::request& in) {
            std::lock_guard lock(m_lock);
            logins.push_back(in);
        });
        game->Watch<SprotoType::Bind>([this](const server::Request&, const SprotoType::Bind::request& in) {
            std::lock_guard lock(m_lock);
            binds.push_back(in);
        });
    }
    // The key is static and would outlast this fixture, so it is put back.
    ~TavroLoginTest() override { SdkSettings::Appkey = "00000000000000000000000000000000"; }
    // One line for each call of the method, with its arguments joined by a comma and a blank. A
    // call without arguments gives an empty line, so the size is still the number of calls.
    std::vector<std::string> Calls(const std::string& method) const {
        std::vector<std::string> out;
        for (const testsupport::PublisherDouble::Call& c : sdk.Calls())
            if (c.method == method) {
                std::string line;
                for (const android::Value& v : c.args) line += (line.empty() ? "" : ", ") + android::Describe(v);
                out.push_back(line);
            }
        return out;
    }

    // A member, so that it records from before the boot; the whole log is searched for secrets at
    // the end.
    base::LogCapture log;
    // Both are only the beginnings of the real values. The first matches the token of the log-in
    // and that of the bind, and the second also finds a key that was printed cut short.
    testsupport::SecrecyCheck secrecy{{"tk-e2e-secret", "feedfacefeedface"}};
    SdkTrace trace;
    testsupport::PublisherDouble sdk;
    std::mutex m_lock;
    std::vector<SprotoType::Login::request> logins;
    std::vector<SprotoType::Bind::request> binds;
};

TEST_F(TavroLoginTest, ThePartnerLogInReachesTheGameServerAndTheEntryAndTheBindAreReported) {
    Boot();
    ASSERT_TRUE(RunUntil([this] { return LoggingIn() && Panel()->Obj_Tavro->activeSelf(); }));
    // Set up at the root's creation (the language of the first start first), registered when the
    // handler started.
    const std::vector<std::string> early = sdk.Methods();
    // Asserted, because the slice below reads the first three entries.
    ASSERT_GE(early.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(early.begin(), early.begin() + 3),
              (std::vector<std::string>{"GetLanguage", "InitSdk", "Tavro_InitData"}));
    EXPECT_TRUE(Has(early, SdkSettings::TavroListenerMethod));
    EXPECT_EQ(Calls("InitSdk"), std::vector<std::string>{SdkSettings::Appid + ", feedfacefeedfacefeedfacefeedface"});
    sdk.Script("Login", "onLoginSuccess", R"({"userId":"tv-e2e","token":"tk-e2e-secret-1"})");
    sdk.Clear();
    Panel()->m_button_dorvel->Press();
    // Only the SDK has been called at this point; the game log-in follows from its answer, in
    // later frames.
    EXPECT_EQ(sdk.Methods(), std::vector<std::string>{"Login"});
    ASSERT_TRUE(RunUntil([] { return Stage() == LoadingStage::Finished; }, std::chrono::seconds(30)));
    {
        // The lock is held in a block of its own. It must be free again before the later wait,
        // whose predicate locks the same mutex, and a std::mutex cannot be locked twice by one
        // thread.
        std::lock_guard lock(m_lock);
        ASSERT_EQ(logins.size(), 1u);
        const SprotoType::Login::request& r = logins[0];
        EXPECT_EQ(r.account_type(), 5);
        EXPECT_EQ(r.channel_id(), 6666666);
        EXPECT_EQ(r.account_id(), "tv-e2e");
        EXPECT_EQ(r.token(), "tk-e2e-secret-1");
        // Asserted before the flow record is read through its pointer.
        ASSERT_TRUE(r.HasTavroflow());
        EXPECT_EQ(r.tavroflow()->appId(), SdkSettings::AndAppId);
        EXPECT_EQ(r.tavroflow()->deviceId(), "dev-e2e-10");
        EXPECT_EQ(r.tavroflow()->ustate(), "zh-TW");
    }
    EXPECT_EQ(Calls("Tavro_PlatFormLogin"), std::vector<std::string>{"tv-e2e"});
    ASSERT_EQ(Calls("Tavro_EnterGame").size(), 1u);
    // rfind with position 0 can match only at the very start, so this tests that the line begins
    // with the user id.
    EXPECT_EQ(Calls("Tavro_EnterGame")[0].rfind("tv-e2e, ", 0), 0u);
    ASSERT_EQ(Calls("Tavro_CreateRole").size(), 1u) << "a new player";
    EXPECT_EQ(Calls("Tavro_CreateRole")[0].rfind("tv-e2e, ", 0), 0u);
    EXPECT_EQ(SaveManager::Instance->m_setting.LoginTavro, 1);

    // The bind road: the SDK's bind success binds the stored account with the new token.
    sdk.Script("Bind", "onBindSuccess", R"({"userId":"tv-e2e","token":"tk-e2e-secret-2"})");
    Tavro::TavroSdk::GetInstance().Bind();
    ASSERT_TRUE(RunUntil([this] {
        std::lock_guard lock(m_lock);
        // Read under the lock, since the request can arrive while the wait is polling.
        return !binds.empty();
    }));
    {
        std::lock_guard lock(m_lock);
        EXPECT_EQ(binds[0].account_type(), 5);
        EXPECT_EQ(binds[0].account_id(), "tv-e2e");
        EXPECT_EQ(binds[0].token(), "tk-e2e-secret-2");
    }
    // Gives the answer to the bind time to arrive and be logged, so that its lines are searched
    // too.
    RunUntil([] { return false; }, std::chrono::milliseconds(300));
    secrecy.AddLines(trace.Lines(), "SdkTrace");
    std::vector<std::string> lines;
    for (const base::LogCapture::Line& l : log.Lines()) lines.push_back(l.text);
    secrecy.AddLines(lines, "log");
    EXPECT_EQ(secrecy.Leaks(persistent.Path()), std::vector<std::string>{});
}

TEST_F(ServerChoiceTest, AChannelPostAnswerWithoutAPortIsRefusedWithARetry) {
    Setting::ChannelType = static_cast<ChannelType>(8);
    Setting::ChannelPostUrl = web->BaseUrl() + "/channel";
    machine->AutoEnterGame = true;
    // An address without a port, which ParseHostPort refuses.
    web->SetGameAddress("127.0.0.1");
    Boot();
    ASSERT_TRUE(RunUntil(DialogOpen));
    // The client stays at the server choice and does not start a connection with half an address.
    EXPECT_EQ(Stage(), LoadingStage::ChoiseServer);
    // The retry posts again and, with a good answer, goes on.
    web->SetGameAddress("127.0.0.1:" + std::to_string(game->port()));
    // The same button now leads on because the server's answer was corrected first; with the old
    // answer it would only fail again.
    engine::GameObject::Find("UIRoot/UIpanel/WinOneButton/ButtonOK")->GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(RunUntil(LoggingIn));
}

TEST(StartupReaders, HostPortIsReadStrictly) {
    EXPECT_TRUE(ParseHostPort("127.0.0.1:9320").Ok());
    // White space around the whole text is dropped, while a blank inside the host, as in "a b:80"
    // below, is refused.
    EXPECT_EQ(ParseHostPort(" example.org:1 \n")->port, 1);
    EXPECT_EQ(ParseHostPort("h:65535")->port, 65535);
    // The port must be from 1 to 65535 in plain digits: 0 and 65536 lie just outside, signs and
    // trailing letters are refused, and "0000080" is refused although its value would fit.
    for (const char* bad :
         {"127.0.0.1", "h:", ":80", "h:0", "h:65536", "h:80x", "h:-1", "a b:80", "h:+80", "h:0000080"})
        EXPECT_FALSE(ParseHostPort(bad).Ok()) << bad;
}

TEST(StartupReaders, DataVersionAndListRefuseWhatIsNotTheirForm) {
    // The second field is the data version and the fourth the replay version; the line break at
    // the end does not become part of it.
    auto v = ParseDataVersion("1.0.1.26,1.0.0.1,1,7\n");
    ASSERT_TRUE(v.Ok());
    EXPECT_EQ(v->data, "1.0.0.1");
    EXPECT_EQ(v->replay, "7");
    EXPECT_FALSE(ParseDataVersion("1.0,2").Ok());
    // A "~" inside a name is allowed; it is refused below where it follows ".." or begins the
    // name.
    EXPECT_TRUE(ParseDataList(R"({"data": {"Res~common": "0123456789abcdef0123456789abcdef"}})").Ok());
    for (const char* bad : {"[]", "{", R"({"data": []})", R"({"version": 3})", R"({"data": {"a": "XYZ"}})",
                            R"({"data": {"..~x": "0123456789abcdef0123456789abcdef"}})",
                            R"({"data": {"~x": "0123456789abcdef0123456789abcdef"}})"})
        EXPECT_FALSE(ParseDataList(bad).Ok()) << bad;
    // A field that may be absent, as the next line shows, must still have the right type when it
    // is there.
    EXPECT_FALSE(ParseCheckReply(R"({"code": 0, "notice": 5})").Ok());
    EXPECT_TRUE(ParseCheckReply(R"({"code": 0})").Ok());
}

TEST_F(StartupStagesTest, TheLoginNoticeShowsAtMostOnceADay) {
    // Counts the fetches of the notice index, which tells a notice that was not asked for from one
    // that was fetched but not shown.
    auto indexRequests = [&] {
        size_t n = 0;
        for (const auto& r : web->http().Requests()) n += r.path == "/notice/index.json";
        return n;
    };
    // A notice without a text in the current language is skipped: nothing shows, no day is kept.
    web->SetNotices({{1, "Hello", {{"ja", "konnichiwa"}}}});
    server::TestWebServer::CheckAnswer answer;
    answer.notice = web->BaseUrl() + "/notice/";
    web->SetCheckAnswer(answer);
    Boot();
    // Waits for the fetch too: without it, "nothing shows" would also hold for a notice that had
    // not been looked up yet.
    ASSERT_TRUE(RunUntil([&] { return LoggingIn() && indexRequests() == 1; }));
    RunUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::LoginNotice));
    // No day is stored, so the notice set next can still show on the same day.
    EXPECT_EQ(SaveManager::Instance->m_device.NoticeDay, 0);

    web->SetNotices({{1, "Hello", {{"en", "Welcome back"}}}});
    int32_t starts = Starts();
    ClientRoot::ReloadLevel();
    // The start count is part of the condition so that the notice belongs to the new run.
    ASSERT_TRUE(RunUntil([&] { return Starts() > starts && UIManager::IsOpened(UIPanel::LoginNotice); }));
    const DateTime today = GameTime::GetCurrentDateTime();
    // The day is stored as one number with two digits each for month and day: the fifth day of the
    // third month ends in 0305. Two equal numbers therefore mean the same calendar day.
    EXPECT_EQ(SaveManager::Instance->m_device.NoticeDay, today.Year() * 10000 + today.Month() * 100 + today.Day());
    EXPECT_EQ(engine::GameObject::Find("UIRoot/SortedPanel/LoginNotice/Content")->GetComponent<engine::Text>()->text(),
              "Welcome back");
    // The same day again: not fetched, not shown.
    starts = Starts();
    ClientRoot::ReloadLevel();
    ASSERT_TRUE(RunUntil([&] { return Starts() > starts && LoggingIn(); }));
    RunUntil([] { return false; }, std::chrono::milliseconds(300));
    // One fetch in the first run and one in the second; the third start added none, so the stored
    // day is tested before the index is asked for.
    EXPECT_EQ(indexRequests(), 2u);
}

// The museum map's objects live in the game scene while its component lives on the UI root, which
// a restart keeps. A restart while the world is being built, and one once it stands, leave nothing
// of the old map in use, and the next entry (guide 1 opens the museum again) builds it anew.
TEST_F(StartupStagesTest, ARestartTakesTheMuseumMapWithItsSceneAndTheNextEntryBuildsItAgain) {
    // True while objects of the map are still loading: the root and the map data exist, and the
    // count of pending loads is above 0.
    auto building = [] {
        const MuseumMap* map = MuseumMap::Instance;
        return map && map->museumRoot_ && map->mapInfo_ && map->asyncLoadObjectCount_ > 0;
    };
    // True once no load is pending and the root that the component holds is the one found in the
    // current scene. A root left over from the old scene would fail this.
    auto built = [] {
        const MuseumMap* map = MuseumMap::Instance;
        return map && map->museumRoot_ && map->mapInfo_ && map->asyncLoadObjectCount_ == 0 &&
               map->museumRoot_ == engine::GameObject::Find("MuseumRoot");
    };
    Boot();
    // The two lambdas have different types; std::function gives both pairs one type, which the
    // list needs.
    for (const auto& [moment, reached] : {std::pair{"while the world is built", std::function<bool()>(building)},
                                          std::pair{"once it stands", std::function<bool()>(built)}}) {
        ASSERT_TRUE(RunUntil(reached)) << moment;
        // A reference that does not keep the object alive: Get gives null once the old root is
        // destroyed, where a plain pointer would dangle.
        const engine::Ref<engine::GameObject> old(MuseumMap::Instance->museumRoot_);
        const int32_t starts = Starts();
        ClientRoot::ReloadLevel();
        // All three must hold together: the restart took place, the old root is gone, and a
        // complete new map stands.
        ASSERT_TRUE(RunUntil([&] { return Starts() > starts && !old.Get() && built(); })) << moment;
    }
}

TEST_F(StartupStagesTest, AVersionCheckCodeOtherThanZeroShowsTheUpdateDialogAndStops) {
    // Any code but 0 will do. The answer must be set before Boot, as the request goes out on its
    // own once the connection is up.
    game->SetCheckVersionCode(5);
    Boot();
    // The stage is part of the condition because the web check can open the same kind of dialog
    // earlier.
    ASSERT_TRUE(RunUntil([] { return Stage() == LoadingStage::CheckVersion && DialogOpen(); }));
    RunUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(Stage(), LoadingStage::CheckVersion);
    const std::vector<std::string> events = Events();
    // Step 3.5 stands where an accepted version has other steps. The loading event prints it with
    // two decimals, the account event with one.
    EXPECT_TRUE(Has(events, "Loading:08_3.50"));
    EXPECT_TRUE(Has(events, "newAccountCheckVersion:3.5"));
    EXPECT_FALSE(LoginBegun());
}

TEST_F(ServerChoiceTest, ThePanelShowsTheUpdateProgressAndTheNotchSwitchIsSaved) {
    Boot();
    ASSERT_TRUE(RunUntil([] { return Stage() == LoadingStage::ChoiseServer; }));
    LoadingController* panel = Panel();
    EXPECT_TRUE(panel->m_button_enter->gameObject()->activeSelf());
    EXPECT_FALSE(panel->Obj_Tavro->activeSelf());
    struct Case {
        int32_t done, total;
        const char* shown;
    };
    // One of three is 33.33 after rounding to two decimals. With a total of 0 the text is empty
    // whatever the count, so no division by zero reaches the screen.
    for (const Case c : {Case{1, 3, "33.33"}, Case{3, 3, "100.00"}, Case{0, 0, ""}, Case{2, 0, ""}}) {
        ResManager::Instance->update_number = c.done;
        ResManager::Instance->update_number_total = c.total;
        // The panel reads the counters in its frame, so the text changes only after a tick.
        Tick();
        EXPECT_EQ(panel->m_text_progress->text(), c.shown) << c.done << "/" << c.total;
    }
    EXPECT_FALSE(SaveManager::Instance->m_device.IsFringe);
    panel->m_toggle_fringe->SetIsOn(true);
    EXPECT_TRUE(SaveManager::Instance->m_device.IsFringe);
    // The file is read right after the toggle, with no save call in between: changing the switch
    // writes the device file itself.
    EXPECT_NE(engine::Files::ReadText(persistent.File(SaveManager::DeviceFileName))->find("\"IsFringe\":true"),
              std::string::npos);
}

}  // namespace
