/*
 * Takes the start-up from the data version to the login notice, with DataList and Setting carrying
 * the results from stage to stage. DataVersionRoutine fills DataList from the package or the saved
 * copy, HttpCheckRoutine waits for that list before it asks the check address, and ActOnCheckReply
 * may replace it and start the notice. The game server's check is split in two: StartCheckVersion
 * sends, and SCCheckVersion handles the reply. A stage that cannot go on returns without calling
 * LoadingStageMachine::Next, which is what holds the machine in place.
 */
#include "net/login/LoginManager.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "core/ClientKept.h"
#include "core/ClientRoot.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/XFile.h"
#include "core/ui/DialogArgs.h"
#include "core/ui/UIManager.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Time.h"
#include "engine/Waits.h"
#include "engine/Web.h"
#include "engine/WebRequest.h"
#include "engine/WebWait.h"
#include "net/connection/Sessions.h"
#include "net/login/LoadingStageMachine.h"
#include "protocol/meta/account.h"
#include "services/ChannelSdks.h"

namespace {

int32_t ChannelNumber() { return static_cast<int32_t>(Setting::ChannelType); }

// The language saved for the device wins; Setting::Language serves only while no SaveManager
// lives. The check query and the notice file names both use this choice.
LanguageType CurrentLanguage() {
    return SaveManager::Instance ? SaveManager::Instance->m_device.Language : Setting::Language;
}

// Returns at once with the request under way. The caller must hold the pointer across its
// co_await, since it reads the result from the same object afterwards.
std::shared_ptr<engine::WebRequest> FetchNow(const std::string& address) {
    auto request = engine::WebRequest::Get(address);
    request->Send();
    return request;
}

// Without a UIManager the message is dropped and `action` never runs, so no caller may count on
// the press to move the start-up on.
void ShowMessage(std::string text, std::function<void()> action = {}) {
    if (!UIManager::Instance) return;
    UIManager::Open<UIPanel::WinOneButton>({.message = std::move(text), .ok = std::move(action)});
}

}  // namespace

// Makes this manager reachable in three ways: as Instance, as the handler of NetManager's replies
// and as ResManager's data-list source. OnDestroy has to take back each of them.
void LoginManager::Awake() {
    Instance = this;
    if (NetManager::Instance) NetManager::Instance->Bind(*this);
    if (ResManager::Instance) ResManager::Instance->SetDataListSource(this);
}

void LoginManager::OnDestroy() {
    *m_alive = false;
    if (NetManager::Instance) NetManager::Instance->Unbind(*this);
    // The source is cleared only while it is still this manager; if another one has installed
    // itself meanwhile, clearing blindly would cut that one off. Instance below is guarded for the
    // same reason.
    if (ResManager::Instance && ResManager::Instance->dataListSource() == this)
        ResManager::Instance->SetDataListSource(nullptr);
    if (Instance == this) Instance = nullptr;
}

// Sends one step to both reports, as a number to the first and as text to the second. The text is
// passed separately because some callers use a form of their own, such as "1f" or "2.1f".
void LoginManager::Funnel(LoadingStage stage, float step, std::string_view text) {
    LoadingReports* reports = ResManager::Instance ? ResManager::Instance->loadingReports() : nullptr;
    if (!reports) return;
    reports->LoadingPass(static_cast<int32_t>(stage), step);
    reports->NewAccoutStatistic(stage, text);
}

// std::to_chars without a format gives the shortest text that reads back to the same float,
// whatever the locale: 3.0f becomes "3" and 3.1f becomes "3.1". A failed conversion gives an empty
// text.
std::string LoginManager::StepText(float step) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, step);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// --- data version ------------------------------------------------------------------------------

void LoginManager::StartDataVersion() { StartCoroutine(DataVersionRoutine()); }

// A failed write is only logged: the list in memory still serves this run, and the next start
// compares against whatever is on disk then.
void LoginManager::SaveDataList() const {
    if (!DataList) return;
    engine::FileStatus written =
        engine::Files::WriteText(engine::Folder::Persistent, DataListFileName, DataListToText(*DataList));
    if (!written) base::LogError("data list not saved: " + written.Error());
}

// Fetches the version file, then the package's data list, and keeps either that list or the saved
// one. A failed fetch or an unreadable package file ends the routine before Next, while a bad
// saved list merely counts as none.
engine::Routine LoginManager::DataVersionRoutine() {
    const bool checks = !Setting::NoCheckVersion;
    if (checks) Funnel(LoadingStage::DataVersion, 0, "0");
    const std::string versionAddress =
        ResManager::Instance ? ResManager::Instance->GetFilePath(DataVersionFileName) : "";
    auto versionRequest = FetchNow(versionAddress);
    co_await engine::WaitForRequest(*versionRequest);
    if (!versionRequest->Succeeded()) {
        base::LogError("Loading error : " + versionAddress + "\n" + versionRequest->Error());
        co_return;
    }
    base::Result<DataVersionFields> version = ParseDataVersion(versionRequest->Text());
    if (!version) {
        base::LogError(version.Error());
        co_return;
    }
    // Set ahead of the branch because both paths need it; Setting::DataVersion is set only when
    // versions are checked.
    Setting::repVersion = version->replay;
    if (!checks) {
        // Without version checks only the replay version is taken; the data list stays unset.
        LoadingStageMachine::Next(LoadingStage::LoadResources);
        co_return;
    }
    Setting::DataVersion = version->data;

    const std::string listAddress = ResManager::Instance ? ResManager::Instance->GetFilePath(DataListFileName) : "";
    auto listRequest = FetchNow(listAddress);
    co_await engine::WaitForRequest(*listRequest);
    if (!listRequest->Succeeded()) {
        base::LogError("Loading error : " + listAddress + "\n" + listRequest->Error());
        co_return;
    }
    base::Result<DataUpdateList> package = ParseDataList(listRequest->Text());
    if (!package) {
        base::LogError("Loading error : " + listAddress + "\n" + package.Error());
        co_return;
    }
    // Stays empty in three cases: the file cannot be read, there is no file, or its text does not
    // parse. All three lead to the package's list below.
    std::optional<DataUpdateList> saved;
    const std::string savedPath = engine::Paths::Join(engine::Paths::PersistentDataPath(), DataListFileName);
    base::Result<std::optional<std::string>> savedText = XFile::ReadPersisitentFile(DataListFileName);
    if (!savedText) {
        base::LogWarning(savedText.Error() + "; the saved data list cannot be read and is replaced");
    } else if (*savedText) {
        base::Result<DataUpdateList> parsed = ParseDataList(**savedText);
        if (parsed)
            saved = std::move(parsed).Value();
        else
            base::LogWarning(savedPath + ": the saved data list is no data list (" + parsed.Error() +
                             ") and is replaced");
    }
    Funnel(LoadingStage::DataVersion, 1, "1");
    // A saved list without entries is treated like a missing one, so the package's list takes over
    // whatever version the empty list carries.
    if (!saved || saved->data.empty()) {
        Funnel(LoadingStage::DataVersion, 2.1f, "2.1f");
        DataList = std::move(package).Value();
        SaveDataList();
        Funnel(LoadingStage::DataVersion, 2.2f, "2.2f");
    } else {
        Funnel(LoadingStage::DataVersion, 3.1f, "3.1f");
        if (Common::CompareVersion(package->version, saved->version)) {
            // The saved list is newer than the package: its downloads stay. A download whose digest
            // differs from the list is removed here, so that nothing reads it and the hot update
            // fetches it again.
            Funnel(LoadingStage::DataVersion, 3.2f, "3.2f");
            // The list must be moved into DataList before the loop, which reads the names and
            // digests from there. It is not written back, as it came from the file unchanged.
            DataList = std::move(saved);
            for (const auto& [name, md5] : DataList->data) {
                std::string relative = name;
                // List names are flat, with '~' standing for the folder separator: "a~b.dat" is
                // looked up as "a/b.dat" under the persistent folder.
                std::replace(relative.begin(), relative.end(), '~', '/');
                engine::FileResult<std::string> path = engine::Paths::InFolder(engine::Folder::Persistent, relative);
                // A name that gives no valid path, or whose file has not been downloaded, is
                // passed over; there is nothing on disk to compare.
                if (!path || !engine::Files::IsFile(*path)) continue;
                if (XFile::GetFileMD5(*path) == md5) continue;
                base::LogInfo("download differs from the data list, fetched again: " + name);
                engine::Files::Delete(*path);
            }
            Funnel(LoadingStage::DataVersion, 3.3f, "3.3f");
        } else {
            DataList = std::move(package).Value();
            SaveDataList();
        }
    }
    LoadingStageMachine::Next(LoadingStage::HttpCheckVersion);
}

// --- HTTP version check ------------------------------------------------------------------------

LoginManager::Timing& LoginManager::ClientTiming() {
    struct Kept {
        Timing timing;
    };
    // Handed out by reference, so a changed value holds for later reads. HttpCheckRoutine reads
    // the repeat time anew before each wait, and a change therefore takes effect from the next
    // round.
    return ClientKept<Kept>().timing;
}

void LoginManager::StartHttpCheckVersion() { StartCoroutine(HttpCheckRoutine()); }

// Asks the check address until a valid reply with code 0 arrives or a data list is refused. Failed
// requests, unreadable replies and other codes do not end the wait; they leave it to the next
// repeat.
engine::Routine LoginManager::HttpCheckRoutine() {
    Funnel(LoadingStage::HttpCheckVersion, 0, "0");
    while (!DataList) co_await engine::WaitForSeconds(ClientTiming().DataListPoll);
    Funnel(LoadingStage::HttpCheckVersion, 1, "1f");
    // Must come before the address is read below. Clearing the kept address makes the jump count
    // once, so a later start uses whatever Setting holds by then.
    if (LoadingStageMachine* machine = LoadingStageMachine::Instance; machine && !machine->KeptJumpUrl.empty()) {
        Setting::SetHttpCheckVersionUrl(machine->KeptJumpUrl);
        machine->KeptJumpUrl.clear();
    }
    const std::string url = Setting::HttpCheckVersionUrl();
    // Without a check address there is no server to ask: the list chosen by the data version stage
    // stands, and the hot update follows directly.
    if (url.empty()) {
        Funnel(LoadingStage::HttpCheckVersion, 3, "3f");
        LoadingStageMachine::Next(LoadingStage::UpdateResources);
        co_return;
    }
    struct Answer {
        bool received = false;
        CheckReply reply;
        bool refused = false;  // its data list names a file outside its folders
    };
    // Shared between the routine and every request's callback. A repeat does not cancel the
    // request before it, so a late callback can run after the routine has ended and still needs a
    // live object to write to.
    auto answer = std::make_shared<Answer>();
    engine::WebForm query;
    query.AddField("client_ver", Setting::ClientVersion);
    query.AddField("data_ver", Setting::DataVersion);
    query.AddField("lang", std::string(LanguageName(CurrentLanguage())));
    query.AddField("platform", Common::PlatFormString());
    query.AddField("channel", std::to_string(ChannelNumber()));
    query.AddField("subchannel", "0");
    auto send = [this, url, query, answer] {
        ++m_check_requests;
        base::LogInfo("HttpCheckVersion : " + url);
        engine::Web::Get(
            url, query,
            [answer, url](const engine::WebRequest& request) {
                std::string refusedName;
                base::Result<CheckReply> parsed = ParseCheckReply(request.Text(), &refusedName);
                // The name filled in by the parser tells a refused list from a reply that is
                // merely unreadable. Only the refusal ends the wait; it is logged once even if
                // several requests bring it.
                if (!parsed && !refusedName.empty()) {
                    if (!answer->refused)
                        base::LogError("HttpCheckVersion : " + url + ": the data list is refused, " + parsed.Error() +
                                       "; the start-up stops here");
                    answer->refused = true;
                    return;
                }
                if (!parsed) {
                    base::LogError("check reply ignored: " + parsed.Error());
                    return;
                }
                if (parsed->code != 0) {
                    base::LogError("check reply code " + std::to_string(parsed->code) + ": " + parsed->error);
                    return;
                }
                // With several requests open, the first accepted reply counts. Later ones must not
                // overwrite it while the routine may be acting on it.
                if (answer->received) return;
                answer->received = true;
                answer->reply = std::move(parsed).Value();
            },
            [url](const engine::WebRequest& request) {
                base::LogInfo("Loading error : " + url + "\n" + request.Error());
            });
    };
    Funnel(LoadingStage::HttpCheckVersion, 2.1f, "2.1f");
    send();
    bool first = true;
    while (true) {
        // A reply ends the wait at once; the check is asked again only after a repeat without one.
        const double repeatAt = engine::Time::time() + ClientTiming().CheckRepeat;
        engine::WaitUntil replyOrRepeat(
            [answer, repeatAt] { return answer->received || answer->refused || engine::Time::time() >= repeatAt; });
        // With the default 5 seconds, a request sent at 10 is repeated at 15 if nothing valid
        // came. One that fails at 11 does not bring the repeat forward, which keeps a dead address
        // from being asked in a tight loop.
        co_await replyOrRepeat;
        if (first) {
            Funnel(LoadingStage::HttpCheckVersion, 2.2f, "2.2f");
            first = false;
        }
        // Tested before the refusal, so a valid reply wins when both have come in by the time the
        // routine wakes.
        if (answer->received) break;
        if (answer->refused) co_return;  // the same list would come again
        send();
    }
    Funnel(LoadingStage::HttpCheckVersion, 2.3f, "2.3f");
    if (ActOnCheckReply(answer->reply)) LoadingStageMachine::Next(LoadingStage::UpdateResources);
}

// The order sets the priority: a required client update beats the server's status, and both come
// before the data list and notice. Each early return therefore leaves DataList as it was.
bool LoginManager::ActOnCheckReply(const CheckReply& reply) {
    if (reply.client_status != 0) {
        base::LogInfo("the client must be updated");
        ShowMessage(reply.error.empty() ? std::string("Please update the game to the new version.") : reply.error);
        return false;
    }
    if (reply.server_status == 1) {
        // The restart waits for the player's press. The action captures nothing, so it does not
        // depend on this manager still being alive by then.
        ShowMessage(reply.error, [] {
            ClientRoot::ReloadLevel();
            channelsdk::AfterRestart(static_cast<int32_t>(Setting::ChannelType));
        });
        return false;
    }
    if (reply.server_status == 2) {
        std::string target;
        if (ResManager::Instance) {
            // Two lookups lead to the target: the channel's own partition names a JumpIP, and that
            // key finds the server partition whose CheckVersion is the new address. A miss in
            // either leaves the target empty.
            auto own = ResManager::Instance->ChannelPartitionDict.find(Setting::ChannelType);
            if (own != ResManager::Instance->ChannelPartitionDict.end()) {
                auto jump = ResManager::Instance->ServerPartitionDict.find(own->second.JumpIP);
                if (jump != ResManager::Instance->ServerPartitionDict.end()) target = jump->second.CheckVersion;
            }
        }
        if (target.empty()) {
            base::LogError("server jump without a partition to jump to; the check goes on as it is");
        } else {
            base::LogInfo("server jump to " + target);
            Setting::SetHttpCheckVersionUrl(target);
            // Has to be stored before ReloadLevel, since HttpCheckRoutine takes the address from
            // the machine after the restart.
            if (LoadingStageMachine::Instance) LoadingStageMachine::Instance->KeptJumpUrl = target;
            ClientRoot::ReloadLevel();
            channelsdk::AfterRestart(static_cast<int32_t>(Setting::ChannelType));
            return false;
        }
    }
    // The server's list replaces the current one as a whole and is saved for the next start's
    // comparison; nothing is merged.
    if (reply.hasDataList) {
        DataList = reply.data_list;
        SaveDataList();
    }
    // Runs as a routine of its own, so a slow or failing notice does not hold up the hot update.
    if (!reply.notice.empty()) StartLoginNotice(reply.notice);
    return true;
}

// --- version check on the game server ----------------------------------------------------------

void LoginManager::StartCheckVersion() {
    Funnel(LoadingStage::CheckVersion, 0, "0");
    SprotoType::CheckVersion::request request;
    request.client_version(Setting::ClientVersion);
    request.data_version(Setting::DataVersion);
    request.rep_version(Setting::RepVersion());
    request.channel_type(ChannelNumber());
    request.platform(Common::PlatFormString());
    if (NetManager::Instance) NetManager::Instance->Send(request);
    Funnel(LoadingStage::CheckVersion, 1, "1");
}

void LoginManager::SCCheckVersion(const SprotoType::CheckVersion::response& reply) {
    // Drops a reply that arrives outside its stage, such as a second one after the first has moved
    // the machine on; it would otherwise set the machine back to LoginAccount.
    if (LoadingStageMachine::CurrentStage() != LoadingStage::CheckVersion) return;
    Funnel(LoadingStage::CheckVersion, 2, "2");
    const int64_t code = reply.code();
    if (code != 0) ShowMessage("Please update the game to the new version.");
    // Puts the reply code into the step's decimals: code 0 reports 3, code 1 reports 3.1 and code
    // 12 reports 4.2.
    const float step = 3.0f + static_cast<float>(code) / 10.0f;
    Funnel(LoadingStage::CheckVersion, step, StepText(step));
    if (code == 0) LoadingStageMachine::Next(LoadingStage::LoginAccount);
}

// --- login notice ------------------------------------------------------------------------------

void LoginManager::StartLoginNotice(std::string address) { StartCoroutine(NoticeRoutine(std::move(address))); }

// The address is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first co_await.
engine::Routine LoginManager::NoticeRoutine(std::string address) {
    const DateTime now = GameTime::GetCurrentDateTime();
    // Packs the date into one comparable number: 7 March 2031 becomes 20310307.
    const int32_t today = now.Year() * 10000 + now.Month() * 100 + now.Day();
    if (SaveManager::Instance && SaveManager::Instance->m_device.NoticeDay == today) co_return;
    if (!address.empty() && address.back() != '/') address += '/';
    auto index = FetchNow(address + "index.json");
    co_await engine::WaitForRequest(*index);
    if (!index->Succeeded()) {
        base::LogInfo("login notice skipped: " + index->Error());
        co_return;
    }
    // Parsing with exceptions off turns broken text into a discarded value, which is no array and
    // so ends in the same skip as a wrong type.
    nlohmann::json list = nlohmann::json::parse(index->Text(), nullptr, false);
    if (!list.is_array()) {
        base::LogInfo("login notice skipped: the index is not a list");
        co_return;
    }
    std::vector<std::pair<int64_t, std::string>> entries;
    for (const auto& entry : list) {
        // An entry needs a whole-number id, since the id forms the name of its text file. A
        // missing or non-string title only leaves the title empty.
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer()) continue;
        std::string title =
            entry.contains("title") && entry["title"].is_string() ? entry["title"].get<std::string>() : "";
        entries.emplace_back(entry["id"].get<int64_t>(), std::move(title));
    }
    std::vector<NoticeText> notices;
    const std::string language(LanguageName(CurrentLanguage()));
    // Texts are fetched one after another, which keeps the notices in index order; one that fails
    // is left out and the rest still show.
    for (const auto& [id, title] : entries) {
        auto text = FetchNow(address + std::to_string(id) + "_" + language + ".txt");
        co_await engine::WaitForRequest(*text);
        if (!text->Succeeded()) {
            base::LogInfo("login notice " + std::to_string(id) + " skipped: " + text->Error());
            continue;
        }
        notices.push_back(NoticeText{title, text->Text()});
    }
    // Returning here leaves NoticeDay untouched, so a later check on the same day tries again.
    if (notices.empty()) co_return;
    // Filled before the panel opens, because the panel takes its texts from here.
    m_notices = std::move(notices);
    if (SaveManager::Instance) {
        SaveManager::Instance->m_device.NoticeDay = today;
        SaveManager::Instance->SaveDevice();
    }
    if (UIManager::Instance) UIManager::Open(UIPanel::LoginNotice);
}
