// The data side of the resource manager: the table file, the server configuration, texts and
// the hot update of data files.
#include <algorithm>
#include <array>
#include <set>

#include "base/Log.h"
#include "base/TextEscape.h"
#include "base/TokenMask.h"
#include "config/Lzf.h"
#include "core/FileMD5.h"
#include "core/JsonRecord.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/XFile.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/WebRequest.h"
#include "engine/WebWait.h"

namespace {

// Texts and scripts are small; a block that unpacks to more is broken.
constexpr size_t kMaxTextSize = size_t{64} << 20;

// LoadServers looks for a partition only for the channels listed here. A channel missing from this
// table gets no entry in ChannelPartitionDict from that load, even when server_conf.json names it.
constexpr std::array<ChannelType, 10> kChannels = {
    ChannelType::Lan,           ChannelType::HXLA,          ChannelType::Kelpra_Android, ChannelType::KelpraHTM_Android,
    ChannelType::Kelpra_Ios,    ChannelType::KelpraHTM_Ios, ChannelType::Japan_Android,  ChannelType::Japan_Ios,
    ChannelType::Tavro_Android, ChannelType::Tavro_Ios,
};

std::string LoadingError(const std::string& address, const std::string& error) {
    return "Loading error : " + address + "\n" + error;
}

// `maxBytes`: the most the caller takes (0: the web layer's default).
std::shared_ptr<engine::WebRequest> Fetch(const std::string& address, uint64_t maxBytes = 0) {
    // The request is already sent when it is returned, so callers only wait for it. They must hold
    // the shared pointer until they have read the result, since the wait is handed just a
    // reference.
    auto request = engine::WebRequest::Get(address);
    request->SetMaxBytes(maxBytes);
    request->Send();
    return request;
}

// The most a data file's reader takes (0: the web layer's default). A download or package read is
// held whole in memory, so it is bounded by what its reader would take, not by the default.
uint64_t ReaderMaxBytes(const std::string& name) {
    if (name == Setting::ConfigLuaFileName) return LuaManager::MaxScriptBytes;
    if (name.starts_with("localize")) return kMaxTextSize;
    return 0;
}

// The saved device language is preferred. Setting::Language stands in while no SaveManager exists.
LanguageType DeviceLanguage() {
    return SaveManager::Instance ? SaveManager::Instance->m_device.Language : Setting::Language;
}

}  // namespace

// --- table file --------------------------------------------------------------------------------

void ResManager::LoadConfig(std::function<void()> loadOK) { StartCoroutine(LoadConfigRoutine(std::move(loadOK))); }

// The callback is taken by value because the routine's frame must own it after LoadConfig has
// returned. Each failure leaves through an early co_return, before Config and ConfigMD5 are
// touched, and there is no wait between the two assignments, so the pair always describes the same
// bytes.
engine::Routine ResManager::LoadConfigRoutine(std::function<void()> loadOK) {
    const std::string address = GetFilePath("Config.bin");
    auto request = Fetch(address);
    co_await engine::WaitForRequest(*request);
    if (!request->Succeeded()) {
        base::LogError(LoadingError(address, request->Error()));
        co_return;
    }
    // The sum is taken over the raw file bytes, before parsing, so it can be compared with the sum
    // of the same file computed elsewhere.
    const std::string md5 = GetFileMD5(request->Bytes());
    base::LogInfo("config md5:" + md5);
    base::Result<std::unique_ptr<table::Config>> loaded =
        table::ConfigFromBin(request->Bytes(), {std::make_shared<table::DebuggerTarget>()}, heroModelMaker);
    if (!loaded) {
        // The previous configuration, if any, stays: battles must not run on half-read data.
        if (loaded.Error() == table::kCombinFileCrack)
            base::LogError(table::kCombinFileCrack);
        else
            base::LogError(LoadingError(address, loaded.Error()));
        co_return;
    }
    // The descriptions read the client's texts, whichever language is loaded when they are asked.
    loaded.Value()->SetLocalizer(Corvane::UILocalize::DescLocalizer());
    // From here on the tables are reachable only as const, so anything that changes them, such as
    // setting the localizer, has to come before this line.
    Config = std::shared_ptr<const table::Config>(std::move(loaded).Value());
    ConfigMD5 = md5;
    base::LogInfo("loaded config");
    // Called last, so the callback already sees the new Config and ConfigMD5.
    if (loadOK) loadOK();
}

// --- server configuration ----------------------------------------------------------------------

void ResManager::LoadServerConf(std::function<void()> loadOK) { StartCoroutine(LoadServers(std::move(loadOK))); }

// The two dictionaries are rebuilt only after the whole file has parsed. After a failed read or
// parse, ServerConf and both dictionaries keep the contents of the previous load and loadOK is not
// called.
engine::Routine ResManager::LoadServers(std::function<void()> loadOK) {
    const std::string address = GetFilePath("server_conf.json");
    auto request = Fetch(address);
    co_await engine::WaitForRequest(*request);
    if (!request->Succeeded()) {
        base::LogError(LoadingError(address, request->Error()));
        co_return;
    }
    base::Result<ServerConfFile> parsed = RecordFromJson<ServerConfFile>(request->Text());
    if (!parsed) {
        base::LogError(LoadingError(address, parsed.Error()));
        co_return;
    }
    ServerConf = std::move(parsed).Value();
    ChannelPartitionDict.clear();
    // For each channel the first partition in file order that lists it and is not in stage
    // "approval" wins. If partitions 1 (approval), 2 and 3 all list a channel, the channel gets 2
    // and the break leaves 3 unread. A channel served by no such partition has no entry, so a
    // lookup must allow for a miss.
    for (ChannelType channel : kChannels) {
        for (const ServerPartitionFields& p : ServerConf.ServerPartition) {
            const auto& channels = p.row.Channels;
            if (p.row.Stage == "approval" ||
                std::find(channels.begin(), channels.end(), static_cast<int32_t>(channel)) == channels.end())
                continue;
            ChannelPartitionDict.emplace(channel, p.row);
            break;
        }
    }
    ServerPartitionDict.clear();
    // Partitions in stage "approval" are skipped above but included here, so every id in the file
    // can be found. The row is copied, so the dictionary does not depend on ServerConf staying
    // unchanged.
    for (const ServerPartitionFields& p : ServerConf.ServerPartition) {
        if (!ServerPartitionDict.emplace(p.row.id, p.row).second)
            base::LogError("server_conf.json lists partition " + std::to_string(p.row.id) +
                           " twice; the first is kept");
    }
    if (loadOK) loadOK();
}

// --- texts -------------------------------------------------------------------------------------

void ResManager::LoadTextUrl(std::string url, std::function<void(const std::string&)> success,
                             std::function<void(int32_t, const std::string&)> failed) {
    StartCoroutine(LoadHttpText(std::move(url), std::move(success), std::move(failed)));
}

// One of the two callbacks runs, if it is set: failed with the web layer's message, or success
// with the text. The size limit of kMaxTextSize applies to the download as a whole.
engine::Routine ResManager::LoadHttpText(std::string url, std::function<void(const std::string&)> success,
                                         std::function<void(int32_t, const std::string&)> failed) {
    // Next-page links of the social network carry the player's access token.
    base::LogInfo("LoadText : " + base::MaskAccessTokens(url));
    auto request = Fetch(url, kMaxTextSize);
    co_await engine::WaitForRequest(*request);
    if (!request->Succeeded()) {
        base::LogInfo(LoadingError(base::MaskAccessTokens(url), request->Error()));
        // The number is 0 for every failure reported here; only the message tells one from
        // another.
        if (failed) failed(0, request->Error());
        co_return;
    }
    if (success) success(request->Text());
}

void ResManager::LoadTextUri(std::string uri, std::function<void(const std::string&)> success,
                             std::function<void(const std::string&)> failed, bool needDecrypt) {
    StartCoroutine(LoadLocalText(std::move(uri), std::move(success), std::move(failed), needDecrypt));
}

// The local string error carries the state through the routine: empty means good so far, and both
// a failed read and a failed unpacking fill it, so the two end in the same failure branch below.
// needDecrypt selects LZF unpacking of the bytes.
engine::Routine ResManager::LoadLocalText(std::string uri, std::function<void(const std::string&)> success,
                                          std::function<void(const std::string&)> failed, bool needDecrypt) {
    base::LogInfo("LoadLocalText : " + uri);
    auto request = Fetch(uri, kMaxTextSize);
    co_await engine::WaitForRequest(*request);
    std::string error = request->Error();
    std::string text;
    if (error.empty() && needDecrypt) {
        try {
            // The limit bounds the unpacked size as well as the read. A broken block throws
            // LzfError, which is caught here so that it reaches the failed callback instead of
            // leaving the routine as an exception.
            std::vector<uint8_t> bytes = table::LzfDecompress(request->Bytes(), kMaxTextSize);
            text.assign(bytes.begin(), bytes.end());
            text = std::string(engine::Files::StripBom(text));
        } catch (const table::LzfError& e) {
            error = std::string("not a compressed text: ") + e.what();
        }
    } else if (error.empty()) {
        text = request->Text();
    }
    base::LogInfo("LoadLocalText return: " + uri + ", err:" + error);
    if (!error.empty()) {
        base::LogInfo(LoadingError(uri, error));
        if (failed) failed(error);
        co_return;
    }
    if (success) success(text);
}

// --- hot update --------------------------------------------------------------------------------

void ResManager::UpdateResources(std::function<void()> load_finish,
                                 std::function<void(const std::vector<std::string>&)> load_failed) {
    // The finish callback is kept in a member, where a later call replaces it, while load_failed
    // belongs to the routine started by this call.
    on_update_resources_finish = std::move(load_finish);
    StartCoroutine(HotUpdate(std::move(load_failed)));
}

// Takes a copy of the data list, settles its entries strictly one after another, and then reports
// either the collected failures or the finish. One failed entry does not stop the others, so
// load_failed receives the full list of names.
engine::Routine ResManager::HotUpdate(std::function<void(const std::vector<std::string>&)> load_failed) {
    if (m_reports) {
        m_reports->LoadingPass(static_cast<int32_t>(LoadingStage::UpdateResources), 0.0f);
        m_reports->NewAccoutStatistic(LoadingStage::UpdateResources, "0");
    }
    // Names and sums are copied because the routine waits many times below, and the list or its
    // owner may change or go away meanwhile.
    std::vector<std::pair<std::string, std::string>> entries;
    if (m_dataListSource && m_dataListSource->GetDataList()) {
        for (const auto& [name, md5] : m_dataListSource->GetDataList()->data) entries.emplace_back(name, md5);
        // Marks left by an earlier list are dropped; SettleEntry then sets a fresh one for each
        // entry it handles.
        m_dataListSource->GetResDic().clear();
    } else {
        // With no entries the loop below does nothing and the finish path runs at once. The total
        // is then 0, so code that shows a fraction must not divide by it unchecked.
        base::LogWarning("Hot update without a data list: every file is read from the package");
    }
    // A retry after a failed update counts from 0 again, so the progress never passes the total.
    update_number = 0;
    update_number_total = static_cast<int32_t>(entries.size());
    std::vector<std::string> failures;
    // Each package read is answered a frame later at the earliest; reading a few entries ahead lets
    // one frame settle many, while the entries are still settled, and logged, one by one in order.
    std::vector<std::shared_ptr<engine::WebRequest>> packageReads(entries.size());
    size_t readAhead = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Keeps a window of started reads. At i = 0 entries 0 to 15 are started, at i = 1 only
        // entry 16, and so on; with 20 entries the last one is started at i = 4. readAhead never
        // goes back, so no package read is started twice here.
        for (; readAhead < entries.size() && readAhead < i + kPackageReadAhead; ++readAhead)
            packageReads[readAhead] = StartPackageRead(entries[readAhead].first);
        bool ok = true;
        // Moving the pointer out lets the file's bytes be freed once the entry is settled, instead
        // of holding every package file until the loop ends. The name, sum and ok are passed by
        // reference, which holds because this frame stays alive during the wait.
        co_await SettleEntry(entries[i].first, entries[i].second, std::move(packageReads[i]), ok);
        if (!ok) failures.push_back(entries[i].first);
        // Failed entries count too, so update_number reaches the total in either outcome.
        ++update_number;
    }
    if (!failures.empty()) {
        std::string names;
        for (const std::string& n : failures) names += (names.empty() ? "" : ", ") + n;
        base::LogError("Hot update failed, these files are not current: " + names);
        if (load_failed) load_failed(failures);
        co_return;
    }
    if (m_reports) {
        m_reports->LoadingPass(static_cast<int32_t>(LoadingStage::UpdateResources), 1.0f);
        m_reports->NewAccoutStatistic(LoadingStage::UpdateResources, "1");
    }
    if (on_update_resources_finish) on_update_resources_finish();
}

// Only names starting with "localize" can be rejected, and of those the one file of the device
// language passes. The language is looked up at each call, so the answer can change during an
// update.
bool ResManager::IsOtherLanguageFile(const std::string& name) {
    return name.starts_with("localize") && name != Corvane::UILocalize::FileName(DeviceLanguage());
}

// Repeats the language and path tests of SettleEntry, so that nothing is read for an entry that
// will be turned away. The nullptr itself is not an error; SettleEntry reports a refused name.
std::shared_ptr<engine::WebRequest> ResManager::StartPackageRead(const std::string& name) {
    if (IsOtherLanguageFile(name)) return nullptr;
    std::string relative = name;
    std::replace(relative.begin(), relative.end(), '~', '/');
    engine::FileResult<std::string> packagePath = engine::Paths::InFolder(engine::Folder::Package, relative);
    if (!packagePath) return nullptr;
    return Fetch(engine::Paths::ToFileUri(*packagePath), ReaderMaxBytes(name));
}

// Tries the cheapest source first: the file already downloaded, then the package copy, then the
// network. A copy counts as current only when its MD5 equals the listed one. ok is written only on
// failure, so the caller must set it to true beforehand.
engine::Routine ResManager::SettleEntry(const std::string& name, const std::string& md5,
                                        std::shared_ptr<engine::WebRequest> package, bool& ok) {
    // The login manager may go away while the update waits; its map is looked up each time.
    auto mark = [this, &name](bool fromDownload) {
        if (m_dataListSource) m_dataListSource->GetResDic()[name] = fromDownload;
    };
    // The download folder is assumed first. The exits for another language, a refused name and a
    // matching package copy set the mark back to false.
    mark(true);
    if (IsOtherLanguageFile(name)) {
        base::LogInfo(name + "无关的语言文件 不下载");
        mark(false);
        co_return;
    }
    std::string relative = name;
    // List names are flat while files lie in folders: "Res~ui~main" becomes "Res/ui/main". The map
    // key and the download address keep the name as listed.
    std::replace(relative.begin(), relative.end(), '~', '/');
    engine::FileResult<std::string> downloadPath = engine::Paths::InFolder(engine::Folder::Persistent, relative);
    engine::FileResult<std::string> packagePath = engine::Paths::InFolder(engine::Folder::Package, relative);
    if (!downloadPath || !packagePath) {
        // Only names of files inside the two folders are taken from the list.
        base::LogError("Data list name refused: \"" + base::EscapeText(name) +
                       "\": " + (downloadPath ? packagePath.Error() : downloadPath.Error()));
        mark(false);
        ok = false;
        co_return;
    }
    // This needs no wait, so it comes before the package copy; a package read started ahead is
    // then simply dropped. The sums are compared as text, so letter case matters.
    if (engine::Files::IsFile(*downloadPath) && XFile::GetFileMD5(*downloadPath) == md5) {
        base::LogInfo(name + "与下载目录相同的文件 用下载文件 本次不下载");
        co_return;
    }
    // Usually the read was started ahead. It can be missing here when, for example, the device
    // language changed in between and the file was then still another language's.
    if (!package) package = Fetch(engine::Paths::ToFileUri(*packagePath), ReaderMaxBytes(name));
    co_await engine::WaitForRequest(*package);
    // A file absent from the package is no error; it just falls through to the download.
    if (package->Succeeded() && GetFileMD5(package->Bytes()) == md5) {
        base::LogInfo(name + "与包相同的文件 用包文件 本次不下载");
        mark(false);
        co_return;
    }
    // Looked up again after the wait, since the source may have been removed. Only the root
    // address comes from it; name and sum are those of the copied entry.
    const DataUpdateList* list = m_dataListSource ? m_dataListSource->GetDataList() : nullptr;
    if (!list) {
        ok = false;
        co_return;
    }
    const std::string address = list->root_url + name;
    // A DownloadAttempts of 0 or less still gives one try. With 3 there are up to three downloads
    // and two pauses, before the second and the third. A failed transfer, a wrong sum and a failed
    // write each use up one try.
    for (int32_t attempt = 1; attempt <= std::max(1, DownloadAttempts); ++attempt) {
        if (attempt > 1) co_await engine::WaitForSecondsRealtime(DownloadRetryDelay);
        base::LogInfo("开始下载文件 : " + address);
        auto download = Fetch(address, ReaderMaxBytes(name));
        co_await engine::WaitForRequest(*download);
        base::LogInfo("结束下载文件 : " + address);
        if (!download->Succeeded()) {
            base::LogError(LoadingError(address, download->Error()));
            continue;
        }
        // Checked before writing, so bytes that do not match the list never reach the download
        // folder.
        if (GetFileMD5(download->Bytes()) != md5) {
            base::LogInfo("下载文件与服务器MD5不一致：" + address + "  ?  " + md5);
            continue;
        }
        // Names with "~" lead into subfolders that may not exist yet, so missing folders are
        // created.
        engine::FileStatus written =
            engine::Files::WriteBytes(*downloadPath, download->Bytes(), engine::MissingFolders::Create);
        if (written) co_return;
        base::LogError(written.Error());
    }
    // Nothing current could be had: an older download of the file must not be read as if it were.
    if (engine::Files::IsFile(*downloadPath)) engine::Files::Delete(*downloadPath);
    ok = false;
}
