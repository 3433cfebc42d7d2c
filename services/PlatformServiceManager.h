#pragma once
// The platform's services of the channel (reviews, links, the leaderboard). So far it holds its
// place in the application root's creation order (GameApp) and records the leaderboard score; its
// feature fills it in here.
#include <cstdint>
#include <string>

#include "core/ManagerComponent.h"

class PlatformServiceManager : public ManagerComponent<PlatformServiceManager> {
public:
    // Posts the medal count to the leaderboard; so far one line of the stand-ins' trace
    // (SdkTrace), "PlatformServiceManager.SetScore(<score>)".
    void SetScore(int64_t score);

    // ---- stand-ins until the game services land ----
    // Reports progress of a game-services achievement; one line of the stand-ins' trace,
    // "PlatformServiceManager.SetAchi(<achievement id>, <value>)".
    void SetAchi(const std::string& achiId, int32_t value);
};
