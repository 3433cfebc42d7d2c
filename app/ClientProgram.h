#pragma once
// The client program's body, shared by the two programs linked from it: the developer program
// (app/developer/), which adds the developer scenes, and the release program, which has none.
#include <functional>
#include <string>
#include <vector>

namespace clientapp {

struct ClientProgramScenes {
    // Registers the program's own scenes beside the client's; empty: none.
    std::function<void()> registerScenes;
    // The scenes --scene may start with; empty: the option is refused.
    std::vector<std::string> names;
};

// The command line run as app/main.cpp describes; the exit code.
int RunClientProgram(int argc, char** argv, const ClientProgramScenes& scenes);

}  // namespace clientapp
