/*
 * Forms the text lines of a battle's debug log and hands them to whichever file object is open, a
 * caller's callable being wrapped as one. The public calls test for an open file first, and the
 * line writers below them rely on that test. Engine log lines go straight to the base logger.
 */
#include "battle/sim/core/BattleLog.h"

#include "base/Format.h"
#include "base/Log.h"

namespace {

class SinkFile : public BattleLogFile {
public:
    // An empty sink is accepted; lines written to it are dropped.
    explicit SinkFile(BattleLog::FileSink sink) : m_sink(std::move(sink)) {}
    void WriteLine(std::string_view line) override {
        if (m_sink) m_sink(line);
    }
    // Dropping the callable also releases what it captured, and later WriteLine calls do nothing.
    void Close() override { m_sink = nullptr; }

private:
    BattleLog::FileSink m_sink;
};

}  // namespace

BattleLog::BattleLog(FrameSource frame) : m_frame(std::move(frame)) {}

BattleLog::~BattleLog() {
    // A battle cleaned away without its result still leaves a complete file.
    if (m_file) m_file->Close();
}

void BattleLog::OpenFile(FileSink sink) { m_file = std::make_unique<SinkFile>(std::move(sink)); }

void BattleLog::LogFile(std::string_view text) const {
    if (!m_file) return;
    WriteValueLine(text);
}

// Dereferences m_file untested, so a caller must have found it open.
void BattleLog::WriteValueLine(std::string_view text) const {
    m_file->WriteLine(base::Format("{0} :{1}", CurrentFrame(), text));
}

void BattleLog::WriteFormatLine(std::string_view text) const {
    m_file->WriteLine(base::Format("{0}: {1}", CurrentFrame(), text));
}

void BattleLog::WriteUnitLine(int32_t unitID, std::string_view text) const {
    m_file->WriteLine(base::Format("{0} : u{1} {2}", CurrentFrame(), unitID, text));
}

// Close comes before reset because the object must still exist to be closed; after the reset
// IsFileOpen answers false.
void BattleLog::Stop() {
    if (!m_file) return;
    m_file->Close();
    m_file.reset();
    DebugOn = false;
    Info("battle Log stop++++++++++++++++");
}

void BattleLog::Log(std::string_view message) { base::LogDebug(message); }

void BattleLog::Info(std::string_view message) { base::LogInfo(message); }

void BattleLog::LogError(std::string_view message) { base::LogError(message); }
