// The headless client: creates the engine and the root object, runs the frame loop for a number
// of frames on the game clock, prints a short summary and exits.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/ClientOptions.h"
#include "core/GameTime.h"
#include "core/Setting.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ClientOptionsResult parsed = ParseClientOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "client: %s\n%s", parsed.error.c_str(), ClientUsage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(ClientUsage().c_str(), stdout);
        return 0;
    }
    try {
        Setting::DataFolder = parsed.options.dataFolder;
        engine::Engine eng;
        engine::GameObject::Create("GameRoot");
        int32_t ran = eng.Run(parsed.options.frames);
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
        std::fprintf(stderr, "client: %s\n", e.what());
        return 1;
    }
}
