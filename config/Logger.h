#pragma once
// The small logger of the table layer. The configuration object reports failed lookups through
// it; lines reach the engine log only once the loader has added a DebuggerTarget.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Format.h"

namespace table {

enum class LogLevel : int32_t { Debug = 0, Info = 1, Warnning = 2, Error = 3 };

class LogTarget {
public:
    virtual ~LogTarget() = default;
    virtual void WriteLog(LogLevel level, std::string_view text);
    // "tabtoy [Debug] ", "tabtoy [Info] ", "tabtoy [Warn] ", "tabtoy [Error] ", else "tabtoy [Unknown] ".
    static std::string LevelToString(LogLevel level);
};

// Writes to the engine log: errors as error lines, the other known levels as plain lines.
class DebuggerTarget : public LogTarget {
public:
    void WriteLog(LogLevel level, std::string_view text) override;
};

class Logger {
public:
    void AddTarget(std::shared_ptr<LogTarget> target);
    void ClearTargets();

    void DebugLine(std::string_view format, const std::vector<base::FormatArg>& args = {}) const;
    void InfoLine(std::string_view format, const std::vector<base::FormatArg>& args = {}) const;
    void WarningLine(std::string_view format, const std::vector<base::FormatArg>& args = {}) const;
    void ErrorLine(std::string_view format, const std::vector<base::FormatArg>& args = {}) const;

private:
    void WriteLine(LogLevel level, const std::string& text) const;

    std::vector<std::shared_ptr<LogTarget>> _targets;
};

}  // namespace table
