// The developer client program: the client with the developer scenes (devtools/scenes/), which
// --scene starts with instead of "main".
#include <string>

#include "app/ClientProgram.h"
#include "devtools/scenes/LauncherScenes.h"

int main(int argc, char** argv) {
    clientapp::ClientProgramScenes scenes;
    scenes.registerScenes = devscenes::RegisterDeveloperScenes;
    scenes.names = {std::string(devscenes::kLaunchScene), std::string(devscenes::kLaunchIdScene)};
    return clientapp::RunClientProgram(argc, argv, scenes);
}
