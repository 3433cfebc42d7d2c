#pragma once
// The switch of diagnostic log lines: on from start-up until the game has been entered, then
// only on a device whose persistent folder holds the marker file "DebugOn".
#include <string_view>

class Debuger {
public:
    static constexpr std::string_view MarkerFileName = "DebugOn";
    static inline bool DebugOn = true;

    // Called once at the end of entering the game: DebugOn = the marker file exists.
    static void Init();
    // To the engine log as a line, a warning or an error, only while DebugOn.
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};
