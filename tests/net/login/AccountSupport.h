#pragma once
// What the account manager's tests share: the scripted SDK stand-ins, a recording funnel, the
// log-in views, a stage driver that runs the log-in stage again, and a fixture with the panel kit
// (one-button dialog, recording sink), the player manager, saves in a fresh folder and its own
// key store.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "commerce/TaskSystem.h"
#include "core/GameTime.h"
#include "core/ProtectedText.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/XFile.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/Paths.h"
#include "net/connection/Sessions.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoadingStageMachine.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/account.h"
#include "pvp/FriendSystem.h"
#include "services/AppsFlyerHandle.h"
#include "services/ChannelSdks.h"
#include "services/DataAnalytics.h"
#include "services/FBManager.h"
#include "services/GCManager.h"
#include "services/GPManager.h"
#include "services/SdkEventHandles.h"
#include "services/android/AndroidDevice.h"
#include "services/gameservices/GameServicesSdk.h"
#include "services/push/NotificationManager.h"
#include "services/sdk/SdkService.h"
#include "support/ClientParts.h"
#include "support/ConnectionPump.h"
#include "support/FacebookDouble.h"
#include "support/GameServicesDouble.h"
#include "support/TempFolder.h"
#include "support/ui/PanelKit.h"

namespace accounttest {

// The SDK stand-ins and managers the account manager calls, scripted by the test: answers, ids
// and tokens are set on the real components; their calls are read back from a recorder of the
// stand-ins' trace, under short names (never a token).
struct ScriptedSdks {
    SdkTrace trace;
    testsupport::FacebookDouble facebook;
    SdkService<facebook::FacebookSdk>::Install useFacebook{facebook};
    testsupport::GameServicesDouble games;
    SdkService<gameservices::GameServicesSdk>::Install useGames{games};
    // What the game centre answers when a test plays its platform (Settle); nullopt: never.
    std::optional<bool> gcAnswer;
    FBManager* fb = nullptr;
    GPManager* gp = nullptr;
    GCManager* gc = nullptr;
    NotificationManager* push = nullptr;
    AppsFlyerHandle* af = nullptr;
    TavroEventHandle* tavro = nullptr;

    void Add(engine::GameObject& root) {
        testsupport::MakeManagers<FBManager, GPManager, GCManager, DataAnalytics, NotificationManager, FriendSystem,
                                  TaskSystem>(root);
        fb = FBManager::Instance;
        gp = GPManager::Instance;
        gc = GCManager::Instance;
        push = NotificationManager::Instance;
        af = root.AddComponent<AppsFlyerHandle>();
        tavro = root.AddComponent<TavroEventHandle>();
    }
    static void Reset() {
        ChannelAggregatorSdk::ChannelNumber = 0;
        TavroAnswers("", "");
    }
    // What the second publisher's SDK on the recording device reports as the device id and the
    // country.
    static void TavroAnswers(std::string deviceId, std::string country) {
        Tavro::FurnishRecording();
        auto& statics = android::Device::Recording().Define(std::string(android::kActivityClass)).staticMethods;
        statics["GetDeviceID"] = android::Device::Recorder("TavroSdk.GetDeviceID", std::move(deviceId));
        statics["GetCountry"] = android::Device::Recorder("TavroSdk.GetCountry", std::move(country));
    }
    // The calls so far: "FBLogin", "KelpraShowToolBar", "TavroLoginSuccess:<uid>", "OnNewAccount:<uid>"...
    std::vector<std::string> Calls() const {
        static const std::pair<std::string_view, std::string_view> kNames[] = {
            {"Facebook.LogInWithReadPermissions(public_profile email)", "FBLogin"},
            {"Facebook.API(/me, GET)", "FBProfile"},
            {"Facebook.LogOut()", "FBLogout"},
            {"PlayGames.Authenticate", "GPLogin"},
            {"PlayGames.SignOut", "GPLogout"},
            {"GCManager.Login()", "GCLogin"},
            {"ChannelAggregatorSdk.Login()", "KelpraLogin"},
            {"ChannelAggregatorSdk.ShowToolBar(MiddleLeft)", "KelpraShowToolBar"},
            {"TavroSdk.Login()", "TavroLogin"},
            {"TavroSdk.Bind()", "TavroBind"},
            {"AppsFlyerHandle.CS_GetDeviceAfDic()", "CS_GetDeviceAfDic"},
            // The friend load's first page read.
            {"Facebook.API(/me/friends?limit=20&fields=id,name,picture, GET)", "LoadFriends"},
        };
        std::vector<std::string> calls;
        for (const std::string& line : trace.Lines()) {
            if (line.rfind("AppsFlyer.trackEvent(", 0) == 0) continue;
            if (line == "Facebook.Init()" || line == "Facebook.API(/me/picture, GET)") continue;
            if (line.rfind("PlayGames.", 0) == 0 && line != "PlayGames.Authenticate" && line != "PlayGames.SignOut")
                continue;
            if (line.rfind("FirebaseMessaging.", 0) == 0) continue;
            // The analytics service's own lines (the custom user id among them) are its tests'.
            if (line.rfind("GameAnalytics.", 0) == 0) continue;
            // The second publisher's queries (the flow record's) and its listener's registration.
            if (line == "TavroSdk.GetDeviceID()" || line == "TavroSdk.GetCountry()" ||
                line.rfind("TavroSdk." + SdkSettings::TavroListenerMethod + "(", 0) == 0)
                continue;
            if (constexpr std::string_view kReported = "TavroSdk.Tavro_PlatFormLogin("; line.rfind(kReported, 0) == 0) {
                calls.push_back("TavroLoginSuccess:" +
                                line.substr(kReported.size(), line.size() - kReported.size() - 1));
                continue;
            }
            if (line.rfind("DataAnalytics.OnNewAccount(", 0) == 0) {
                calls.push_back("OnNewAccount:" + line.substr(27, line.size() - 28));
                continue;
            }
            std::string name = line;
            for (const auto& [traced, shortName] : kNames)
                if (line == traced) name = shortName;
            calls.push_back(name);
        }
        return calls;
    }
    size_t Count(std::string_view call) const {
        const std::vector<std::string> calls = Calls();
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
    void Clear() {
        trace.Clear();
        games.authenticated = false;
    }
    // Lets the platforms answer: the game services' completions of this frame, then the game
    // centre's pending sign-in (marked "GCManager.Login()") when the test gave it an answer.
    void Settle() {
        engine::MainThreadQueue::RunPending();
        if (gc && gc->on_login_finish) {
            Mark("GCManager.Login()");
            if (gcAnswer) std::exchange(gc->on_login_finish, nullptr)(*gcAnswer);
        }
    }
    // A line of the test's own among the calls, to show what came before and after.
    static void Mark(std::string line) { SdkTrace::Add(std::move(line)); }
    // The attribution events: "af_login uid=77".
    std::vector<std::string> AfEvents() const {
        std::vector<std::string> out;
        for (std::string e : af->events) {
            if (const size_t open = e.find('('); open != std::string::npos && e.back() == ')') {
                std::string values = e.substr(open + 1, e.size() - open - 2);
                std::replace(values.begin(), values.end(), ',', ' ');
                e = e.substr(0, open) + " " + values;
            }
            out.push_back(e);
        }
        return out;
    }
    void ClearAfEvents() { af->events.clear(); }
};

// The funnel steps as "<stage>:<text>".
struct Funnel : LoadingReports {
    std::vector<std::string> steps;
    void LoadingPass(int32_t, float) override {}
    void NewAccoutStatistic(LoadingStage stage, std::string_view text) override {
        steps.push_back(std::to_string(static_cast<int32_t>(stage)) + ":" + std::string(text));
    }
    void LoadingTime(bool) override {}
};

struct Views : AccountLoginView, AccountBindView {
    int tavro = 0, tavroHidden = 0, japan = 0, refreshes = 0;
    void ShowTavroChoices() override { ++tavro; }
    void HideTavroChoices() override { ++tavroHidden; }
    void ShowJapanChoices() override { ++japan; }
    void RefreshBindButton() override { ++refreshes; }
};

// Runs the log-in stage again when the machine is sent back to it, and only that: the stage
// machine of the tests, with every stage it is sent to and the stage callback's outcomes.
struct StageDriver : LoadingStageMachine {
    std::vector<LoadingStage> stages;
    std::vector<int32_t> outcomes;
    void NextStage(LoadingStage next) override {
        stages.push_back(next);
        m_current_stage = next;
        if (next == LoadingStage::LoginAccount && AccountSystem::Instance)
            AccountSystem::Instance->LoginAccount([this](int32_t code) { outcomes.push_back(code); });
    }
};

class AccountFixture : public ::testing::Test {
protected:
    AccountFixture() {
        engine::Paths::SetPersistentDataPath(saves.Path());
        engine::Paths::SetProtectedStoragePath(keys.Path());
        KeyStore::Reset();
        GameTime::Reset();
        AccountSystem::s_uid().clear();
        RegisterDialogPanels();
        kit.LoadPanels();
        testsupport::MakeManagers<ResManager, SaveManager>(*kit.root());
        res = ResManager::Instance;
        res->SetLoadingReports(&funnel);
        save = SaveManager::Instance;
        save->LoadSetting();
        bridges.Add(*kit.root());
        // The analytics manager made its own reports the loading's; the test's funnel takes over.
        res->SetLoadingReports(&funnel);
        testsupport::MakeManagers<AccountSystem, PlayerSystem>(*kit.root());
        player = PlayerSystem::Instance;
        account = AccountSystem::Instance;
        account->m_login_view.Set(&views);
        account->m_bind_view.Set(&views);
        driver = kit.root()->AddComponent<StageDriver>();
        Setting::ChannelType = ChannelType::Lan;
    }
    ~AccountFixture() override {
        ScriptedSdks::Reset();
        AccountSystem::s_uid().clear();
        Setting::ResetDefaults();
        GameTime::Reset();
        KeyStore::Reset();
        engine::Paths::SetProtectedStoragePath("");
        engine::Paths::SetPersistentDataPath("");
    }

    // The requests sent so far under a tag, decoded.
    template <class R>
    std::vector<R> Sent(int32_t tag) const {
        std::vector<R> out;
        for (const auto& s : kit.sink().sent)
            if (s.tag == tag) out.emplace_back(std::span<const uint8_t>(s.bytes));
        return out;
    }
    size_t SentCount(int32_t tag) const {
        size_t n = 0;
        for (const auto& s : kit.sink().sent) n += s.tag == tag;
        return n;
    }
    // Runs the kit's frames until done() or the time is up (for the tests over a real connection).
    bool StepUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        return testsupport::StepUntil([this] { kit.Step(); }, done, limit);
    }
    void StartLogin() {
        account->LoginAccount([this](int32_t c) { outcomes.push_back(c); });
        bridges.Settle();
    }
    static SprotoType::Login::response LoginOk(int64_t uid, int64_t type, int64_t timestamp = 1700000000) {
        SprotoType::Login::response r;
        r.errcode(0);
        r.uid(uid);
        r.account_type(type);
        r.timestamp(timestamp);
        return r;
    }
    static std::string FileText(const std::string& name) { return XFile::LoadPersisitentFile(name); }
    static bool FileExists(const std::string& name) {
        return std::filesystem::exists(engine::Paths::PersistentDataPath() + "/" + name);
    }
    static bool DialogOpen() { return UIManager::IsOpened(UIPanel::WinOneButton); }

    testsupport::TempFolder saves;
    testsupport::TempFolder keys;
    mutable testsupport::PanelKit kit;
    Funnel funnel;
    ScriptedSdks bridges;
    Views views;
    PlayerSystem* player = nullptr;
    StageDriver* driver = nullptr;
    ResManager* res = nullptr;
    SaveManager* save = nullptr;
    AccountSystem* account = nullptr;
    std::vector<int32_t> outcomes;
};

}  // namespace accounttest
