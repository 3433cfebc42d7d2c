/*
 * Stands in for everything the account manager talks to, so that a log-in can run in a test
 * without a platform SDK, a real player or a loading screen. The fixture hands its doubles to
 * AccountSystem, partly through static setters before the component is added and partly on the
 * instance afterwards. A test sets the scripted answers, calls StartLogin, and then reads what
 * came out: bridge calls, funnel steps, view counters, requests in the kit's sink and result codes
 * in outcomes. The hooks are static, so the destructor has to undo them before the doubles go
 * away.
 */
#pragma once
// What the account manager's tests share: scripted bridges, a recording funnel, the log-in
// views, the player side, a stage driver that runs the log-in stage again, and a fixture with
// the panel kit (one-button dialog, recording sink), saves in a fresh folder and its own key store.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/GameTime.h"
#include "core/ProtectedText.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/XFile.h"
#include "core/ui/UIManager.h"
#include "core/Setting.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "net/AccountSystem.h"
#include "net/LoadingState.h"
#include "net/connection/Sessions.h"
#include "protocol/meta/account.h"
#include "support/ConnectionPump.h"
#include "support/TempFolder.h"
#include "support/ui/PanelKit.h"

namespace accounttest {

// Bridges whose answers a test sets; every call is recorded by name (never a token).
struct ScriptedBridges : AccountBridges {
    // Holds the actions in call order; TavroLoginSuccess and OnNewAccount add their uid after a
    // colon. The getters, such as FBUserId or PushToken, answer without leaving an entry.
    std::vector<std::string> calls;
    // nullopt: the sign-in never answers.
    std::optional<bool> fbAnswer = false, gpAnswer = false, gcAnswer;
    std::string fbId, fbToken, gpId, gpToken, gcId, gcToken;
    int32_t subChannel = 0;
    std::string deviceId, country;
    Tavro::TavroUserInfo tavro;
    brevik::BrevikUserInfo brevikUser;
    std::string pushToken;
    std::vector<std::string> afEvents;

    void FBLogin(std::function<void(bool)> done) override {
        calls.push_back("FBLogin");
        // The answer arrives before FBLogin returns, so the caller's callback runs inside its own
        // call. With no answer set, done is dropped and not kept, so setting fbAnswer later does
        // not finish this sign-in.
        if (fbAnswer) done(*fbAnswer);
    }
    void FBLogout() override { calls.push_back("FBLogout"); }
    std::string FBUserId() override { return fbId; }
    std::string FBAccessToken() override { return fbToken; }
    void GPLogin(std::function<void(bool)> done) override {
        calls.push_back("GPLogin");
        if (gpAnswer) done(*gpAnswer);
    }
    void GPLogout() override { calls.push_back("GPLogout"); }
    std::string GPUserId() override { return gpId; }
    std::string GPUserToken() override { return gpToken; }
    void GCLogin(std::function<void(bool)> done) override {
        calls.push_back("GCLogin");
        // gcAnswer starts out empty, unlike the other two, so this sign-in stays unanswered until
        // a test sets it.
        if (gcAnswer) done(*gcAnswer);
    }
    std::string GCUserId() override { return gcId; }
    std::string GCUserToken() override { return gcToken; }
    void KelpraLogin() override { calls.push_back("KelpraLogin"); }
    int32_t KelpraSubChannel() override { return subChannel; }
    void KelpraShowToolBar() override { calls.push_back("KelpraShowToolBar"); }
    void TavroLogin() override { calls.push_back("TavroLogin"); }
    void TavroLoginSuccess(const std::string& uid) override { calls.push_back("TavroLoginSuccess:" + uid); }
    std::string TavroDeviceId() override { return deviceId; }
    std::string TavroCountry() override { return country; }
    Tavro::TavroUserInfo TavroStoredAccount() override { return tavro; }
    brevik::BrevikUserInfo BrevikStoredAccount() override { return brevikUser; }
    void AddAppsflyEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> values) override {
        std::string line = name;
        // An event "login" with the pair uid and 7 is kept as "login uid=7"; pairs stay in the
        // order given.
        for (const auto& [k, v] : values) line += " " + k + "=" + v;
        afEvents.push_back(line);
    }
    void CS_GetDeviceAfDic() override { calls.push_back("CS_GetDeviceAfDic"); }
    void OnNewAccount(const std::string& uid) override { calls.push_back("OnNewAccount:" + uid); }
    std::string PushToken() override { return pushToken; }
    void LoadFriends() override { calls.push_back("LoadFriends"); }
    void AddBindTaskPoint() override { calls.push_back("AddBindTaskPoint"); }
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
    int tavro = 0, japan = 0, refreshes = 0;
    void ShowTavroChoices() override { ++tavro; }
    void ShowJapanChoices() override { ++japan; }
    void RefreshBindButton() override { ++refreshes; }
};

struct PlayerSide : AccountPlayerSide {
    int loads = 0, friendInfo = 0;
    base::Event<> loaded;
    void LoadPlayer() override { ++loads; }
    void CS_GetBindFriendInfo() override { ++friendInfo; }
    void SubscribePlayerLoaded(std::function<void()> handler, base::LifeToken owner) override {
        // The handler waits here until a test raises loaded; LoadPlayer only counts and does not
        // raise it.
        loaded.Add(std::move(handler), std::move(owner));
    }
};

// Runs the log-in stage again when the machine is sent back to it.
struct StageDriver : LoadingStageDriver {
    std::vector<LoadingStage> stages;
    std::vector<int32_t> outcomes;
    // The new stage is recorded and made current before the log-in starts, so LoginAccount already
    // runs under it. Other stages are only recorded, and nothing is started once the account
    // component is gone. Result codes of these repeated log-ins go to the driver's own outcomes,
    // apart from the fixture's.
    void NextStage(LoadingStage next) override {
        stages.push_back(next);
        LoadingState::m_current_stage = next;
        if (next == LoadingStage::LoginAccount && AccountSystem::Instance)
            AccountSystem::Instance->LoginAccount([this](int32_t code) { outcomes.push_back(code); });
    }
};

class AccountFixture : public ::testing::Test {
protected:
    // The order matters: folders and key store point at the temporary folders before LoadSetting
    // runs, and the static bridges and player side are in place before AccountSystem is added. The
    // views are set last because they belong to the instance.
    AccountFixture() {
        engine::Paths::SetPersistentDataPath(saves.Path());
        KeyStore::SetFolder(keys.Path());
        KeyStore::Reset();
        GameTime::Reset();
        AccountSystem::s_uid.clear();
        RegisterDialogPanels();
        kit.LoadPanels();
        res = kit.root()->AddComponent<ResManager>();
        res->SetLoadingReports(&funnel);
        save = kit.root()->AddComponent<SaveManager>();
        save->LoadSetting();
        AccountSystem::SetBridges(&bridges);
        AccountSystem::SetPlayerSide(&player);
        account = kit.root()->AddComponent<AccountSystem>();
        account->SetLoginView(&views);
        account->SetBindView(&views);
        LoadingState::Driver = &driver;
        Setting::ChannelType = ChannelType::Lan;
    }
    // Members are destroyed in reverse order, so driver, player and bridges die while the kit
    // still holds the AccountSystem. The static pointers are therefore cleared here, before any
    // member goes. The settings, clock, uid and paths are process-wide too and would otherwise
    // leak into the next test.
    ~AccountFixture() override {
        LoadingState::Driver = nullptr;
        LoadingState::m_current_stage = LoadingStage::Begin;
        AccountSystem::SetBridges(nullptr);
        AccountSystem::SetPlayerSide(nullptr);
        AccountSystem::s_uid.clear();
        Setting::ResetDefaults();
        GameTime::Reset();
        KeyStore::Reset();
        KeyStore::SetFolder("");
        engine::Paths::SetPersistentDataPath("");
    }

    // The requests sent so far under a tag, decoded.
    template <class R>
    std::vector<R> Sent(int32_t tag) const {
        // Only entries with the wanted tag are decoded, so R must be the request type that belongs
        // to that tag.
        std::vector<R> out;
        for (const auto& s : kit.sink().sent)
            if (s.tag == tag) out.emplace_back(std::span<const uint8_t>(s.bytes));
        return out;
    }
    size_t SentCount(int32_t tag) const {
        size_t n = 0;
        // The comparison adds 1 or 0; nothing is decoded, so this works for any tag.
        for (const auto& s : kit.sink().sent) n += s.tag == tag;
        return n;
    }
    // Runs the kit's frames until done() or the time is up (for the tests over a real connection).
    bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        return testsupport::StepUntil([this] { kit.Step(); }, done, limit);
    }
    void StartLogin() {
        // outcomes stays empty until the log-in reports a code, and grows by one for each report.
        account->LoginAccount([this](int32_t c) { outcomes.push_back(c); });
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

    // Declared first, so both folders exist before every other member and outlast them, the kit
    // included.
    testsupport::TempFolder saves;
    testsupport::TempFolder keys;
    // Mutable so that the const readers Sent and SentCount can reach the sink.
    mutable testsupport::PanelKit kit;
    Funnel funnel;
    ScriptedBridges bridges;
    Views views;
    PlayerSide player;
    StageDriver driver;
    // These three point at components on the kit's root object; the fixture does not delete them.
    ResManager* res = nullptr;
    SaveManager* save = nullptr;
    AccountSystem* account = nullptr;
    std::vector<int32_t> outcomes;
};

}  // namespace accounttest
