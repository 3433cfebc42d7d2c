// The client's start: the real managers of every library created in their order, and the client
// program booting headlessly through the scenes "main" and "game" in its start-up report mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <asio.hpp>
#include <nlohmann/json.hpp>

#include "app/ClientApp.h"
#include "app/GameApp.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/PropSystem.h"
#include "battle/session/StatSystem.h"
#include "commerce/AchievementSystem.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/DownloadTexture.h"
#include "commerce/PaymentSystem.h"
#include "commerce/SignSystem.h"
#include "commerce/StorePurchaseBridge.h"
#include "commerce/TaskSystem.h"
#include "config/Lzf.h"
#include "core/AudioManager.h"
#include "core/CoreFixture.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/UILocalize.h"
#include "core/XFile.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIPools.h"
#include "devtools/console/GMSystem.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Messages.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "net/NetManager.h"
#include "net/dispatch/DispatchTable.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoadingStageMachine.h"
#include "net/login/LoginManager.h"
#include "net/login/OperationSystem.h"
#include "net/panels/LoadingController.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "player/TechSystem.h"
#include "player/TowerSystem.h"
#include "player/WorkerSysten.h"
#include "pvp/FriendSystem.h"
#include "pvp/MailSystem.h"
#include "pvp/NoticeSystem.h"
#include "pvp/PvpSystem.h"
#include "server/PlayerTemplate.h"
#include "server/TestGameServer.h"
#include "server/TestWebServer.h"
#include "services/AppsFlyerHandle.h"
#include "services/DataAnalytics.h"
#include "services/FBManager.h"
#include "services/GCManager.h"
#include "services/GPManager.h"
#include "services/PlatformServiceManager.h"
#include "services/SdkEventHandles.h"
#include "services/ServicesApp.h"
#include "services/ShareManager.h"
#include "services/channel/ChannelSdkEventHandle.h"
#include "services/push/NotificationManager.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "tests/app/StartupServers.h"
#include "tutorial/GuideManager.h"

namespace {

// An LZF-packed text file of the data set, unpacked (without a byte-order mark).
std::string UnpackedText(const std::string& path) {
    auto packed = engine::Files::ReadBytes(path);
    if (!packed) return {};
    const std::vector<uint8_t> bytes = table::LzfDecompress(*packed);
    return std::string(engine::Files::StripBom(std::string(bytes.begin(), bytes.end())));
}

struct Slot {
    std::string_view name;
    // Whether the manager's single instance exists.
    std::function<bool()> exists;
};

template <class T>
std::function<bool()> InstanceOf() {
    return [] { return T::Instance != nullptr; };
}

// Each manager of the dispatch manifest bound its handler set when the root created it; the
// attribution component (1550) is not one of the root's managers: the game scene adds it, once
// per process, and a restart's scene binds it on the new network manager.
void ExpectTheRootsManagersBoundTheTable(bool gameScene) {
    ASSERT_NE(NetManager::Instance, nullptr);
    for (const netdispatch::DispatchRow& row : netdispatch::DispatchTable())
        EXPECT_EQ(NetManager::Instance->IsBound(row.managerId), gameScene || row.manager != "AppsFlyerHandle")
            << row.tag << " " << row.manager << "." << row.operation;
}

// The game scene's SDK listeners: one object of each name, holding its component.
std::vector<engine::Component*> SceneListeners() {
    std::vector<engine::Component*> found;
    for (const servicesapp::SceneListener& listener : servicesapp::SceneListeners()) {
        size_t objects = 0;
        engine::Component* component = nullptr;
        for (engine::GameObject* root : engine::Engine::Get().RootObjects())
            if (root->name() == listener.name) {
                ++objects;
                component = root->GetComponent(listener.name);
            }
        EXPECT_EQ(objects, 1u) << listener.name;
        EXPECT_NE(component, nullptr) << listener.name;
        found.push_back(component);
    }
    return found;
}

class ClientStartupTest : public CoreTest {
protected:
    ClientStartupTest() { clientapp::RegisterComponents(); }
    static bool EveryManagerLives() {
        for (const GameApp::ManagerEntry& entry : GameApp::Managers())
            if (!entry.alive()) return false;
        return true;
    }
};

TEST_F(ClientStartupTest, EveryManagerIsCreatedInItsPlaceSeeingOnlyTheOnesAboveIt) {
    // Built asleep, so that every creation is seen.
    engine::GameObject* appObject = engine::GameObject::Create("GameRoot");
    appObject->SetActive(false);
    const std::vector<Slot> slots = {
        {"ResManager", InstanceOf<ResManager>()},
        {"UIManager", InstanceOf<UIManager>()},
        {"NetManager", InstanceOf<NetManager>()},
        {"Corvane.UILocalize", InstanceOf<Corvane::UILocalize>()},
        {"LoginManager", InstanceOf<LoginManager>()},
        {"LuaManager", InstanceOf<LuaManager>()},
        {"SaveManager", InstanceOf<SaveManager>()},
        {"AudioManager", InstanceOf<AudioManager>()},
        {"GuideManager", InstanceOf<GuideManager>()},
        {"FBManager", InstanceOf<FBManager>()},
        {"GPManager", InstanceOf<GPManager>()},
        {"GCManager", InstanceOf<GCManager>()},
        {"ShareManager", InstanceOf<ShareManager>()},
        {"DataAnalytics", InstanceOf<DataAnalytics>()},
        {"PlatformServiceManager", InstanceOf<PlatformServiceManager>()},
        {"StorePurchaseBridge", InstanceOf<StorePurchaseBridge>()},
        {"NotificationManager", InstanceOf<NotificationManager>()},
        {"AccountSystem", InstanceOf<AccountSystem>()},
        {"AchievementSystem", InstanceOf<AchievementSystem>()},
        {"PlayerSystem", InstanceOf<PlayerSystem>()},
        {"PveSystem", InstanceOf<PveSystem>()},
        {"PvpSystem", InstanceOf<PvpSystem>()},
        {"CardSetSystem", InstanceOf<CardSetSystem>()},
        {"ItemSystem", InstanceOf<ItemSystem>()},
        {"TechSystem", InstanceOf<TechSystem>()},
        {"HeroSystem", InstanceOf<HeroSystem>()},
        {"TowerSystem", InstanceOf<TowerSystem>()},
        {"BattleSystem", InstanceOf<BattleSystem>()},
        {"OperationSystem", InstanceOf<OperationSystem>()},
        {"StatSystem", InstanceOf<StatSystem>()},
        {"GMSystem", InstanceOf<GMSystem>()},
        {"MailSystem", InstanceOf<MailSystem>()},
        {"FriendSystem", InstanceOf<FriendSystem>()},
        {"PropSystem", InstanceOf<PropSystem>()},
        {"RuneSystem", InstanceOf<RuneSystem>()},
        {"MuseumSystem", InstanceOf<MuseumSystem>()},
        {"WorkerSysten", InstanceOf<WorkerSysten>()},
        {"SignSystem", InstanceOf<SignSystem>()},
        {"PaymentSystem", InstanceOf<PaymentSystem>()},
        {"DownloadTexture", InstanceOf<DownloadTexture>()},
        {"NoticeSystem", InstanceOf<NoticeSystem>()},
        {"BattlePassSystem", InstanceOf<BattlePassSystem>()},
        {"DailyInstanceZoneSystem", InstanceOf<DailyInstanceZoneSystem>()},
        {"UIAutoFree", [] { return UIAutoFree::Instance() != nullptr; }},
        {"UIPool", InstanceOf<UIPool>()},
        {"TaskSystem", InstanceOf<TaskSystem>()},
    };
    ASSERT_EQ(slots.size(), GameApp::kManagerCount);
    for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i].name, GameApp::Managers()[i].name) << i;
    for (const Slot& slot : slots) EXPECT_FALSE(slot.exists()) << slot.name << " exists before the root";

    std::vector<std::string> created;
    auto* app = appObject->AddComponent<GameApp>();
    auto seen = app->onManagerAdded.Subscribe([&](size_t index, std::string_view name, engine::Component* added) {
        EXPECT_NE(added, nullptr) << name;
        created.emplace_back(name);
        for (size_t i = 0; i < slots.size(); ++i)
            EXPECT_EQ(slots[i].exists(), i <= index) << "when " << name << " was created, " << slots[i].name;
    });
    appObject->SetActive(true);
    EXPECT_EQ(created.size(), GameApp::kManagerCount);
    // The managers that answer the panel manager's hooks installed themselves.
    EXPECT_EQ(UIManager::Instance->guideListener(), GuideManager::Instance);
    ExpectTheRootsManagersBoundTheTable(false);
    // The two pool managers are the widgets' own classes.
    EXPECT_NE(appObject->GetComponent<UIAutoFree>(), nullptr);
    EXPECT_NE(appObject->GetComponent<UIPool>(), nullptr);
    // Each name is the one the client adds and finds its manager by.
    for (const GameApp::ManagerEntry& entry : GameApp::Managers())
        EXPECT_TRUE(engine::ComponentRegistry::Is(appObject->GetComponent(entry.name), entry.name)) << entry.name;
}

TEST_F(ClientStartupTest, TheClientBootsThroughBothScenesAndARestartRunsTheWholeStartUpAgain) {
    clientapp::RegisterScenes();
    LoadingStageMachine& machine = LoadingStageMachine::Find();
    engine::SceneManager::LoadScene("main");
    for (int i = 0; i < 40 && !GameApp::Instance; ++i) Tick(0.1);
    GameApp* first = GameApp::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(EveryManagerLives());
    EXPECT_EQ(machine.m_startCount, 1);
    EXPECT_EQ(machine.m_current_stage, LoadingStage::ServerConf);
    for (int i = 0; i < 5; ++i) Tick(0.1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "game");
    EXPECT_EQ(engine::SceneManager::GetSceneByName("main"), nullptr);
    first->Once = true;
    first->CdTime = 3;
    const std::vector<std::string> names = {"AppsFlyerHandle", "TavroEventHandle", "BrevikEventHandle",
                                            "ChannelSdkEventHandle"};
    ASSERT_EQ(servicesapp::SceneListeners().size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(servicesapp::SceneListeners()[i].name, names[i]);
    const std::vector<engine::Component*> listeners = SceneListeners();
    std::vector<int64_t> ids;
    for (engine::Component* c : listeners) ids.push_back(c->GetInstanceID());
    EXPECT_EQ(TavroEventHandle::Ins(), listeners[1]);
    EXPECT_EQ(BrevikEventHandle::Ins(), listeners[2]);
    EXPECT_EQ(ChannelSdkEventHandle::Ins(), listeners[3]);

    ClientRoot::ReloadLevel();
    EXPECT_EQ(machine.m_current_stage, LoadingStage::Begin);
    for (int i = 0; i < 40 && (GameApp::Instance == nullptr || GameApp::Instance == first); ++i) Tick(0.1);
    ASSERT_NE(GameApp::Instance, nullptr);
    EXPECT_TRUE(EveryManagerLives());
    EXPECT_EQ(machine.m_startCount, 2);
    EXPECT_EQ(LoadingStageMachine::Instance, &machine) << "the machine outlives the restart";
    EXPECT_FALSE(GameApp::Instance->Once);
    EXPECT_FLOAT_EQ(GameApp::Instance->CdTime, 20);
    ExpectTheRootsManagersBoundTheTable(true);
    // The SDKs' listeners are the same instances, woken once.
    EXPECT_EQ(SceneListeners(), listeners);
    for (size_t i = 0; i < listeners.size(); ++i) EXPECT_EQ(listeners[i]->GetInstanceID(), ids[i]);
    EXPECT_EQ(AppsFlyerHandle::Instance, listeners[0]);
    EXPECT_EQ(TavroEventHandle::Ins(), listeners[1]);
    // A second one that a test adds is not the instance, and the messages reach the first.
    auto* second = engine::GameObject::Create("TavroEventHandle")->AddComponent<TavroEventHandle>();
    EXPECT_EQ(TavroEventHandle::Ins(), listeners[1]);
    EXPECT_EQ(engine::Messages::Receiver("TavroEventHandle"), listeners[1]->gameObject());
    engine::Object::DestroyImmediate(second->gameObject());
    // One UI root and one loading panel survive the restart.
    EXPECT_EQ(engine::GameObject::Find("UIRoot")
                  ->transform()
                  ->Find("SortedPanel")
                  ->Find("Loading")
                  ->gameObject()
                  ->GetComponents<LoadingController>()
                  .size(),
              1u);
}

TEST(ClientProgramTest, StartsHeadlesslyOnChannelOneAndRunsTheFirstStages) {
    testsupport::ProgramRun run = testsupport::RunProgram(
        CLIENT_BIN, {"--startup", "--channel", "1", "--frames", "45", "--data", SAMPLE_DATA_DIR});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(run.out.substr(start, end - start));
    std::vector<std::string> managers;
    for (const std::string& line : lines)
        if (line.rfind("client: manager ", 0) == 0) managers.push_back(line);
    ASSERT_EQ(managers.size(), GameApp::kManagerCount) << run.out;
    for (size_t i = 0; i < managers.size(); ++i)
        EXPECT_EQ(managers[i],
                  "client: manager " + std::to_string(i + 1) + " " + std::string(GameApp::Managers()[i].name));
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("client: channel 1")) << run.out;
    EXPECT_TRUE(has("client: 46 managers created")) << run.out;
    // The server configuration and the data version are read from the package; the version check
    // then waits for the address of the sample partition (no server is started here).
    const std::string waiting = "client: stage machine waiting at stage ";
    auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(waiting, 0) == 0; });
    ASSERT_NE(at, lines.end()) << run.out;
    EXPECT_GE(std::stoi(at->substr(waiting.size())), 3) << run.out;
    // The data summary is still printed.
    EXPECT_NE(run.out.find("client: tables: "), std::string::npos) << run.out;
}

// The program's start-up against the local test server: the run command's client mode, with the
// servers in the test and the package a copy of the sample set pointing at them.
class ClientProgramBootTest : public ::testing::Test {
protected:
    ClientProgramBootTest() {
        std::filesystem::copy(
            SAMPLE_DATA_DIR, package.Path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        web = apptest::StartWebServer(SAMPLE_DATA_DIR);
        EXPECT_TRUE(apptest::WriteLocalServerConf(package.File("server_conf.json"), web.get()));
    }
    testsupport::ProgramRun Run(uint16_t gamePort, const std::string& timeout) {
        return testsupport::RunProgram(CLIENT_BIN, {"--channel", "1", "--enter", "--language", "en", "--server",
                                                    "127.0.0.1:" + std::to_string(gamePort), "--boot", "--timeout",
                                                    timeout, "--data", package.Path()});
    }
    testsupport::TempFolder package;
    std::unique_ptr<server::TestWebServer> web;
};

TEST_F(ClientProgramBootTest, RunsTheWholeStartUpAgainstTheTestServerAndPrintsThePlayer) {
    // New players start from the sample player, as in the run command.
    server::TestGameServer game(apptest::SamplePlayerServer());
    ASSERT_TRUE(game.Start()) << game.error();
    testsupport::ProgramRun run = Run(game.port(), "60");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    size_t at = 0;
    for (int32_t s = 0; s <= 13; ++s) {
        const std::string line = "client: stage " + std::to_string(s) + " " +
                                 std::string(LoadingStageName(static_cast<LoadingStage>(s))) + "\n";
        const size_t found = run.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << run.out;
        at = found;
    }
    EXPECT_NE(run.out.find("client: player id 1001 \"Returning Ranger\": 2 heroes, 10 item stacks"), std::string::npos)
        << run.out;
    // The log goes to the error stream, each line after its level: not one error from the first
    // stage to the last.
    EXPECT_EQ(run.err.find("[Error]"), std::string::npos) << run.err;
    bool created = false;
    for (const auto& r : game.Requests()) created = created || r.tag == 3;
    EXPECT_TRUE(created);
}

// A configuration script (it may come by hot update) that would hold the main thread where the
// instruction budget cannot reach: a looping finalizer and a pattern that backtracks for ever. Both
// are refused inside the script, which goes on, and the start-up finishes.
TEST_F(ClientProgramBootTest, AConfigScriptThatWouldHangTheStartUpIsRefusedAndTheBootFinishes) {
    const std::string script = std::string(R"(
local ok, why = pcall(setmetatable, {}, {__gc = function() while true do end end})
print("refused: " .. tostring(why))
ok, why = pcall(string.find, string.rep("a", 5000), string.rep("a*", 12) .. "b")
print("refused: " .. tostring(why))
)") + UnpackedText(package.File("ClientConfig.lua"));
    const std::vector<uint8_t> packed =
        table::LzfCompress(std::span(reinterpret_cast<const uint8_t*>(script.data()), script.size()));
    ASSERT_TRUE(engine::Files::WriteBytes(package.File("ClientConfig.lua"), packed));
    // The package's list, and the server that serves it, know the script as it is now: it is not
    // downloaded over.
    const std::string listPath = package.File("data_list.dat");
    nlohmann::json list = nlohmann::json::parse(*engine::Files::ReadText(listPath));
    list["data"]["ClientConfig.lua"] = XFile::GetFileMD5(packed);
    ASSERT_TRUE(engine::Files::WriteText(listPath, list.dump(1)));
    web = apptest::StartWebServer(package.Path());
    ASSERT_TRUE(apptest::WriteLocalServerConf(package.File("server_conf.json"), web.get()));
    server::TestGameServer game(server::TestGameServer::Options{});
    ASSERT_TRUE(game.Start()) << game.error();
    testsupport::ProgramRun run = Run(game.port(), "60");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("client: stage 13 Finished"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("refused: setmetatable: __gc metamethods are not allowed"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("refused: string.find: the pattern could backtrack too long"), std::string::npos) << run.err;
}

TEST_F(ClientProgramBootTest, AGameServerThatIsNotThereStopsItAtTheConnectionStage) {
    // A port held by a socket that never listens, so that no other test's server can take it while
    // the client tries it: every connection is refused.
    asio::io_context io;
    asio::ip::tcp::socket holder(io);
    holder.open(asio::ip::tcp::v4());
    holder.bind(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const uint16_t port = holder.local_endpoint().port();
    // The limit leaves room for the stages before the connection on a loaded machine under the
    // sanitizers (the version check alone waits its 5 s repeat): only the connection stage may
    // use it up.
    testsupport::ProgramRun run = Run(port, "20");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("it stopped at stage 7 CreateConnect"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("last error line: "), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("client: stage 9 LoginAccount"), std::string::npos) << run.out;
}

// The play mode on the program itself: lines piped into its standard input after the start-up
// print the screen, press through the finger and open and close a panel; a press that finds
// nothing prints the screen and the reason, and the play goes on; in a script it ends the run.
TEST_F(ClientProgramBootTest, PlayLinesOnTheStandardInputShowTheScreenAndPressIt) {
    // The sample player, whose opening guides are done: the main screen is the player's, under the
    // event panel that entry opens on the day's sign-in.
    server::TestGameServer game(apptest::SamplePlayerServer());
    ASSERT_TRUE(game.Start()) << game.error();
    const std::string lines =
        "wait-for Event/ButtonBack\n"
        "press Event/ButtonBack\n"
        "frames 15\n"
        "show\n"
        "wait-for Main/TopLeft/ButtonMail\n"
        "press Main/TopLeft/ButtonMail\n"
        "wait-for Mail/ButtonClose\n"
        "show\n"
        "press Main/Nope\n"
        "press Mail/ButtonClose\n"
        "frames 15\n"
        "show\n";
    testsupport::ProgramRun run = testsupport::RunProgramWithInput(
        CLIENT_BIN,
        {"--channel", "1", "--enter", "--language", "en", "--server", "127.0.0.1:" + std::to_string(game.port()),
         "--boot", "--data", package.Path(), "--play"},
        lines);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const auto at = [&](const std::string& text, size_t from) {
        const size_t found = run.out.find(text, from);
        EXPECT_NE(found, std::string::npos) << text << "\n" << run.out;
        return found == std::string::npos ? from : found;
    };
    size_t p = at("client: stage 13 Finished", 0);
    p = at("play: pressed \"Event/ButtonBack\"", p);
    p = at("play> show\nstack: Main\npanel Main\n", p);
    p = at("play: pressed \"Main/TopLeft/ButtonMail\"", p);
    p = at("play: opened Mail\n", p);
    p = at("play> show\nstack: Main Mail\npanel Mail\n", p);
    p = at("  button Mail/ButtonClose interactable\n", p);
    p = at("play: failed: no object at \"Main/Nope\"\n", p);
    p = at("play: pressed \"Mail/ButtonClose\"", p);
    p = at("play: closed Mail\n", p);
    p = at("play> show\nstack: Main\npanel Main\n", p);
    EXPECT_EQ(run.err.find("[Error]"), std::string::npos) << run.err;

    // The same failure in a script ends the run there with exit code 1, after the screen.
    testsupport::TempFolder scripts;
    ASSERT_TRUE(
        engine::Files::WriteText(scripts.File("play.txt"),
                                 "wait-for Event/ButtonBack\npress Event/ButtonBack\nwait-for Main/TopLeft/ButtonMail\n"
                                 "press Main/Nope\nshow\n"));
    testsupport::ProgramRun scripted =
        testsupport::RunProgram(CLIENT_BIN, {"--channel", "1", "--enter", "--language", "en", "--server",
                                             "127.0.0.1:" + std::to_string(game.port()), "--boot", "--data",
                                             package.Path(), "--play", "--script", scripts.File("play.txt")});
    EXPECT_EQ(scripted.exitCode, 1) << scripted.out << scripted.err;
    const size_t screen = scripted.out.find("play> press Main/Nope\nstack: Main\npanel Main\n");
    EXPECT_NE(screen, std::string::npos) << scripted.out;
    EXPECT_NE(scripted.out.find("play: failed: no object at \"Main/Nope\"\n", screen), std::string::npos)
        << scripted.out;
    EXPECT_EQ(scripted.out.find("play> show"), std::string::npos) << scripted.out;
}

// Console lines after the start-up: each printed with what it logged, the first that names no
// command ends the run with exit code 2 before the next one runs.
TEST_F(ClientProgramBootTest, ConsoleLinesRunAfterTheStartUpAndAnUnknownCommandEndsTheRun) {
    server::TestGameServer game(server::TestGameServer::Options{});
    ASSERT_TRUE(game.Start()) << game.error();
    testsupport::ProgramRun run = testsupport::RunProgram(
        CLIENT_BIN,
        {"--channel", "1", "--enter", "--language", "en", "--server", "127.0.0.1:" + std::to_string(game.port()),
         "--boot", "--data", package.Path(), "--gm", "ShowFps TRUE", "--gm", "Bogus", "--gm", "ShowFps FALSE"});
    EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
    const size_t finished = run.out.find("client: stage 13 Finished");
    const size_t first = run.out.find("gm> ShowFps TRUE\ngm: [Info]  para 0 TRUE\n");
    const size_t bogus = run.out.find("gm> Bogus\ngm: [Error] not match method Bogus\n");
    ASSERT_NE(finished, std::string::npos) << run.out;
    ASSERT_NE(first, std::string::npos) << run.out;
    ASSERT_NE(bogus, std::string::npos) << run.out;
    EXPECT_LT(finished, first);
    EXPECT_LT(first, bogus);
    EXPECT_EQ(run.out.find("gm> ShowFps FALSE"), std::string::npos) << run.out;
    // Each log line of a console line is printed once, not echoed to the error stream as well.
    EXPECT_EQ(run.err.find("para 0 TRUE"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("client: the console line names no command: \"Bogus\""), std::string::npos) << run.err;

    // Lines that all run: exit code 0, after the frames asked for.
    testsupport::ProgramRun ok =
        testsupport::RunProgram(CLIENT_BIN, {"--channel", "1", "--enter", "--language", "en", "--server",
                                             "127.0.0.1:" + std::to_string(game.port()), "--boot", "--data",
                                             package.Path(), "--gm", "1", "--gm", "ShowFps TRUE", "--frames", "3"});
    EXPECT_EQ(ok.exitCode, 0) << ok.out << ok.err;
    EXPECT_NE(ok.out.find("gm> 1\ngm> ShowFps TRUE\ngm: [Info]  para 0 TRUE\nclient: console lines run\n"),
              std::string::npos)
        << ok.out;
}

}  // namespace
