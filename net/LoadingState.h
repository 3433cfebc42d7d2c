#pragma once
// The start-up machine's state as managers see it, apart from the loading panel's controller
// (managers never include a panel's header): the current stage, the driver that moves it on,
// the address of a server jump kept through the one restart that the jump orders, and the hooks
// through which the entry into the game reaches the managers above net/.
#include <cstdint>
#include <functional>
#include <string>

#include "core/LoadingStage.h"
#include "engine/Routine.h"

// What the entry into the game asks of the managers above net/ (campaign, main screen, player,
// guides, channel SDKs). The client program installs them over the managers' instances; an empty
// hook answers as the stand-in would: no map to load or hide, icons loaded, no guide held,
// nothing to load, no SDK call.
struct LoadingHooks {
    // The campaign map's build, run by the entry routine as a nested routine.
    std::function<engine::Routine()> loadMap;
    // Hides the campaign map (entry of a player who has not played the first battle's guide).
    std::function<void()> hideMap;
    // The main screen's chapter markers exist.
    std::function<bool()> loadedIcon;
    // The player's server guide progress holds this guide.
    std::function<bool(int64_t guide)> guideHeld;
    // The guide engine's load, once per entry.
    std::function<void()> loadGuide;
    // Channels 10 and 11: the partner SDK's report of the entry into the game.
    std::function<void()> tavroEnterGame;
    // Channels 8 and 9: the first publisher's log-in with an account and password, and its
    // direct log-in.
    std::function<void(const std::string& account, const std::string& password)> brevikLogin;
    std::function<void()> brevikLoginDirect;
};

// The loading panel's controller implements it and installs itself while it lives.
class LoadingStageDriver {
public:
    virtual ~LoadingStageDriver() = default;
    // Leaves the current stage for `next` and starts its work.
    virtual void NextStage(LoadingStage next) = 0;
};

struct LoadingState {
    static inline LoadingStage m_current_stage = LoadingStage::Begin;
    static inline LoadingStageDriver* Driver = nullptr;
    // The version-check address a server jump moves to; the restart that follows the jump clears
    // the check address, so the jump's target is kept here and taken once at the next check.
    static inline std::string KeptJumpUrl;

    static inline LoadingHooks Hooks;

    static void Next(LoadingStage next) {
        if (Driver) Driver->NextStage(next);
    }
};
