/*
 * Hands each line, formatted once, to the added targets in the order they were added; while there
 * are none, the format call is skipped. The base target drops what it gets, and the engine-log
 * target puts the level's prefix in front.
 */
#include "config/Logger.h"

#include "base/Log.h"

namespace table {

void LogTarget::WriteLog(LogLevel, std::string_view) {}

std::string LogTarget::LevelToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "tabtoy [Debug] ";
        case LogLevel::Info: return "tabtoy [Info] ";
        case LogLevel::Warnning: return "tabtoy [Warn] ";
        case LogLevel::Error: return "tabtoy [Error] ";
    }
    return "tabtoy [Unknown] ";
}

void DebuggerTarget::WriteLog(LogLevel level, std::string_view text) {
    int32_t n = static_cast<int32_t>(level);
    // A cast can give the enum a value outside 0 to 3; such a line is dropped here, before the
    // "Unknown" prefix could be used.
    if (n < 0 || n > 3) return;
    std::string line = LevelToString(level);
    line.append(text);
    if (level == LogLevel::Error)
        base::LogError(line);
    else
        base::LogInfo(line);
}

// The logger shares ownership until ClearTargets. A target added twice gets each line twice;
// WriteLine calls through the pointer unchecked, so it must not be null.
void Logger::AddTarget(std::shared_ptr<LogTarget> target) { _targets.push_back(std::move(target)); }

void Logger::ClearTargets() { _targets.clear(); }

void Logger::WriteLine(LogLevel level, const std::string& text) const {
    for (const auto& t : _targets) t->WriteLog(level, text);
}

void Logger::DebugLine(std::string_view format, const std::vector<base::FormatArg>& args) const {
    if (!_targets.empty()) WriteLine(LogLevel::Debug, base::FormatList(format, args));
}
void Logger::InfoLine(std::string_view format, const std::vector<base::FormatArg>& args) const {
    if (!_targets.empty()) WriteLine(LogLevel::Info, base::FormatList(format, args));
}
void Logger::WarningLine(std::string_view format, const std::vector<base::FormatArg>& args) const {
    if (!_targets.empty()) WriteLine(LogLevel::Warnning, base::FormatList(format, args));
}
void Logger::ErrorLine(std::string_view format, const std::vector<base::FormatArg>& args) const {
    if (!_targets.empty()) WriteLine(LogLevel::Error, base::FormatList(format, args));
}

}  // namespace table
