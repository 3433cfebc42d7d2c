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
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
#include "app/ConsoleLineCheck.h"
#include "app/GameApp.h"
#include "app/GameData.h"
#include "app/GuidePathAudit.h"
#include "app/HeadlessClient.h"
#include "app/PvpMatchRoad.h"
#include "app/ServerWatch.h"
#include "app/Watchdog.h"
#include "base/AtomicFile.h"
#include "base/Log.h"
#include "base/TextEscape.h"
#include "base/TextSplit.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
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

// The lock file of a saves folder, held (an advisory lock the system drops when the process ends,
// so a client that crashed leaves nothing to clear) while the client runs on the folder.
class SavesLock {
public:
    static constexpr const char* kFileName = ".client.lock";
    SavesLock() = default;
    SavesLock(const SavesLock&) = delete;
    SavesLock& operator=(const SavesLock&) = delete;
    ~SavesLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    base::Status Take(const std::string& folder) {
        const std::string path = (std::filesystem::path(folder) / kFileName).string();
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0) return base::Status::Fail(path + ": cannot open the saves folder's lock file");
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
            return base::Status::Fail("the saves folder " + folder +
                                      " is in use by another client (it holds the lock file " + kFileName +
                                      "); one client at a time runs on a saves folder");
        return {};
    }

private:
    int m_fd = -1;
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

// Whether the battle screen has given up waiting for the answer to the battle's end and offers to
// send it again or to leave: nobody presses either in a run mode.
bool EndReplyOffered() {
    const UIManager* ui = UIManager::Instance;
    const auto* screen =
        ui && ui->IsRegistered(UIPanel::Battle) ? ui->GetUI<BattleController>(UIPanel::Battle) : nullptr;
    return screen && screen->endReplyOffers > 0;
}

// The first campaign battle after the start-up (clientapp::CampaignBattleRoad): the panels as
// they open, the side's end line, then the result screen, which opens when the server has
// answered the battle's end (152); 1 when it cannot start, has no result or no result screen in
// time, or when the server is lost on the way.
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
    const clientapp::ServerWatch server;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
    int32_t endedAfter = -1;
    int32_t ran = 0;  // frames run so far, as the loop asks whether it is done
    const auto printOpened = [&] {
        for (UIPanel panel : road.TakeOpened())
            std::printf("client: panel %d %s opened\n", static_cast<int>(panel),
                        std::string(UIPanelName(panel)).c_str());
        std::fflush(stdout);
    };
    RunFrames(client, -1, false, [&] {
        road.AfterFrame();
        printOpened();
        if (endedAfter < 0 && road.Ended()) {
            endedAfter = ran;
            std::printf("client: battle over after %d frames: %s\n", ran,
                        base::EscapeText(road.Side()->EndLine()).c_str());
            std::fflush(stdout);
        }
        ++ran;
        return server.Lost() || std::chrono::steady_clock::now() > end ||
               (endedAfter >= 0 && (UIManager::IsOpened(UIPanel::BattleEnd) || EndReplyOffered()));
    });
    if (server.Lost()) {
        std::fprintf(stderr, "client: the game server was lost during the battle (%s)\n",
                     endedAfter < 0 ? "before its result" : "before it answered the battle's end");
        return 1;
    }
    if (endedAfter < 0) {
        const Battle* side = road.Side();
        std::fprintf(stderr, "client: the battle has no result after %d s (frame %d)\n", timeout,
                     side ? side->Frame() : 0);
        return 1;
    }
    if (!UIManager::IsOpened(UIPanel::BattleEnd) && EndReplyOffered()) {
        std::fprintf(stderr,
                     "client: the battle's end could not be filed: no answer within %d s, the screen offers to "
                     "send it again or to leave\n",
                     static_cast<int>(BattleController::kEndReplyLimit));
        return 1;
    }
    if (!UIManager::IsOpened(UIPanel::BattleEnd)) {
        std::fprintf(stderr, "client: the server has not answered the battle's end after %d s\n", timeout);
        return 1;
    }
    std::printf("client: result screen shown after the server's answer to the battle's end\n");
    return 0;
}

// A PvP match after the start-up (clientapp::PvpMatchRoad): the result text and both sides' state
// hashes; 1 when no match can be asked for or there is no result in time.
int PlayPvpMatch(HeadlessClient& client, int32_t timeout, int32_t quitAt, const std::string& statePath) {
    Setting::CloseGuide = true;
    clientapp::PvpMatchRoad road;
    std::string why;
    if (!road.Start(quitAt, why)) {
        std::fprintf(stderr, "client: the match does not start: %s\n", base::EscapeText(why).c_str());
        return 1;
    }
    const clientapp::ServerWatch server;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
    RunFrames(client, -1, false, [&] {
        road.AfterFrame();
        return road.Ended() || server.Lost() || std::chrono::steady_clock::now() > end;
    });
    if (server.Lost() && !road.Ended()) {
        std::fprintf(stderr, "client: the game server was lost during the match: %s\n",
                     base::EscapeText(road.State()).c_str());
        return 1;
    }
    if (!road.Ended()) {
        std::fprintf(stderr, "client: the match has no result after %d s: %s\n", timeout,
                     base::EscapeText(road.State()).c_str());
        return 1;
    }
    std::printf("client: pvp result %s\n", base::EscapeText(road.ResultLine()).c_str());
    for (const std::string& line : road.HashLines()) std::printf("client: pvp %s\n", line.c_str());
    std::fflush(stdout);
    if (!statePath.empty()) {
        if (base::Status written = base::WriteFileAtomically(statePath, road.StateLines()); !written) {
            std::fprintf(stderr, "client: %s\n", base::EscapeText(written.Error()).c_str());
            return 1;
        }
    }
    return 0;
}

// The ended battle of --battle or --pvp saved as a run folder when asked; 1 when it cannot be.
int SaveBattleIfAsked(int played, const std::string& folder) {
    if (played != 0 || folder.empty()) return played;
    const BattleScene* scene = BattleScene::Latest().get();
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
    const GmController* panel = UIManager::FindPanel<GmController>();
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
        clientapp::ConsoleLineCheck check;
        if (const std::string why = check.Before(line); !why.empty()) {
            std::fflush(stdout);
            std::fprintf(stderr, "client: the console line does nothing: %s\n", base::EscapeText(why).c_str());
            return 2;
        }
        const std::string before = ConsoleOutputText();
        base::Status status;
        std::vector<base::LogCapture::Line> logged;
        {
            // The line's log lines are printed below, once: not echoed to the error stream too.
            base::SetLogEcho(false);
            base::LogCapture capture;
            status = gm->DoString(line);
            logged = capture.Lines();
            base::SetLogEcho(true);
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
        if (const std::string why = check.After(); !why.empty()) {
            std::fprintf(stderr, "client: the console line does nothing: %s\n", base::EscapeText(why).c_str());
            return 2;
        }
    }
    return 0;
}

// Prints each battle's end line once, as the battles of the console's runs end one after another.
class BattleEnds {
public:
    void AfterFrame() {
        const BattleSystem* battles = BattleSystem::Instance;
        const Battle* side = battles ? battles->m_battle : nullptr;
        if (!side || side->BattleInfo->GameState == GameState::Unfinish || side->EndLine().empty()) return;
        const std::pair<const void*, int64_t> key{side->BattleInfo, static_cast<int64_t>(side->BattleInfo->RandomSeed)};
        if (key == m_last) return;
        m_last = key;
        std::printf("client: battle over: map %s: %s\n", base::EscapeText(side->BattleInfo->MapID).c_str(),
                    base::EscapeText(side->EndLine()).c_str());
        std::fflush(stdout);
    }

private:
    std::pair<const void*, int64_t> m_last{nullptr, 0};
};

// The battle the console lines started, played by the automatic player (switched on as the
// battle mode switches it on) to the own side's result; 2 when the lines started none, 1 when it
// has no result in time or the server is lost.
int PlayConsoleBattle(HeadlessClient& client, int32_t timeout) {
    if (!clientapp::BattleUnderWay()) {
        std::fprintf(stderr, "client: the console lines started no battle for the automatic player to play\n");
        return 2;
    }
    Setting::CloseGuide = true;
    clientapp::CampaignBattleRoad road;
    const clientapp::ServerWatch server;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
    const int32_t ran = RunFrames(client, -1, false, [&] {
        road.AfterFrame();
        for (UIPanel panel : road.TakeOpened())
            std::printf("client: panel %d %s opened\n", static_cast<int>(panel),
                        std::string(UIPanelName(panel)).c_str());
        std::fflush(stdout);
        return road.Ended() || server.Lost() || std::chrono::steady_clock::now() > end;
    });
    if (server.Lost()) {
        std::fprintf(stderr, "client: the game server was lost during the battle\n");
        return 1;
    }
    const Battle* side = road.Side();
    if (!road.Ended()) {
        std::fprintf(stderr, "client: the battle has no result after %d s (frame %d)\n", timeout,
                     side ? side->Frame() : 0);
        return 1;
    }
    std::printf("client: battle over after %d frames: map %s: %s\n", ran,
                base::EscapeText(side->BattleInfo->MapID).c_str(), base::EscapeText(side->EndLine()).c_str());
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
        // One client at a time on a saves folder: two would write the same saves and log file.
        SavesLock lock;
        if (base::Status locked = lock.Take(options.saveFolder); !locked) {
            std::fprintf(stderr, "client: %s\n", base::EscapeText(locked.Error()).c_str());
            return 1;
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
        // Every stage as the machine enters it, and the last failure line of the log (from any
        // thread), for the watchdog that keeps --timeout.
        std::optional<StartupWatchdog> watchdog;
        if (parsed->boot) watchdog.emplace(std::chrono::seconds(parsed->timeout), [&] { temporarySaves.Remove(); });
        // The version check is repeated every 5 s for as long as it fails, which a phone rides out
        // and a headless run would only wait out: its first failure ends the start-up.
        std::atomic<bool> checkFailed = false;
        engine::LogHandlerScope errors([&](std::string_view message, std::string_view, engine::LogType type) {
            const bool errorOrWarning = type == engine::LogType::Error || type == engine::LogType::Exception ||
                                        type == engine::LogType::Assert || type == engine::LogType::Warning;
            if (!watchdog || !StartupWatchdog::IsFailureLine(errorOrWarning, message)) return;
            watchdog->ErrorLine(message);
            if (message.starts_with("Loading error") &&
                LoadingStageMachine::CurrentStage() == LoadingStage::HttpCheckVersion)
                checkFailed = true;
        });
        engine::Subscription stages;
        // Why the start-up cannot go on, found before the limit: the client restarted itself (the
        // connection lost for good, a refused log-in), or a dialog waits for a press nobody makes
        // (a hot update that could not fetch a file offers to try again).
        std::string failure;
        bool entered = false;
        if (parsed->boot)
            stages = machine.onStageEntered.Subscribe([&](LoadingStage stage) {
                if (stage == LoadingStage::Begin && entered && failure.empty())
                    failure = "where the client restarted itself";
                entered = true;
                watchdog->StageEntered(stage);
                std::printf("client: stage %d %s\n", static_cast<int>(stage),
                            std::string(LoadingStageName(stage)).c_str());
                std::fflush(stdout);
            });
        client.Boot();
        int32_t ran = 0;
        if (parsed->boot) {
            ran = RunFrames(client, -1, parsed->enter, [&] {
                if (machine.m_current_stage == LoadingStage::Finished) return true;
                if (failure.empty() && checkFailed) failure = "where the version check cannot reach the web side";
                if (failure.empty())
                    for (UIPanel dialog : {UIPanel::WinOneButton, UIPanel::WinTwoButton})
                        if (UIManager::IsOpened(dialog))
                            failure =
                                "where a dialog waits for a press (panel " + std::string(UIPanelName(dialog)) + ")";
                return !failure.empty();
            });
            stages = engine::Subscription();
            watchdog->Finish();
            if (!failure.empty()) {
                std::fprintf(stderr, "client: %s\n", watchdog->FailureReport(failure).c_str());
                return 1;
            }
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
                return SaveBattleIfAsked(PlayPvpMatch(client, parsed->timeout, parsed->pvpQuitAt, parsed->pvpState),
                                         parsed->saveBattle);
            if (parsed->play) return clientapp::PlayWithFinger(client, parsed->script, parsed->traceRequests);
            if (!parsed->gm.empty()) {
                if (const int rc = RunConsoleLines(parsed->gm); rc != 0) return rc;
                if (parsed->autoPlay) return PlayConsoleBattle(client, parsed->timeout);
                BattleEnds ends;
                if (parsed->framesGiven)
                    RunFrames(client, parsed->frames, false, [&] {
                        ends.AfterFrame();
                        return false;
                    });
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
