#pragma once
// The switch of diagnostic log lines: on from start-up until the game has been entered, then
// only on a device whose persistent folder holds the marker file "DebugOn".
#include <string_view>

namespace engine {
class GameObject;
}

class Debuger {
public:
    static constexpr std::string_view MarkerFileName = "DebugOn";
    static inline bool DebugOn = true;

    static constexpr std::string_view PingComponentName = "OmbrelPing";

    // Called once at the end of entering the game with the root object: DebugOn = the marker
    // file exists; the frame-rate counter (Fps) and the latency meter ("OmbrelPing", added by its
    // registered type name) are put on the root unless it has them; the counter is shown on
    // screen exactly when DebugOn. Without a root only the marker is read.
    static void Init(engine::GameObject* root = nullptr);
    // To the engine log as a line, a warning or an error, only while DebugOn.
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};
