#pragma once
// The channel aggregator's SDK as a test scripts it: its calls kept in order, the sub-channel's
// user and configuration set by the test, and its reports delivered as the SDK does, by messages
// to the listener's object at the next frame (a log-in and a goods-info query answered as the test
// scripts them).
#include <optional>
#include <string>
#include <vector>

#include "engine/Messages.h"
#include "services/channel/AggregatorSdk.h"
#include "services/sdk/SdkService.h"

namespace channeltest {

class AggregatorDouble final : public channel::AggregatorSdk {
public:
    void SetListener(const std::string& objectName) override { calls.push_back("SetListener:" + objectName); }
    void InitAgain() override { calls.push_back("InitAgain"); }
    void Login() override {
        calls.push_back("Login");
        if (loginAnswer) Report("onLoginSuccess", channel::ToText(*loginAnswer));
    }
    void Logout() override { calls.push_back("Logout"); }
    void ExitGame() override { calls.push_back("ExitGame"); }
    std::string CurrentUserId() override { return userId; }
    std::string ConfigValue(const std::string& key) override { return key == "tdAndroid" ? config : ""; }
    void QueryGoodsInfo(const std::string& productIds) override {
        calls.push_back("QueryGoodsInfo:" + productIds);
        if (goodsReply) Report("onSucceed", *goodsReply);
    }
    void ShowToolBar() override { calls.push_back("ShowToolBar"); }
    bool IsExitDialog() override { return exitDialog; }
    void Exit() override { calls.push_back("Exit"); }
    void CreateRole(const channel::RoleRecord& role) override { calls.push_back("CreateRole:" + role.roleId); }
    void UpdateRole(const channel::RoleRecord& role) override { calls.push_back("UpdateRole:" + role.roleId); }
    void EnterYunKeFuCenter(const channel::RoleRecord& role) override {
        calls.push_back("EnterYunKeFuCenter:" + role.roleId);
    }

    // A report of the SDK, reaching the listener at the next frame.
    static void Report(const std::string& callback, const std::string& text) {
        engine::Messages::Post(std::string(channel::kListenerObject), callback, text);
    }

    std::vector<std::string> calls;
    // When set, every log-in succeeds with this user and every goods-info query gets this reply.
    std::optional<channel::UserRecord> loginAnswer;
    std::optional<std::string> goodsReply;
    std::string userId;
    std::string config;
    // Whether the channel has an exit dialog of its own.
    bool exitDialog = false;
    SdkService<channel::AggregatorSdk>::Install use{*this};
};

}  // namespace channeltest
