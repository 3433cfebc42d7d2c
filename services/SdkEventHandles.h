#pragma once
// The publishers' log-in listeners as the account system reads them: the scene components that
// keep the account of the last SDK log-in (in memory only, empty at each start).
// The game scene adds one of each, once per process (servicesapp::AddSceneListeners). The first
// made stays the instance (a later one is not, and is not removed).
#include <string>

#include "core/ManagerComponent.h"
// The first publisher's handler and its account record (BrevikEventHandle, brevik::BrevikUserInfo).
#include "services/publisher/BrevikEventHandle.h"
// The second publisher's handler and its account record (TavroEventHandle, Tavro::TavroUserInfo).
#include "services/publisher/TavroEventHandle.h"

// The channel aggregator's user record of a log-in.
struct KelpraUserInfo {
    std::string userId;
    std::string userName;
    std::string token;
};
