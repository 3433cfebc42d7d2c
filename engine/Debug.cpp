#include "engine/Debug.h"

namespace engine {

void Debug::LogException(const std::exception& e) { base::LogError(e.what()); }

LogType Debug::TypeOf(base::LogLevel level) {
    switch (level) {
        case base::LogLevel::Error: return LogType::Error;
        case base::LogLevel::Warning: return LogType::Warning;
        case base::LogLevel::Debug:
        case base::LogLevel::Info: return LogType::Log;
    }
    return LogType::Log;
}

void Debug::Write(base::LogLevel level, std::string_view format, const std::vector<base::FormatArg>& args) {
    std::string text;
    try {
        text = base::FormatList(format, args);
    } catch (const std::exception& e) {
        base::LogError("Bad log format \"" + std::string(format) + "\": " + e.what());
        return;
    }
    base::Log(level, text);
}

int64_t Debug::AddLogHandler(LogHandler handler) {
    return base::AddLogSink([handler = std::move(handler)](base::LogLevel level, std::string_view text) {
        // A handler that throws must not break the code that wrote the line; logging the failure
        // here could loop, so it is dropped.
        try {
            handler(text, std::string_view(), TypeOf(level));
        } catch (...) {}
    });
}

void Debug::RemoveLogHandler(int64_t token) { base::RemoveLogSink(token); }

}  // namespace engine
