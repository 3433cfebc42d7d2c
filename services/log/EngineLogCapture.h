#pragma once
// The engine-log capture: every engine-log line, from any thread, waits in its queue (under a
// lock of its own) and is written on the main thread by Flush, in order of arrival. Lines holding
// "!use item!" or "!add item!" go to the day's item log, "itemlogs" + y + "_" + m + "_" + d +
// ".txt" (the game clock's local date when written, no zero padding), every other line to
// "templogs.txt", both in the persistent folder, one append per run of lines bound for one file
// (each file kept open between flushes, clientlog::AppendFile).
//
// While the files cannot be written the lines stay queued for the next Flush, at most MaxQueued
// of them: past that the oldest go, and one line counts them. The capture's own lines (its write
// errors, that count) are never queued, so a failing disk cannot feed itself.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/LineQueue.h"
#include "services/log/LogFiles.h"

class EngineLogCapture {
public:
    static constexpr std::string_view kTempLog = "templogs.txt";
    static constexpr std::string_view kTempZip = "templogs.zip";
    static inline size_t MaxQueued = 100000;

    EngineLogCapture() = default;
    ~EngineLogCapture() { Stop(); }
    EngineLogCapture(const EngineLogCapture&) = delete;
    EngineLogCapture& operator=(const EngineLogCapture&) = delete;

    // Deletes "templogs.txt" and "templogs.zip" and starts listening; a second call does nothing.
    void Start();
    void Stop();
    bool Running() const { return m_token != 0; }
    // Main thread: writes the queued lines.
    void Flush();
    size_t QueuedCount() const;

    // "itemlogs2020_3_5.txt" for today on the game clock.
    static std::string ItemLogName();
    static bool IsItemLine(std::string_view text);

private:
    // Shared with the listener, which may still be running on another thread while it is removed.
    struct State {
        base::LineQueue queue;
        void Take(std::string_view text);
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    int64_t m_token = 0;
    bool m_failing = false;
    // The persistent folder as this flush read it; "templogs.txt"'s path, made again only when
    // the folder changes.
    std::string m_folder;
    std::string m_tempLogFolder;
    std::string m_tempLog;
    // The lines taken, kept between flushes for their room.
    base::LineQueue::Batch m_taken;
    // The two files, open from one flush's write to the next.
    clientlog::AppendFile m_tempFile;
    clientlog::AppendFile m_itemFile;
};
