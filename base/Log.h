#pragma once
// The lowest log interface: every layer writes through it, and any layer above can listen.
// Safe to call from any thread; listeners are called on the writing thread, in the order added.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace base {

enum class LogLevel : int32_t { Debug = 0, Info = 1, Warning = 2, Error = 3 };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Writes one line to every listener, and to standard error while echo is on.
void Log(LogLevel level, std::string_view text);
inline void LogDebug(std::string_view text) { Log(LogLevel::Debug, text); }
inline void LogInfo(std::string_view text) { Log(LogLevel::Info, text); }
inline void LogWarning(std::string_view text) { Log(LogLevel::Warning, text); }
inline void LogError(std::string_view text) { Log(LogLevel::Error, text); }

// True when a line of this level would reach someone: a listener, or the echo at this level.
// A line that costs something to build is built only then.
bool LogWanted(LogLevel level);

// Adds a listener; the token removes it. A listener removed while a line is being written may
// still receive that line, never a later one.
int64_t AddLogSink(LogSink sink);
void RemoveLogSink(int64_t token);

// Standard-error echo (on by default; tests that expect noisy input turn it off).
void SetLogEcho(bool on);
// Lowest level echoed to standard error (Debug by default).
void SetLogEchoLevel(LogLevel level);

std::string_view LogLevelName(LogLevel level);

// Keeps every line written while it lives; for tests and tools.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> Lines() const;
    // True when some captured line contains the text.
    bool Contains(std::string_view text) const;
    void Clear();

private:
    struct State;
    std::shared_ptr<State> m_state;
    int64_t m_token;
};

}  // namespace base
