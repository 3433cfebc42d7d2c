#pragma once
// The game's face of the platform game services: achievement progress, the leaderboard score and
// the services' views, all forwarded to GPManager with the game's leaderboard id.
#include <cstdint>
#include <string>

#include "core/ManagerComponent.h"

class PlatformServiceManager : public ManagerComponent<PlatformServiceManager> {
public:
    static PlatformServiceManager* Ins() { return Instance; }

    // The leaderboard every score goes to (a setting of the build, SdkSettings::GoogleRankId).
    std::string google_rank_id;

    // The player-load step's sign-in, before the bridges': nothing to sign in to on this platform
    // (the bridges sign in themselves); the call is written to the SDK trace only.
    void Login();
    void ShowAchi();
    void ShowRank();
    void SetAchi(const std::string& achi_id, int32_t value);
    // Posts the medal total to the leaderboard.
    void SetScore(int32_t score);

protected:
    void Awake() override;
};
