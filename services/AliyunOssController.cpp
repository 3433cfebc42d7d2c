/*
 * Collects client log lines in a static queue and writes them out in batches. Awake points the
 * connection's log sink at Enqueue, and ProcessLog drains what has gathered. The queue belongs to
 * the class, so lines outlast the component.
 */
#include "services/AliyunOssController.h"

#include "core/GameTime.h"
#include "engine/Debug.h"
#include "net/connection/ClientLog.h"

void AliyunOssController::Enqueue(std::string_view line) {
    std::lock_guard lock(s_lock);
    s_queue.emplace_back(line);
}

void AliyunOssController::ProcessLog() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(s_lock);
        // Swapped out so that writing happens without the lock: other threads can keep queuing,
        // and a line queued during the flush waits for the next one.
        lines.swap(s_queue);
    }
    if (lines.empty()) return;
    // One time for the whole flush: the lines were queued since the last frame.
    const std::string time = GameTime::GetCurrentDateTime().ToString();
    for (const auto& line : lines) engine::Debug::Log(time + " " + line);
}

size_t AliyunOssController::QueuedCount() {
    std::lock_guard lock(s_lock);
    return s_queue.size();
}

void AliyunOssController::UploadLogFile(std::string_view folder, std::string_view fileName,
                                        std::string_view loginTime) {
    m_uploads.push_back("UploadLogFile(" + std::string(folder) + ", " + std::string(fileName) + ", " +
                        std::string(loginTime) + ")");
}

void AliyunOssController::UploadLog() { m_uploads.emplace_back("UploadLog()"); }

void AliyunOssController::DeleteExpireLogFiles() { m_uploads.emplace_back("DeleteExpireLogFiles()"); }

void AliyunOssController::Awake() {
    Instance = this;
    netconn::SetClientLogSink([](std::string_view line) { Enqueue(line); });
}

void AliyunOssController::OnDestroy() {
    // If a newer component has taken over Instance, the sink is its own and must stay.
    if (Instance != this) return;
    Instance = nullptr;
    netconn::SetClientLogSink({});
}
