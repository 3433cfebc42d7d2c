#pragma once
// The daily sign-in. So far it holds its place in the application root's creation order
// (GameApp), its messages of the network manager's tag table, as empty operations, and the
// counters the player load writes; its feature fills them in here.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "net/BoundManager.h"
#include "services/ChannelSdks.h"

class SignSystem : public BoundManager<SignSystem> {
public:
    static constexpr std::string_view kName = "SignSystem";
    static std::span<const NetManager::OperationOf<SignSystem>> Operations() {
        static const NetManager::OperationOf<SignSystem> kOperations[] = {
            {"SC_GetReward", &SignSystem::SC_GetReward},
            {"SC_NextSignTime", &SignSystem::SC_NextSignTime},
        };
        return kOperations;
    }

    // Its messages of the tag table; empty until its feature fills them.
    void SC_GetReward(const netconn::Incoming&) {}  // 128
    void SC_NextSignTime(const netconn::Incoming&) {}  // 129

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
