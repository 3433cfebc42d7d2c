#pragma once
// The per-battle debug log. Lines written with LogFile carry the battle's current logic frame and
// go to the battle's log file while one is open; with no file open they cost one test and nothing
// else. The log never changes battle state, so a battle hashes the same with its file on or off.
//
// The file itself belongs to the battle session above this library: the side is made with it
// (BattleViews::LogFile) and the battle closes it at its game result; Stop closes it earlier.
//
// Line kinds, each written as one line:
//   LogFile(value)              "<frame> :<value>"  (the shared formatter's default text: "True" and
//                               "False", a float in at most 7 significant digits, Fix64 exact)
//   LogFile(format, args...)    "<frame>: <formatted text>"
//   LogFileUnit(id, format, ..) "<frame> : u<unit id> <formatted text>"
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/Format.h"

// An open log file. It receives finished lines without their line end.
class BattleLogFile {
public:
    virtual ~BattleLogFile() = default;
    virtual void WriteLine(std::string_view line) = 0;
    // Flushes and closes the file; nothing is written after it.
    virtual void Close() = 0;
};

class BattleLog {
public:
    // Answers the battle's current logic frame.
    using FrameSource = std::function<int32_t()>;
    // Receives one finished line, for tests and tools that keep the lines in memory.
    using FileSink = std::function<void(std::string_view line)>;

    explicit BattleLog(FrameSource frame = {});
    ~BattleLog();
    BattleLog(const BattleLog&) = delete;
    BattleLog& operator=(const BattleLog&) = delete;

    // The process-wide debug switch as it was when the side was made; Stop clears it.
    bool DebugOn = false;

    // A value line: text as it is, any other value in its default text form.
    void LogFile(std::string_view text) const;
    template <class T>
        requires(!std::convertible_to<const T&, std::string_view>)
    void LogFile(const T& value) const {
        if (!m_file) return;
        WriteValueLine(base::Format("{0}", value));
    }
    // A format line; the text is formatted only while a file is open.
    template <class A, class... More>
    void LogFile(std::string_view format, const A& arg, const More&... more) const {
        if (!m_file) return;
        WriteFormatLine(base::Format(format, arg, more...));
    }
    // A line about a unit; the text is formatted only while a file is open.
    template <class... Args>
    void LogFileUnit(int32_t unitID, std::string_view format, const Args&... args) const {
        if (!m_file) return;
        WriteUnitLine(unitID, base::Format(format, args...));
    }
    // True while a log file is open; callers test it before building a costly text.
    bool IsFileOpen() const { return static_cast<bool>(m_file); }

    void OpenFile(std::unique_ptr<BattleLogFile> file) { m_file = std::move(file); }
    void OpenFile(FileSink sink);
    // When a file is open: flushes and closes it, clears DebugOn and says so in the engine log.
    // Lines after it are dropped; a second call does nothing.
    void Stop();

    // Engine log lines; they never reach the battle's log file.
    static void Log(std::string_view message);
    static void Info(std::string_view message);
    static void LogError(std::string_view message);

private:
    int32_t CurrentFrame() const { return m_frame ? m_frame() : 0; }
    void WriteValueLine(std::string_view text) const;
    void WriteFormatLine(std::string_view text) const;
    void WriteUnitLine(int32_t unitID, std::string_view text) const;

    FrameSource m_frame;
    std::unique_ptr<BattleLogFile> m_file;
};
