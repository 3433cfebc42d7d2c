#pragma once
// The publishers' log-in listeners as the account system reads them: the scene components that
// keep the account of the last SDK log-in (in memory only, empty at each start). The second
// publisher's callbacks come with its feature; here it holds its record and its static instance.
// The game scene adds one of each, once per process (servicesapp::AddSceneListeners). The first
// made stays the instance (a later one is not, and is not removed).
#include <string>

#include "core/ManagerComponent.h"
// The first publisher's handler and its account record (BrevikEventHandle, brevik::BrevikUserInfo).
#include "services/publisher/BrevikEventHandle.h"

// The second publisher's account record (uid, token, bind), kept by its log-in listener.
namespace Tavro {
struct TavroUserInfo {
    std::string uid;
    std::string token;
    std::string bind;
};
}  // namespace Tavro

// The channel aggregator's user record of a log-in.
struct KelpraUserInfo {
    std::string userId;
    std::string userName;
    std::string token;
};

// The second publisher's listener (channels 10 and 11).
class TavroEventHandle : public engine::MonoBehaviour {
public:
    static inline TavroEventHandle* mInstance = nullptr;
    static TavroEventHandle* Ins() { return mInstance; }
    Tavro::TavroUserInfo Tavro_UserInfo;

protected:
    void Awake() override {
        if (mInstance) return;
        mInstance = this;
    }
    void OnDestroy() override {
        if (mInstance == this) mInstance = nullptr;
    }
};
