#pragma once
// The other phone store's game centre, with the sign-in contract the account manager needs of it
// (Login, UserId, UserToken, IsLogin). On this platform it is inert: Login only keeps the
// callback, which nothing ever calls, so the account manager's game-centre paths wait at their
// sign-in step; the id and token are empty.
#include <functional>
#include <string>

#include "core/ManagerComponent.h"

class GCManager : public ManagerComponent<GCManager> {
public:
    static GCManager* Ins() { return Instance; }

    void Login(std::function<void(bool)> login_finish) { on_login_finish = std::move(login_finish); }
    bool IsLogin() const { return false; }
    std::string UserId() const { return {}; }
    std::string UserToken() const { return {}; }
    // Keeps the re-sign-in handler when the saved settings say the player used the game centre;
    // as nothing answers, nothing follows.
    void OnPlayerLoad();

    // The callback the latest Login left (tests play the platform answering with it).
    std::function<void(bool)> on_login_finish;
};
