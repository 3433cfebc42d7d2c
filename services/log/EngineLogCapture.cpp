#include "services/log/EngineLogCapture.h"

#include <string>
#include <utility>

#include "base/Log.h"
#include "core/DateTime.h"
#include "core/GameTime.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "services/log/LogFiles.h"

namespace {

// Set while the capture writes: what it logs then is its own and stays out of its queue.
thread_local bool t_writing = false;

class WritingScope {
public:
    WritingScope() { t_writing = true; }
    ~WritingScope() { t_writing = false; }
    WritingScope(const WritingScope&) = delete;
    WritingScope& operator=(const WritingScope&) = delete;
};

}  // namespace

void EngineLogCapture::Start() {
    if (m_token != 0) return;
    engine::Files::Delete(clientlog::PersistentPath(kTempLog));
    engine::Files::Delete(clientlog::PersistentPath(kTempZip));
    m_token = base::AddLogSink([state = m_state](base::LogLevel, std::string_view text) { state->Take(text); });
}

void EngineLogCapture::Stop() {
    if (m_token == 0) return;
    base::RemoveLogSink(m_token);
    m_token = 0;
    m_state->queue.Clear();
    m_tempFile.Close();
    m_itemFile.Close();
}

void EngineLogCapture::State::Take(std::string_view text) {
    if (t_writing) return;
    queue.Push(text, MaxQueued);
}

size_t EngineLogCapture::QueuedCount() const { return m_state->queue.Size(); }

std::string EngineLogCapture::ItemLogName() {
    const DateTime today = GameTime::GetCurrentDateTime();
    return "itemlogs" + std::to_string(today.Year()) + "_" + std::to_string(today.Month()) + "_" +
           std::to_string(today.Day()) + ".txt";
}

bool EngineLogCapture::IsItemLine(std::string_view text) {
    return text.find("!use item!") != std::string_view::npos || text.find("!add item!") != std::string_view::npos;
}

void EngineLogCapture::Flush() {
    m_state->queue.Take(m_taken);
    base::LineQueue::Lines& lines = m_taken.lines;
    WritingScope own;
    if (m_taken.dropped > 0)
        base::LogWarning("engine-log capture: " + std::to_string(m_taken.dropped) +
                         " oldest lines dropped while its files could not be written");
    if (lines.empty()) return;
    // Before the folder is known the lines wait (within the bound).
    engine::Paths::PersistentDataPath(m_folder);
    const std::string& folder = m_folder;
    const bool noFolder = folder.empty();
    if (!noFolder && folder != m_tempLogFolder) {
        m_tempLogFolder = folder;
        m_tempLog = folder + "/" + std::string(kTempLog);
    }
    size_t written = 0;
    base::Status status;
    if (noFolder) status = base::Status::Fail("no persistent folder");
    // Each run of lines bound for one file goes in one write, as the lines stand in the queue's
    // text; on an error the whole lines the file took are known, so none is written twice.
    while (!noFolder && written < lines.size()) {
        const bool item = IsItemLine(lines[written]);
        size_t end = written + 1;
        while (end < lines.size() && IsItemLine(lines[end]) == item) ++end;
        const std::string_view run = lines.Text(written, end);
        size_t bytes = 0;
        status = item ? m_itemFile.Append(clientlog::PersistentPath(ItemLogName()), run, bytes)
                      : m_tempFile.Append(m_tempLog, run, bytes);
        written += lines.WholeLines(written, bytes);
        if (!status) break;
    }
    if (status) {
        m_failing = false;
        return;
    }
    if (!noFolder && !m_failing)
        base::LogError("engine-log capture: " + status.Error() + "; the lines wait for the next frame");
    m_failing = !noFolder;
    // The lines not written go back before those that came meanwhile, within the bound.
    lines.EraseFront(written);
    m_state->queue.PutBack(std::move(lines), MaxQueued);
}
