#pragma once
// The client-log queue: lines from any thread (the connection's send completions come from the
// network thread) wait here and are written to the log file once a frame, on the main thread.
// The uploads of log files to the cloud object store are stand-ins so far: each call is recorded
// (`m_uploads`, one line per call) and nothing leaves the device.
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

    // Zips a file of the persistent folder and uploads it under the folder with the login time:
    // "UploadLogFile(<folder>, <file>, <login time>)".
    void UploadLogFile(std::string_view folder, std::string_view fileName, std::string_view loginTime);
    // Uploads the current client log if it exists: "UploadLog()".
    void UploadLog();
    // Deletes the older client log files: "DeleteExpireLogFiles()".
    void DeleteExpireLogFiles();
    std::vector<std::string> m_uploads;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline std::mutex s_lock;
    static inline std::vector<std::string> s_queue;
};
