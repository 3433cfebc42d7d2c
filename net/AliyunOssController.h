#pragma once
// The client-log queue: lines from any thread (the connection's send completions come from the
// network thread) wait here and are written to the log file once a frame, on the main thread.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

class AliyunOssController : public engine::MonoBehaviour {
public:
    static inline AliyunOssController* Instance = nullptr;

    // Safe from any thread.
    static void Enqueue(std::string_view line);
    // Writes the queued lines in order, each after the game-clock time, and empties the queue.
    static void ProcessLog();
    static size_t QueuedCount();
    // The entry into the game's last step: removes the client-log files past their keeping time.
    // No log file is written to disk yet, so there is nothing to remove; the calls are counted.
    static void DeleteExpireLogFiles();
    static inline int32_t s_deleteExpireCalls = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline std::mutex s_lock;
    static inline std::vector<std::string> s_queue;
};
