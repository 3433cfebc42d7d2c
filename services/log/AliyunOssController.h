#pragma once
// The client log and its upload. Any thread queues lines (Log, LogContext); once a frame the main
// thread stamps them with the game clock's time and appends them to the client-log file
// "OSSLog-<player id>-<log-in time>.txt" in the persistent folder (ProcessLog). When the server
// sends its error notice the player manager uploads the engine-log capture, the day's item log
// and the current client log to the cloud object store; older client logs are deleted then and
// at each entry into the game.
//
// Every operation is static; the state (the queue, its lock, the chosen account, the upload's
// store client, the failure counts) is the client's own, kept by its engine across its restarts
// (core/ClientKept.h), so nothing of one client reaches a second in the same process; it is also
// cleared when the host component goes, at the client's tear-down. The host,
// "AliyunOssController" (added once per client by the game scene's build, surviving scene loads),
// carries the engine-log capture. The connection writes its lines through `ConnectionSink`, which
// the application root gives the network manager.
//
// Secrets: the storage accounts' key id and secret never reach a log line, error texts included.
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/Format.h"
#include "base/LineQueue.h"
#include "base/Result.h"
#include "engine/Component.h"
#include "net/connection/ClientLog.h"
#include "services/log/EngineLogCapture.h"
#include "services/log/LogFiles.h"
#include "services/log/OssClient.h"

class AliyunOssController : public engine::MonoBehaviour {
public:
    struct AccountInfo {
        std::string endPoint;
        std::string accessKeyId;
        std::string accessKeySecret;
        std::string bucketName;
        bool Empty() const {
            return endPoint.empty() && accessKeyId.empty() && accessKeySecret.empty() && bucketName.empty();
        }
    };

    // Settings supplied with the build, empty by default: the client program reads them from the
    // file named on its command line; tests set them. The default account, and the one of
    // channels 8 and 9.
    static inline AccountInfo KelpraAccoutInfo;
    static inline AccountInfo FeskAccountInfo;
    // Settings: the longest a put may take, and the most lines kept while the client-log file
    // cannot be written (past it the oldest go).
    static inline std::chrono::milliseconds UploadTimeout{60000};
    static inline size_t MaxQueuedLines = 100000;

    static inline AliyunOssController* Instance = nullptr;

    // Formats (outside the lock) and queues into the client's log. A format that does not fit its
    // arguments is one engine-log error and queues nothing; it never throws into the caller. The
    // main thread, or another while the main thread makes no engine service (the client's log is
    // an engine service; its host makes it when it wakes); the network thread writes through
    // `ConnectionSink` instead.
    template <class... Args>
    static void Log(std::string_view format, const Args&... args) {
        LogList(format, {base::FormatArg(args)...});
    }
    static void LogList(std::string_view format, const std::vector<base::FormatArg>& args);
    // Queues a finished text unchanged (Enqueue is its other name); threads as Log.
    static void LogContext(std::string_view text);
    static void Enqueue(std::string_view text) { LogContext(text); }
    static size_t QueuedCount();
    // The sink a connection writes its client-log lines through, from any thread: it queues into
    // this client's log, which it keeps alive.
    static netconn::ClientLogSink ConnectionSink();

    // Main thread, once a frame: writes the queue. A write that fails keeps the lines not yet
    // written for the next frame (those written are not written again) and never escapes.
    static void ProcessLog();
    static std::string LogFileName();
    // Appends one line; the error names the file.
    static base::Status writeLogsToFile(std::string_view folder, std::string_view fileName, std::string_view line);
    static void DeleteExpireLogFiles();

    static const AccountInfo& OssAccountInfo();
    static OssClient& oosClient();
    // Upload by log-in date: the file zipped as "templogs.zip", put as folder + "/" + user id +
    // "_" + the name without ".txt" + "_" + log-in time + ".zip".
    static void UploadLogFile(std::string_view folder, std::string_view fileName, std::string_view loginTime);
    // Upload by channel: put as channel name + "/" + server id + "/" + UTC date + "/" + zip name.
    static void UploadLogFile(std::string_view fileName);
    static void UploadLog();

    // The capture's per-frame write, right after ProcessLog (nothing without a host).
    static void ProcessCapture();
    EngineLogCapture& capture() { return m_capture; }

    // Back to the state of a fresh process (the settings stay).
    static void ResetState();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Under the lock: the lines not written go back to the queue, within MaxQueuedLines (the
    // oldest going), and one line counts those gone.
    static void KeepWithinBound(base::LineQueue::Lines&& unwritten);

    struct State {
        // Held by the main thread's write and the reset; the queue has its own lock, so that any
        // thread queues without waiting for the file.
        std::recursive_mutex LOCK_OBJECT;
        base::LineQueue logList;
        AccountInfo accountInfo;
        std::unique_ptr<OssClient> oosClient_;
        size_t s_dropped = 0;
        bool s_failing = false;
        // Made again only when what they show changes: the file's name (the player, the login
        // time) and the lines' time ("yyyy-MM-ddTHH:mm:ss ", by the second).
        int64_t fileNamePlayer = 0;
        int64_t fileNameLogin = -1;
        std::string fileName;
        int64_t stampSecond = -1;
        std::string stamp;
        // The persistent folder as this frame read it; the client-log file's path and what it
        // was made of.
        std::string folder;
        std::string pathFolder;
        std::string pathName;
        std::string path;
        // The lines taken, and the batch's text, kept between frames for their room.
        base::LineQueue::Batch taken;
        std::string batch;
        std::vector<size_t> batchEnds;
        // The client-log file, open from one frame's write to the next.
        clientlog::AppendFile file;
    };
    // The client-log file's name, made again only when the player or the log-in time in local
    // seconds (zoneOffset: local minus Unix seconds, now) changes; under the state's lock.
    static const std::string& CurrentFileName(State& s, int64_t zoneOffset);
    // This client's, made at its first use.
    static const std::shared_ptr<State>& Shared();
    static State& state() { return *Shared(); }

    EngineLogCapture m_capture;
};
