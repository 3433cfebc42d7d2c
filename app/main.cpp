// The headless client: creates the engine, boots through the first scene "main" (splash, render
// resolution) into the game scene "game", whose root object (GameApp) creates every manager and
// starts the start-up stage machine; runs the frame loop for a number of frames, prints a short
// summary and exits. With --data it also loads the game data of that folder ("Config.bin" and the
// check points' maps) and prints a summary of it, until the stage machine loads the data itself;
// with --startup it prints the managers in creation order and the stage the machine waits at.
// Broken or missing data ends the run with exit code 1 and one line naming the file and the
// reason (its outside bytes escaped, so that a data file can never write to the terminal).
#include <stdlib.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/ClientApp.h"
#include "app/ClientOptions.h"
#include "app/GameData.h"
#include "net/LoadingController.h"
#include "base/TextEscape.h"
#include "core/GameApp.h"
#include "core/GameTime.h"
#include "core/Setting.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace {

// A fresh folder under the system's temporary folder, removed (with the key store beside it) when
// the program ends.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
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

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    base::Result<ClientOptions> parsed = ParseClientOptions(args);
    if (!parsed) {
        std::fprintf(stderr, "client: %s\n%s", base::EscapeText(parsed.Error()).c_str(), ClientUsage().c_str());
        return 2;
    }
    if (parsed->help) {
        std::fputs(ClientUsage().c_str(), stdout);
        return 0;
    }
    try {
        Setting::DataFolder = parsed->dataFolder;
        // The data folder is also the package the client reads its bundled files from.
        engine::Paths::SetStreamingAssetsPath(parsed->dataFolder);
        TemporaryFolder temporarySaves;
        if (parsed->saveFolder.empty()) {
            base::Result<std::string> made = temporarySaves.Make();
            if (!made) {
                std::fprintf(stderr, "client: %s\n", base::EscapeText(made.Error()).c_str());
                return 1;
            }
            engine::Paths::SetPersistentDataPath(*made);
        } else {
            engine::Paths::SetPersistentDataPath(parsed->saveFolder);
        }
        Setting::ChannelType = static_cast<ChannelType>(parsed->channel);
        LoadingController::AutoEnterGame = parsed->enter;
        if (!parsed->server.empty()) LoadingController::ServerOverride = *ParseHostPort(parsed->server);
        for (int32_t v = 1; IsLanguageType(v); ++v)
            if (!parsed->language.empty() && LanguageName(static_cast<LanguageType>(v)) == parsed->language)
                Setting::FirstStartLanguage = static_cast<LanguageType>(v);
        // Made before the engine, so it outlives every object the engine destroys.
        std::vector<std::string> created;
        engine::Engine eng;
        // The phone's frame rate until the root sets its own.
        engine::Application::SetTargetFrameRate(30);
        clientapp::RegisterComponents();
        clientapp::RegisterScenes();
        GameApp::Hooks().managerAdded = [&](size_t, std::string_view name, engine::Component* added) {
            created.push_back(std::string(name) + (added ? "" : " (not registered)"));
        };
        engine::SceneManager::LoadScene("main");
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
        int32_t ran = eng.Run(parsed->frames);
        if (parsed->startup) {
            std::printf("client: channel %d\n", parsed->channel);
            std::printf("client: %zu managers created\n", created.size());
            for (size_t i = 0; i < created.size(); ++i)
                std::printf("client: manager %zu %s\n", i + 1, created[i].c_str());
            if (LoadingController::s_startCount == 0) {
                std::printf("client: stage machine not started\n");
            } else {
                const LoadingStage stage = LoadingController::m_current_stage;
                std::printf("client: stage machine waiting at stage %d %s\n", static_cast<int>(stage),
                            std::string(LoadingStageName(stage)).c_str());
            }
        }
        double real = engine::Time::realtimeSinceStartup();
        if (GameTime::loginGameSystemTime() == 0) {
            // No server has set the clock: it still counts the seconds since start-up.
            std::printf("client: %d frames run, game clock not set by a server (%.3f s since start-up)\n", ran, real);
        } else {
            std::printf("client: %d frames run, game time %d (%s)\n", ran, GameTime::GameSystemTime(),
                        GameTime::GetCurrentDateTime().ToString().c_str());
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "client: %s\n", base::EscapeText(e.what()).c_str());
        return 1;
    }
}
