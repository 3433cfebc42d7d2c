#pragma once
// The per-battle debug log. Lines written with LogFile carry the battle's current logic frame and
// go to the battle's log file while one is open; with no file open they cost one test and nothing
// else. The log never changes battle state.
//
// The file itself belongs to the battle session above this library: it opens the file by
// installing a sink (debug logging on, not a robot PvP side) and closes it by removing the sink.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/Format.h"

class BattleLog {
public:
    // Answers the battle's current logic frame.
    using FrameSource = std::function<int32_t()>;
    // Receives one finished line ("{0} :{1}") for the battle's log file.
    using FileSink = std::function<void(std::string_view line)>;

    explicit BattleLog(FrameSource frame = {});

    // Appends "<frame> :<text>" to the log file when one is open; nothing otherwise.
    void LogFile(std::string_view text) const;
    // Appends "<frame> : u<unit id> <text>", the line about a unit; the text is formatted (the
    // shared formatter) only while a file is open.
    template <class... Args>
    void LogFileUnit(int32_t unitID, std::string_view format, const Args&... args) const {
        if (!m_file) return;
        WriteUnitLine(unitID, base::Format(format, args...));
    }
    // True while a log file is open; callers test it before building a costly text.
    bool IsFileOpen() const { return static_cast<bool>(m_file); }

    void OpenFile(FileSink sink) { m_file = std::move(sink); }
    void CloseFile() { m_file = nullptr; }

    // Engine log lines; they never reach the battle's log file.
    static void Log(std::string_view message);
    static void Info(std::string_view message);
    static void LogError(std::string_view message);

private:
    void WriteUnitLine(int32_t unitID, std::string_view text) const;

    FrameSource m_frame;
    FileSink m_file;
};
