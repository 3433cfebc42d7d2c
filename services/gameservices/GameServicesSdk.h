#pragma once
// The phone store's game services as the engine's social-platform interface offers them: the
// operations the sign-in, achievement and leaderboard bridge (GPManager) calls, with the
// platform's call names, and nothing more. The client reaches it through
// SdkService<gameservices::GameServicesSdk>::Get(); the recording default writes each call as one
// SdkTrace line and answers as a device without the services does: nobody authenticated, every
// authentication and report failed (answered on the main thread at the next frame), no id token.
#include <cstdint>
#include <functional>
#include <string>

namespace gameservices {

// What the client asks of the services when it starts them: the plugin's defaults plus, when
// set, an id token for the game server.
struct ClientConfiguration {
    bool requestIdToken = false;
};

class GameServicesSdk {
public:
    virtual ~GameServicesSdk() = default;

    virtual void InitializeInstance(const ClientConfiguration& config) = 0;
    virtual void DebugLogEnabled(bool on) = 0;
    // Makes these services the engine's active social platform.
    virtual void Activate() = 0;

    // The engine's local user.
    virtual bool LocalUserAuthenticated() = 0;
    virtual std::string LocalUserId() = 0;
    virtual void Authenticate(std::function<void(bool)> done) = 0;

    // The services' own platform object.
    virtual std::string GetUserId() = 0;
    virtual std::string GetIdToken() = 0;
    virtual void SignOut() = 0;

    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done) = 0;
    virtual void ReportScore(int64_t score, const std::string& board, std::function<void(bool)> done) = 0;

    static GameServicesSdk& Recording();
};

}  // namespace gameservices
