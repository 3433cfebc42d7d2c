#pragma once
// The publishers' log-in listeners as the account system reads them: the scene components that
// keep the account of the last SDK log-in (in memory only, empty at each start). Their SDK
// callbacks come with their features; here they hold their records and their static instance.
#include "core/ManagerComponent.h"
#include "net/AccountBridges.h"

// The second publisher's listener (channels 10 and 11).
class TavroEventHandle : public engine::MonoBehaviour {
public:
    static inline TavroEventHandle* mInstance = nullptr;
    static TavroEventHandle* Ins() { return mInstance; }
    Tavro::TavroUserInfo Tavro_UserInfo;

protected:
    void Awake() override { mInstance = this; }
    void OnDestroy() override {
        if (mInstance == this) mInstance = nullptr;
    }
};

// The first publisher's listener (channels 8 and 9).
class BrevikEventHandle : public engine::MonoBehaviour {
public:
    static inline BrevikEventHandle* mInstance = nullptr;
    static BrevikEventHandle* Ins() { return mInstance; }
    brevik::BrevikUserInfo BV_UserInfo;

protected:
    void Awake() override { mInstance = this; }
    void OnDestroy() override {
        if (mInstance == this) mInstance = nullptr;
    }
};
