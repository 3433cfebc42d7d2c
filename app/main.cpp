// The headless client: creates the engine and the root object, loads the game data of the data
// folder ("Config.bin" and the check points' maps) and prints a summary of it, runs the frame
// loop for a number of frames on the game clock, prints a short summary and exits. Broken or
// missing data ends the run with exit code 1 and one line naming the file and the reason (its
// outside bytes escaped, so that a data file can never write to the terminal).
#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/ClientOptions.h"
#include "app/GameData.h"
#include "base/TextEscape.h"
#include "core/GameTime.h"
#include "core/Setting.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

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
        engine::Engine eng;
        engine::GameObject::Create("GameRoot");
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
