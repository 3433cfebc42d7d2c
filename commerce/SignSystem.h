#pragma once
// The daily sign-in. So far it holds its place in the application root's creation order (GameApp),
// its incoming messages, as the empty defaults of its generated handler set, and the counters the
// player load writes; its feature fills them in here.
#include <cstdint>
#include <string>

#include "net/BoundManager.h"
#include "net/dispatch/SignSystemHandlers.h"
#include "services/ChannelSdks.h"

class SignSystem : public BoundManager<SignSystem, netdispatch::SignSystemHandlers> {
public:
    // Written at the player load: the sign-in count and whether today's sign-in is done.
    int32_t CurrentSignId = 0;
    bool SignSymbol = false;
    // The load's writes, each one line of the stand-ins' trace (SdkTrace).
    void SetCurrentSignId(int32_t id) {
        CurrentSignId = id;
        SdkTrace::Add("SignSystem.CurrentSignId = " + std::to_string(id));
    }
    void SetSignSymbol(bool taken) {
        SignSymbol = taken;
        SdkTrace::Add(std::string("SignSystem.SignSymbol = ") + (taken ? "true" : "false"));
    }
};
