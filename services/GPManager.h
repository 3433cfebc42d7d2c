#pragma once
// The phone store's game services bridge: signs the player in (for the account manager's log-in
// and bind paths), gives the signed-in user's id and id token, signs out, reports achievement
// progress and leaderboard scores and opens the services' views. It reaches the services through
// SdkService<gameservices::GameServicesSdk>; headless nobody is signed in and every sign-in fails.
#include <cstdint>
#include <functional>
#include <string>

#include "core/ManagerComponent.h"

class GPManager : public ManagerComponent<GPManager> {
public:
    static GPManager* Ins() { return Instance; }

    // Signs in; `login_finish` gets the result. One slot: a completion reaches the callback of the
    // latest Login, not necessarily of the call that started it. While signed in it answers true
    // before it returns.
    void Login(std::function<void(bool)> login_finish);
    bool IsLogin() const;
    void Logout();
    std::string UserId() const;
    std::string UserToken() const;
    void ShowAchi();
    void ShowRank();
    // Progress and scores are reported once; the platform's answer is only logged.
    void SetAchi(const std::string& achi_id, int32_t value);
    void SetScore(const std::string& rank_id, int32_t score);

    // After the player load: signs in again when the saved settings say the player used the
    // services; a failure there clears that flag, so the next start does not try again.
    void OnPlayerLoad();

protected:
    void Awake() override;

private:
    // Runs once, when the component is created.
    void Init();

    std::function<void(bool)> on_login_finish;
};
