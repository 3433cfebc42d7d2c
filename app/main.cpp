// The headless client: creates the engine, boots through the first scene "main" (splash, render
// resolution) into the game scene "game", whose root object (GameApp) creates every manager and
// starts the start-up stage machine; runs the frame loop for a number of frames, prints a short
// summary and exits. With --data it also loads the game data of that folder ("Config.bin" and the
// check points' maps) and prints a summary of it, until the stage machine loads the data itself;
// with --startup it prints the managers in creation order and the stage the machine waits at;
// with --guide-paths it audits the guide content's object paths after the run (app/GuidePathAudit.h).
// With --boot it runs until the start-up has ended (Finished), printing each stage as the machine
// enters it and then the loaded player; a start-up that has not ended within --timeout seconds
// ends the run with exit code 1 and a line naming the stage and the last error line of the log
// (kept by a watchdog thread, app/Watchdog.h, so that a stuck main thread cannot delay it).
// With --gm LINE (after --boot) it runs each line through the developer console once the start-up
// has ended, printing the line, what the console printed for the tester and the line's log lines;
// a line that fails or names no command ends the run with exit code 2.
// With --pvp (after --boot) it asks for a PvP match, readies the Default line-up, plays the own side
// with the automatic player on the server's relayed frames (a Quit recorded at --pvp-quit-at F)
// and prints "client: pvp result TEXT" and both sides' state hashes. --save-battle DIR then keeps
// the battle of --battle or --pvp as a battle runner's run folder (app/BattleSave.h); with
// --fixed-clock the frames are one frame apart on the engine's clock, however long they took.
// With --play (after --boot) a finger plays on the screen, its commands typed on the standard
// input or read from --script FILE (app/PlayDriver.h).
// With --scene NAME (the developer program only) it starts with that developer scene instead of
// "main"; a program without developer scenes refuses the option.
// Broken or missing data ends the run with exit code 1 and one line naming the file and the
// reason (its outside bytes escaped, so that a data file can never write to the terminal).
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "app/BattleSave.h"
#include "app/CampaignBattleRoad.h"
#include "app/ClientFinger.h"
#include "app/ClientOptions.h"
#include "app/ClientProgram.h"
#include "app/GameApp.h"
#include "app/GameData.h"
#include "app/GuidePathAudit.h"
#include "app/HeadlessClient.h"
#include "app/PvpMatchRoad.h"
#include "app/Watchdog.h"
#include "base/Log.h"
#include "base/TextEscape.h"
#include "base/TextSplit.h"
#include "battle/sim/battle/Battle.h"
#include "battle/view/BattleScene.h"
#include "core/GameTime.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIPanel.h"
#include "devtools/console/GMSystem.h"
#include "devtools/console/panels/GmController.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoadingStageMachine.h"
#include "player/PlayerSystem.h"

namespace {

// A fresh folder under the system's temporary folder, removed (with the key store beside it) when
// the program ends.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() { Remove(); }
    void Remove() {
        if (m_path.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
        std::filesystem::remove_all(m_path + ".keys", ec);
    }
    base::Result<std::string> Make() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "client-saves-XXXXXX").string();
        if (ec || !::mkdtemp(pattern.data()))
            return base::Result<std::string>::Fail("cannot make a folder for the saves");
        m_path = pattern;
        return m_path;
    }

private:
    std::string m_path;
};

// The frame loop at the root's frame rate until `done` holds or `frames` frames have run (-1: no
// limit); the enter-game button is pressed as a player would once it shows, when asked. Returns
// the frames run.
int32_t RunFrames(HeadlessClient& client, int32_t frames, bool enter, const std::function<bool()>& done) {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    int32_t ran = 0;
    while ((frames < 0 || ran < frames) && !(done && done())) {
        if (enter) client.PressEnterIfShown();
        client.RunFrame();
        ++ran;
        if (engine::Application::quitRequested()) break;
        const int32_t fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 30;
        next += std::chrono::microseconds(1000000 / fps);
        const auto now = clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else
            next = now;
    }
    return ran;
}

// The loaded player in one line: id, name and the counts of what it holds.
std::string DescribePlayer() {
    const PlayerSystem* players = PlayerSystem::Instance;
    if (!players || !players->m_player) {
        const AccountSystem* accounts = AccountSystem::Instance;
        return "player id " + (accounts ? std::to_string(accounts->m_user_id) : std::string("none")) + ", not loaded";
    }
    const PlayerModel& p = *players->m_player;
    return "player id " + std::to_string(p.m_player_id) + " \"" + p.m_name +
           "\": " + std::to_string(p.m_heroes.size()) + " heroes, " + std::to_string(p.m_items.size()) +
           " item stacks, " + std::to_string(p.m_techs.size()) + " techs, " + std::to_string(p.m_rune_info.size()) +
           " runes, " + std::to_string(p.m_check_points.size()) + " check points";
}

// The first campaign battle after the start-up (clientapp::CampaignBattleRoad): the panels as
// they open, then the side's end line; 1 when it cannot start or has no result in time.
int PlayCampaignBattle(HeadlessClient& client, int32_t timeout, bool fixedClock) {
    // The built-in guides would wait for presses nobody makes.
    Setting::CloseGuide = true;
    // The battle's seed is the game time at its start: at the log-in's, however many frames the
    // start-up took.
    if (fixedClock) GameTime::SetGameSystemTime(GameTime::loginGameSystemTime());
    clientapp::CampaignBattleRoad road;
    std::string why;
    if (!road.Start(why)) {
        std::fprintf(stderr, "client: the battle does not start: %s\n", base::EscapeText(why).c_str());
        return 1;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
    bool late = false;
    const int32_t ran = RunFrames(client, -1, false, [&] {
        road.AfterFrame();
        for (UIPanel panel : road.TakeOpened())
            std::printf("client: panel %d %s opened\n", static_cast<int>(panel),
                        std::string(UIPanelName(panel)).c_str());
        std::fflush(stdout);
        late = std::chrono::steady_clock::now() > end;
        return road.Ended() || late;
    });
    const Battle* side = road.Side();
    if (!road.Ended()) {
        std::fprintf(stderr, "client: the battle has no result after %d s (frame %d)\n", timeout,
                     side ? side->Frame() : 0);
        return 1;
    }
    std::printf("client: battle over after %d frames: %s\n", ran, base::EscapeText(side->EndLine()).c_str());
    return 0;
}

// A PvP match after the start-up (clientapp::PvpMatchRoad): the result text and both sides' state
// hashes; 1 when no match can be asked for or there is no result in time.
int PlayPvpMatch(HeadlessClient& client, int32_t timeout, int32_t quitAt) {
    Setting::CloseGuide = true;
    clientapp::PvpMatchRoad road;
    std::string why;
    if (!road.Start(quitAt, why)) {
        std::fprintf(stderr, "client: the match does not start: %s\n", base::EscapeText(why).c_str());
        return 1;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
    RunFrames(client, -1, false, [&] {
        road.AfterFrame();
        return road.Ended() || std::chrono::steady_clock::now() > end;
    });
    if (!road.Ended()) {
        std::fprintf(stderr, "client: the match has no result after %d s: %s\n", timeout,
                     base::EscapeText(road.State()).c_str());
        return 1;
    }
    std::printf("client: pvp result %s\n", base::EscapeText(road.ResultLine()).c_str());
    for (const std::string& line : road.HashLines()) std::printf("client: pvp %s\n", line.c_str());
    std::fflush(stdout);
    return 0;
}

// The ended battle of --battle or --pvp saved as a run folder when asked; 1 when it cannot be.
int SaveBattleIfAsked(int played, const std::string& folder) {
    if (played != 0 || folder.empty()) return played;
    const BattleScene* scene = BattleScene::Current.get();
    base::Status saved =
        scene && scene->Run ? clientapp::SaveBattleRun(*scene->Run, folder) : base::Status::Fail("no battle to save");
    if (!saved) {
        std::fprintf(stderr, "client: the battle is not saved: %s\n", base::EscapeText(saved.Error()).c_str());
        return 1;
    }
    std::printf("client: battle saved to %s\n", base::EscapeText(folder).c_str());
    return 0;
}

// The console panel's output text so far ("" without the panel).
std::string ConsoleOutputText() {
    UIManager* ui = UIManager::Instance;
    if (!ui || !ui->IsRegistered(UIPanel::Gm)) return std::string();
    const auto* panel = dynamic_cast<const GmController*>(ui->GetUI(UIPanel::Gm));
    return panel ? panel->OutputText() : std::string();
}

// The --gm lines in order, as if typed into the console panel; 2 at the first line that fails or
// whose first word names no command, else 0.
int RunConsoleLines(const std::vector<std::string>& lines) {
    GMSystem* gm = GMSystem::Instance;
    if (!gm) {
        std::fprintf(stderr, "client: no developer console to run --gm lines\n");
        return 2;
    }
    for (const std::string& line : lines) {
        std::printf("gm> %s\n", base::EscapeText(line).c_str());
        const std::string before = ConsoleOutputText();
        base::Status status;
        std::vector<base::LogCapture::Line> logged;
        {
            base::LogCapture capture;
            status = gm->DoString(line);
            logged = capture.Lines();
        }
        const std::string after = ConsoleOutputText();
        const std::string printed = after.size() >= before.size() ? after.substr(before.size()) : after;
        for (std::string_view out : base::SplitSkippingEmpty(printed, '\n'))
            std::printf("gm: %s\n", base::EscapeText(out).c_str());
        for (const base::LogCapture::Line& entry : logged)
            std::printf("gm: [%s] %s\n", std::string(base::LogLevelName(entry.level)).c_str(),
                        base::EscapeText(entry.text).c_str());
        std::fflush(stdout);
        if (!status) {
            std::fprintf(stderr, "client: the console line failed: %s\n", base::EscapeText(status.Error()).c_str());
            return 2;
        }
        const std::string_view word = base::Split(line, ' ').front();
        if (line != "1" && !GMSystem::Commands().Find(word)) {
            std::fprintf(stderr, "client: the console line names no command: %s\n", base::QuoteText(word).c_str());
            return 2;
        }
    }
    return 0;
}

}  // namespace

int clientapp::RunClientProgram(int argc, char** argv, const ClientProgramScenes& scenes) {
    std::vector<std::string> args(argv + 1, argv + argc);
    base::Result<ClientOptions> parsed = ParseClientOptions(args);
    if (!parsed) {
        std::fprintf(stderr, "client: %s\n%s", base::EscapeText(parsed.Error()).c_str(), ClientUsage().c_str());
        return 2;
    }
    if (!parsed->scene.empty() &&
        std::find(scenes.names.begin(), scenes.names.end(), parsed->scene) == scenes.names.end()) {
        std::fprintf(stderr, "client: this program has no scene %s to start with\n",
                     base::QuoteText(parsed->scene).c_str());
        return 2;
    }
    if (parsed->help) {
        std::fputs(ClientUsage().c_str(), stdout);
        return 0;
    }
    if (!parsed->storeAccounts.empty()) {
        if (base::Status loaded = LoadStoreAccounts(parsed->storeAccounts); !loaded) {
            std::fprintf(stderr, "client: %s\n", base::EscapeText(loaded.Error()).c_str());
            return 2;
        }
    }
    try {
        TemporaryFolder temporarySaves;
        HeadlessClientOptions options;
        options.dataFolder = parsed->dataFolder;
        options.channel = parsed->channel;
        options.registerScenes = scenes.registerScenes;
        options.fixedClock = parsed->fixedClock;
        if (!parsed->scene.empty()) options.firstScene = parsed->scene;
        if (parsed->saveFolder.empty()) {
            base::Result<std::string> made = temporarySaves.Make();
            if (!made) {
                std::fprintf(stderr, "client: %s\n", base::EscapeText(made.Error()).c_str());
                return 1;
            }
            options.saveFolder = *made;
        } else {
            options.saveFolder = parsed->saveFolder;
        }
        if (!parsed->server.empty()) options.server = *ParseHostPort(parsed->server);
        for (int32_t v = 1; IsLanguageType(v); ++v)
            if (!parsed->language.empty() && LanguageName(static_cast<LanguageType>(v)) == parsed->language)
                options.firstStartLanguage = static_cast<LanguageType>(v);
        HeadlessClient client(std::move(options));
        // After the client: it starts from the settings' defaults.
        Setting::ExternalAddressUrl = parsed->addressService;
        LoadingStageMachine& machine = client.Machine();
        GameData data;
        if (parsed->dataFolder.empty()) {
            std::printf("client: no data folder given (--data DIR), running without game data\n");
        } else {
            base::Result<GameData> loaded = LoadGameData(parsed->dataFolder);
            if (!loaded) {
                std::fprintf(stderr, "client: %s\n", base::EscapeText(loaded.Error()).c_str());
                return 1;
            }
            data = std::move(loaded).Value();
            for (const std::string& line : DescribeGameData(data))
                std::printf("client: %s\n", base::EscapeText(line).c_str());
        }
        // Every stage as the machine enters it, and the last error line of the log (from any thread),
        // for the watchdog that keeps --timeout.
        std::optional<StartupWatchdog> watchdog;
        if (parsed->boot) watchdog.emplace(std::chrono::seconds(parsed->timeout), [&] { temporarySaves.Remove(); });
        engine::LogHandlerScope errors([&](std::string_view message, std::string_view, engine::LogType type) {
            if (type != engine::LogType::Error && type != engine::LogType::Exception && type != engine::LogType::Assert)
                return;
            if (watchdog) watchdog->ErrorLine(message);
        });
        engine::Subscription stages;
        if (parsed->boot)
            stages = machine.onStageEntered.Subscribe([&](LoadingStage stage) {
                watchdog->StageEntered(stage);
                std::printf("client: stage %d %s\n", static_cast<int>(stage),
                            std::string(LoadingStageName(stage)).c_str());
                std::fflush(stdout);
            });
        client.Boot();
        int32_t ran = 0;
        if (parsed->boot) {
            ran =
                RunFrames(client, -1, parsed->enter, [&] { return machine.m_current_stage == LoadingStage::Finished; });
            stages = engine::Subscription();
            watchdog->Finish();
            if (machine.m_current_stage != LoadingStage::Finished) {
                std::fprintf(stderr, "client: %s\n", watchdog->Report().c_str());
                return 1;
            }
            std::printf("client: start-up finished after %d frames\n", ran);
            std::printf("client: %s\n", base::EscapeText(DescribePlayer()).c_str());
            if (parsed->battle)
                return SaveBattleIfAsked(PlayCampaignBattle(client, parsed->timeout, parsed->fixedClock),
                                         parsed->saveBattle);
            if (parsed->pvp)
                return SaveBattleIfAsked(PlayPvpMatch(client, parsed->timeout, parsed->pvpQuitAt), parsed->saveBattle);
            if (parsed->play) return clientapp::PlayWithFinger(client, parsed->script);
            if (!parsed->gm.empty()) {
                if (const int rc = RunConsoleLines(parsed->gm); rc != 0) return rc;
                if (parsed->framesGiven) RunFrames(client, parsed->frames, false, {});
                std::printf("client: console lines run\n");
                return 0;
            }
        } else {
            ran = RunFrames(client, parsed->frames, parsed->enter, {});
        }
        if (parsed->startup) {
            std::printf("client: channel %d\n", parsed->channel);
            size_t created = 0;
            for (const GameApp::ManagerEntry& entry : GameApp::Managers()) created += entry.alive() ? 1 : 0;
            std::printf("client: %zu managers created\n", created);
            size_t n = 0;
            for (const GameApp::ManagerEntry& entry : GameApp::Managers())
                std::printf("client: manager %zu %s%s\n", ++n, std::string(entry.name).c_str(),
                            entry.alive() ? "" : " (not created)");
            if (machine.m_startCount == 0) {
                std::printf("client: stage machine not started\n");
            } else {
                const LoadingStage stage = machine.m_current_stage;
                std::printf("client: stage machine waiting at stage %d %s\n", static_cast<int>(stage),
                            std::string(LoadingStageName(stage)).c_str());
            }
        }
        bool pathsMissing = false;
        if (parsed->guidePaths) {
            const clientapp::GuidePathAudit audit = clientapp::AuditBuiltInGuidePaths();
            for (const std::string& line : clientapp::DescribeGuidePathAudit(audit))
                std::printf("client: %s\n", line.c_str());
            pathsMissing = !audit.Passed();
        }
        double real = engine::Time::realtimeSinceStartup();
        if (GameTime::loginGameSystemTime() == 0) {
            // No server has set the clock: it still counts the seconds since start-up.
            std::printf("client: %d frames run, game clock not set by a server (%.3f s since start-up)\n", ran, real);
        } else {
            std::printf("client: %d frames run, game time %d (%s)\n", ran, GameTime::GameSystemTime(),
                        GameTime::GetCurrentDateTime().ToString().c_str());
        }
        return pathsMissing ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "client: %s\n", base::EscapeText(e.what()).c_str());
        return 1;
    }
}
