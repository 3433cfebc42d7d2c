// The game services bridges: GPManager over the platform's services, the inert GCManager and the
// game's face PlatformServiceManager.
#include <string>
#include <utility>

#include "core/SaveManager.h"
#include "engine/Debug.h"
#include "services/ChannelSdks.h"
#include "services/GCManager.h"
#include "services/GPManager.h"
#include "services/PlatformServiceManager.h"
#include "services/gameservices/GameServicesSdk.h"
#include "services/sdk/SdkService.h"

namespace {

gameservices::GameServicesSdk& Services() { return SdkService<gameservices::GameServicesSdk>::Get(); }

// Null while no SaveManager exists, so callers test it before they touch a flag. The pointer leads
// into the live m_setting, and a change there is followed by SaveSetting.
SettingSave* Saved() { return SaveManager::Instance ? &SaveManager::Instance->m_setting : nullptr; }

void SaveSetting() {
    if (SaveManager::Instance) SaveManager::Instance->Save();
}

void LogResult(bool ok) { engine::Debug::Log(ok ? "True" : "False"); }

}  // namespace

void GPManager::Awake() {
    ManagerComponent::Awake();
    Init();
}

// The configuration is handed over before Activate. It asks for the id token because UserToken
// reads one from the services later.
void GPManager::Init() {
    gameservices::ClientConfiguration config;
    config.requestIdToken = true;
    Services().InitializeInstance(config);
    Services().DebugLogEnabled(true);
    Services().Activate();
}

void GPManager::Login(std::function<void(bool)> login_finish) {
    // Stored before either branch, so both the immediate answer and the later completion find it
    // here. An earlier callback that is still waiting is replaced.
    on_login_finish = std::move(login_finish);
    if (Services().LocalUserAuthenticated()) {
        // An existing session is answered at once, and the saved LoginGP flag is left as it is.
        if (on_login_finish) on_login_finish(true);
        engine::Debug::Log(Services().GetUserId());
        return;
    }
    // The completion reads the slot when it arrives: a later Login's callback gets this result. A
    // completion that arrives after the bridge is gone has nobody to tell.
    Services().Authenticate([](bool ok) {
        GPManager* self = GPManager::Instance;
        if (!self) return;
        // Calls a copy of the slot: a callback that calls Login again assigns on_login_finish,
        // which would otherwise replace the function while it is running.
        if (auto done = self->on_login_finish) done(ok);
        if (ok) {
            engine::Debug::Log("UID:" + Services().LocalUserId());
            if (SettingSave* s = Saved()) {
                // OnPlayerLoad tests this flag. A failed sign-in does not clear it here; that is
                // left to the callback OnPlayerLoad passes.
                s->LoginGP = 1;
                SaveSetting();
            }
        } else {
            engine::Debug::Log("Authenticate:False");
        }
    });
}

bool GPManager::IsLogin() const { return Services().LocalUserAuthenticated(); }

void GPManager::Logout() {
    engine::Debug::Log("Call Logout");
    Services().SignOut();
}

std::string GPManager::UserId() const { return Services().LocalUserId(); }
std::string GPManager::UserToken() const { return Services().GetIdToken(); }
void GPManager::ShowAchi() { Services().ShowAchievementsUI(); }
void GPManager::ShowRank() { Services().ShowLeaderboardUI(); }

void GPManager::SetAchi(const std::string& achi_id, int32_t value) {
    // The value is widened without scaling, so 50 is reported as 50.0.
    Services().ReportProgress(achi_id, static_cast<double>(value), LogResult);
}

void GPManager::SetScore(const std::string& rank_id, int32_t score) {
    Services().ReportScore(int64_t{score}, rank_id, LogResult);
}

void GPManager::OnPlayerLoad() {
    const SettingSave* saved = Saved();
    // Without a save, or with a flag other than 1, no sign-in is started.
    if (!saved || saved->LoginGP != 1) return;
    // This callback takes the one slot of Login. Success needs no work here, since the flag is
    // already 1.
    Login([](bool ok) {
        if (ok) return;
        engine::Debug::Log("登录失败");
        if (SettingSave* s = Saved()) {
            s->LoginGP = 0;
            SaveSetting();
        }
    });
}

void GCManager::OnPlayerLoad() {
    const SettingSave* saved = Saved();
    if (!saved || saved->LoginGC != 1) return;
    // Only fills the slot and starts no sign-in. The flag is cleared when the slot is later called
    // with false.
    on_login_finish = [](bool ok) {
        if (ok) return;
        engine::Debug::Log("登录失败");
        if (SettingSave* s = Saved()) {
            s->LoginGC = 0;
            SaveSetting();
        }
    };
}

void PlatformServiceManager::Awake() {
    ManagerComponent::Awake();
    // Copied once on creation; SetScore posts to this copy, not to the setting.
    google_rank_id = SdkSettings::GoogleRankId;
}

void PlatformServiceManager::Login() { sdk::SdkCall("PlatformServiceManager.Login"); }

void PlatformServiceManager::ShowAchi() {
    // Without a GPManager the request is dropped silently, as in the three forwarders below.
    if (GPManager::Instance) GPManager::Instance->ShowAchi();
}
void PlatformServiceManager::ShowRank() {
    if (GPManager::Instance) GPManager::Instance->ShowRank();
}
void PlatformServiceManager::SetAchi(const std::string& achi_id, int32_t value) {
    if (GPManager::Instance) GPManager::Instance->SetAchi(achi_id, value);
}
void PlatformServiceManager::SetScore(int32_t score) {
    if (GPManager::Instance) GPManager::Instance->SetScore(google_rank_id, score);
}
