#pragma once
// The engine log: what the client's code writes with Debug.Log and friends, on top of base/Log
// (which keeps the listeners and the standard-error echo). Safe from any thread.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Format.h"
#include "base/Log.h"

namespace engine {

// The kind of a log line as handlers see it (numbered as the engine numbers them).
enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Debug {
public:
    static void Log(std::string_view message) { base::LogInfo(message); }
    static void LogWarning(std::string_view message) { base::LogWarning(message); }
    static void LogError(std::string_view message) { base::LogError(message); }
    // An error line with the exception's text.
    static void LogException(const std::exception& e);

    // Composite-format forms ("{0}"). A broken format is reported as an error line instead of
    // throwing into the caller.
    template <class... Args>
    static void LogFormat(std::string_view format, const Args&... args) {
        Write(base::LogLevel::Info, format, {base::FormatArg(args)...});
    }
    template <class... Args>
    static void LogWarningFormat(std::string_view format, const Args&... args) {
        Write(base::LogLevel::Warning, format, {base::FormatArg(args)...});
    }
    template <class... Args>
    static void LogErrorFormat(std::string_view format, const Args&... args) {
        Write(base::LogLevel::Error, format, {base::FormatArg(args)...});
    }

    // Called for every log line, on the thread that wrote it (so it must be thread-safe itself),
    // with the line, an empty stack trace and its kind. Lines from every layer arrive, not only
    // those written through Debug. Adding and removing are safe from any thread; a handler
    // removed while a line is being written may still get that line, never a later one.
    using LogHandler = std::function<void(std::string_view message, std::string_view stackTrace, LogType type)>;
    static int64_t AddLogHandler(LogHandler handler);
    static void RemoveLogHandler(int64_t token);

    static LogType TypeOf(base::LogLevel level);

private:
    static void Write(base::LogLevel level, std::string_view format, const std::vector<base::FormatArg>& args);
};

// Removes its handler when it goes away; for objects that listen while they live.
class LogHandlerScope {
public:
    explicit LogHandlerScope(Debug::LogHandler handler) : m_token(Debug::AddLogHandler(std::move(handler))) {}
    ~LogHandlerScope() { Debug::RemoveLogHandler(m_token); }
    LogHandlerScope(const LogHandlerScope&) = delete;
    LogHandlerScope& operator=(const LogHandlerScope&) = delete;

private:
    int64_t m_token;
};

}  // namespace engine
