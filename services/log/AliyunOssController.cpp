#include "services/log/AliyunOssController.h"

#include <algorithm>

#include "base/Log.h"
#include "core/ChannelType.h"
#include "core/ClientKept.h"
#include "core/DateTime.h"
#include "core/GameTime.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "engine/Debug.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "net/connection/ClientLog.h"
#include "net/login/AccountSystem.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "services/log/LogFiles.h"
#include "services/zip/ZipUtility.h"

namespace {

std::string TwoDigits(int32_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// "yyyy-MM-dd" and, with the time, the separator and "HH:mm:ss" or "HH-mm".
std::string DateText(const DateTime& t) {
    return std::to_string(t.Year()) + "-" + TwoDigits(t.Month()) + "-" + TwoDigits(t.Day());
}

std::string WithoutAll(std::string text, std::string_view what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
    return text;
}

std::string WithoutExtension(std::string_view name) {
    const size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

}  // namespace

// ---- queueing ------------------------------------------------------------------------------

const std::shared_ptr<AliyunOssController::State>& AliyunOssController::Shared() {
    struct Kept {
        std::shared_ptr<State> state = std::make_shared<State>();
    };
    return ClientKept<Kept>().state;
}

netconn::ClientLogSink AliyunOssController::ConnectionSink() {
    return [state = Shared()](std::string_view line) { state->logList.Push(line); };
}

void AliyunOssController::LogList(std::string_view format, const std::vector<base::FormatArg>& args) {
    std::string text;
    try {
        text = base::FormatList(format, args);
    } catch (const std::exception& e) {
        // A pool thread would end the process on a throw: the writer's mistake is one error line.
        base::LogError("AliyunOssController.Log: bad format \"" + std::string(format) + "\": " + e.what());
        return;
    }
    LogContext(text);
}

// Unbounded here: the bound holds only while the lines cannot be written (KeepWithinBound).
void AliyunOssController::LogContext(std::string_view text) { state().logList.Push(text); }

size_t AliyunOssController::QueuedCount() {
    // After a write in progress, whose lines are out of the queue meanwhile.
    std::lock_guard lock(state().LOCK_OBJECT);
    return state().logList.Size();
}

// ---- the client-log file -------------------------------------------------------------------

std::string AliyunOssController::LogFileName() {
    State& s = state();
    std::lock_guard lock(s.LOCK_OBJECT);
    return CurrentFileName(s, GameTime::GetDateTime(0).Seconds());
}

const std::string& AliyunOssController::CurrentFileName(State& s, int64_t zoneOffset) {
    const int64_t playerId = accessors::LoadedPlayerId();
    // The log-in time in local seconds, as GameTime::GetLoginTime gives it, without working out
    // the date unless the name is made again.
    const int64_t loginLocal = zoneOffset + GameTime::loginGameSystemTime();
    if (playerId != s.fileNamePlayer || loginLocal != s.fileNameLogin) {
        const DateTime login = DateTime::FromSeconds(loginLocal);
        s.fileName = "OSSLog-" + std::to_string(playerId) + "-" + DateText(login) + "-" + TwoDigits(login.Hour()) +
                     "-" + TwoDigits(login.Minute()) + ".txt";
        s.fileNamePlayer = playerId;
        s.fileNameLogin = login.Seconds();
    }
    return s.fileName;
}

base::Status AliyunOssController::writeLogsToFile(std::string_view folder, std::string_view fileName,
                                                  std::string_view line) {
    std::lock_guard lock(state().LOCK_OBJECT);
    return clientlog::AppendLine(std::string(folder) + "/" + std::string(fileName), line);
}

void AliyunOssController::ProcessLog() {
    State& s = state();
    // Mostly no line came since the last frame: then nothing is to be taken or written.
    if (!s.logList.Waiting()) return;
    std::lock_guard lock(s.LOCK_OBJECT);
    // Nothing is dropped at the queue's end: its lines are bound only when they go back.
    s.logList.Take(s.taken);
    base::LineQueue::Lines& lines = s.taken.lines;
    if (lines.empty()) return;
    engine::Paths::PersistentDataPath(s.folder);
    const std::string& folder = s.folder;
    // Before the folder is known (a bare engine in a tool or a test) the lines wait.
    if (folder.empty()) return KeepWithinBound(std::move(lines));
    // Each line reads the game clock; its date is worked out again only when the clock's second
    // moves within the call. The first date also gives the zone's offset for the file's name.
    int32_t clockSecond = GameTime::GameSystemTime();
    DateTime now = GameTime::GetDateTime(clockSecond);
    // The same file for every line of one call, written at once.
    const std::string& name = CurrentFileName(s, now.Seconds() - clockSecond);
    if (s.pathFolder != folder || s.pathName != name) {
        s.pathFolder = folder;
        s.pathName = name;
        s.path = folder + "/" + name;
    }
    s.batch.clear();
    s.batchEnds.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const int32_t second = GameTime::GameSystemTime();
        if (second != clockSecond) {
            now = GameTime::GetDateTime(second);
            clockSecond = second;
        }
        if (now.Seconds() != s.stampSecond) {
            s.stamp = DateText(now) + "T" + TwoDigits(now.Hour()) + ":" + TwoDigits(now.Minute()) + ":" +
                      TwoDigits(now.Second()) + " ";
            s.stampSecond = now.Seconds();
        }
        s.batch += s.stamp;
        s.batch += line;
        s.batch += '\n';
        s.batchEnds.push_back(s.batch.size());
    }
    size_t bytes = 0;
    const base::Status status = s.file.Append(s.path, s.batch, bytes);
    if (status) {
        lines.clear();
        if (s.s_failing) base::LogInfo("client log: the file can be written again");
        s.s_failing = false;
        s.s_dropped = 0;
        return;
    }
    if (!s.s_failing) base::LogError("client log: " + status.Error() + "; the lines wait for the next frame");
    s.s_failing = true;
    // What was written goes, so that no line stands in the file twice.
    size_t written = 0;
    while (written < s.batchEnds.size() && s.batchEnds[written] <= bytes) ++written;
    lines.EraseFront(written);
    KeepWithinBound(std::move(lines));
}

void AliyunOssController::KeepWithinBound(base::LineQueue::Lines&& unwritten) {
    state().logList.PutBack(std::move(unwritten), MaxQueuedLines);
    const size_t drop = state().logList.TakeDropped();
    if (drop == 0) return;
    state().s_dropped += drop;
    base::LogError("client log: " + std::to_string(state().s_dropped) +
                   " oldest lines dropped while the file cannot be written");
}

void AliyunOssController::DeleteExpireLogFiles() {
    const std::string folder = engine::Paths::PersistentDataPath();
    if (folder.empty()) return;
    auto listed = engine::Files::ListDirectory(folder);
    if (!listed) {
        base::LogError("DeleteExpireLogFiles: " + listed.Error());
        return;
    }
    const std::string current = LogFileName();
    for (const engine::DirectoryEntry& entry : listed.Value()) {
        if (entry.isDirectory || !entry.name.starts_with("OSSLog") || entry.name == current) continue;
        if (engine::FileStatus deleted = engine::Files::Delete(folder + "/" + entry.name); !deleted)
            base::LogError("DeleteExpireLogFiles: " + deleted.Error());
    }
}

// ---- the object store ----------------------------------------------------------------------

const AliyunOssController::AccountInfo& AliyunOssController::OssAccountInfo() {
    if (state().accountInfo.Empty()) {
        const auto channel = Setting::ChannelType;
        state().accountInfo = channel == ChannelType::Japan_Android || channel == ChannelType::Japan_Ios
                                  ? FeskAccountInfo
                                  : KelpraAccoutInfo;
    }
    return state().accountInfo;
}

OssClient& AliyunOssController::oosClient() {
    if (!state().oosClient_) {
        const AccountInfo& account = OssAccountInfo();
        state().oosClient_ = std::make_unique<HttpOssClient>(account.endPoint, account.accessKeyId,
                                                             account.accessKeySecret, UploadTimeout);
    }
    return *state().oosClient_;
}

void AliyunOssController::UploadLogFile(std::string_view folder, std::string_view fileName,
                                        std::string_view loginTime) {
    engine::Debug::Log("uploadLogFile : " + std::string(fileName));
    const std::string source = clientlog::PersistentPath(fileName);
    const std::string zip = clientlog::PersistentPath(EngineLogCapture::kTempZip);
    const std::string object = std::string(folder) + "/" + AccountSystem::s_uid() + "_" +
                               WithoutAll(std::string(fileName), ".txt") + "_" + std::string(loginTime) + ".zip";
    ZipUtility::Zip({source}, zip, {}, [&](bool zipped) {
        engine::Debug::Log(std::string("zip result = ") + (zipped ? "True" : "False"));
        if (!zipped) return;
        // This upload makes its own client every time; only the upload by channel keeps one.
        const AccountInfo& account = OssAccountInfo();
        HttpOssClient client(account.endPoint, account.accessKeyId, account.accessKeySecret, UploadTimeout);
        engine::Debug::Log(object + "  " + zip);
        try {
            client.Put(account.bucketName, object, zip);
            engine::Debug::Log("uploadLogFile succeeded");
        } catch (const std::exception& e) {
            engine::Debug::Log(std::string("uploadLogFile failed : ") + e.what());
        }
        if (fileName == EngineLogCapture::kTempLog) engine::Files::Delete(source);
        engine::Files::Delete(zip);
    });
}

void AliyunOssController::UploadLogFile(std::string_view fileName) {
    const std::string zipName = WithoutExtension(fileName) + ".zip";
    const std::string zip = clientlog::PersistentPath(zipName);
    const std::string source = clientlog::PersistentPath(fileName);
    ZipUtility::Zip({source}, zip, {}, [&](bool zipped) {
        if (!zipped) return;
        OssClient& client = oosClient();
        const int32_t server = accessors::ServerId();
        const std::string object = ChannelTypeName(Setting::ChannelType) + "/" + std::to_string(server) + "/" +
                                   DateText(DateTime::FromSeconds(GameTime::GameSystemTime())) + "/" + zipName;
        engine::Debug::Log(object + "    " + std::string(fileName));
        try {
            client.Put(OssAccountInfo().bucketName, object, zip);
        } catch (const OssError& e) {
            engine::Debug::LogError(std::string("OssError: ") + e.what());
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("std::exception: ") + e.what());
        }
        engine::Files::Delete(zip);
    });
}

void AliyunOssController::UploadLog() {
    const std::string name = LogFileName();
    if (engine::Files::IsFile(clientlog::PersistentPath(name)))
        UploadLogFile(name);
    else
        engine::Debug::Log("not exists " + name);
}

// ---- the host ------------------------------------------------------------------------------

void AliyunOssController::ProcessCapture() {
    if (Instance) Instance->m_capture.Flush();
}

void AliyunOssController::ResetState() {
    // Without the client's engine there is no state to reset.
    if (!engine::Engine::Current()) return;
    std::lock_guard lock(state().LOCK_OBJECT);
    state().logList.Clear();
    state().accountInfo = {};
    state().oosClient_.reset();
    state().s_dropped = 0;
    state().s_failing = false;
    state().file.Close();
}

void AliyunOssController::Awake() {
    if (Instance && Instance != this) {
        // One host per process: the game scene's build finds the first again after a restart.
        engine::Debug::LogWarning("AliyunOssController: a second host is not used");
        return;
    }
    Instance = this;
    // The client's log exists from here on, made on the main thread.
    Shared();
    m_capture.Start();
}

void AliyunOssController::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    m_capture.Stop();
    ResetState();
}
