#include "services/channel/AggregatorSdk.h"

#include <nlohmann/json.hpp>

#include "services/sdk/SdkService.h"

namespace channel {
namespace {

std::string RoleText(const RoleRecord& r) {
    return r.roleId + ", " + r.roleLevel + ", " + r.roleName + ", " + r.serverId + ", " + r.serverName + ", " +
           r.vipLevel + ", " + r.balance + ", " + r.createTime + ", " + r.partyName + ", " + r.gender + ", " + r.power +
           ", " + r.partyId + ", " + r.professionId + ", " + r.profession + ", " + r.partyRoleId + ", " +
           r.partyRoleName + ", " + r.friendList;
}

class RecordingAggregator final : public AggregatorSdk {
public:
    void SetListener(const std::string& objectName) override {
        sdk::SdkCall("ChannelAggregatorSdk.SetListener", {objectName});
    }
    void InitAgain() override { sdk::SdkCall("ChannelAggregatorSdk.InitAgain"); }
    void Login() override { sdk::SdkCall("ChannelAggregatorSdk.Login"); }
    void Logout() override { sdk::SdkCall("ChannelAggregatorSdk.Logout"); }
    void ExitGame() override { sdk::SdkCall("ChannelAggregatorSdk.ExitGame"); }
    std::string CurrentUserId() override {
        sdk::SdkCall("ChannelAggregatorSdk.CurrentUserId");
        return {};
    }
    std::string ConfigValue(const std::string& key) override {
        sdk::SdkCall("ChannelAggregatorSdk.ConfigValue", {key});
        return {};
    }
    void QueryGoodsInfo(const std::string& productIds) override {
        sdk::SdkCall("ChannelAggregatorSdk.QueryGoodsInfo", {productIds});
    }
    void ShowToolBar() override { sdk::SdkCall("ChannelAggregatorSdk.ShowToolBar", {"MiddleLeft"}); }
    bool IsExitDialog() override {
        sdk::SdkCall("ChannelAggregatorSdk.IsExitDialog");
        return false;
    }
    void Exit() override { sdk::SdkCall("ChannelAggregatorSdk.Exit"); }
    void CreateRole(const RoleRecord& role) override {
        sdk::SdkCall("ChannelAggregatorSdk.CreateRole", {RoleText(role)});
    }
    void UpdateRole(const RoleRecord& role) override {
        sdk::SdkCall("ChannelAggregatorSdk.UpdateRole", {RoleText(role)});
    }
    void EnterYunKeFuCenter(const RoleRecord& role) override {
        sdk::SdkCall("ChannelAggregatorSdk.enterYunKeFuCenter", {RoleText(role)});
    }
};

std::string Member(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

nlohmann::json Parsed(const std::string& text) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    return parsed.is_object() ? parsed : nlohmann::json::object();
}

}  // namespace

AggregatorSdk& AggregatorSdk::Recording() {
    static RecordingAggregator recording;
    return recording;
}

std::string ToText(const UserRecord& user) {
    return nlohmann::json{
        {"userId", user.userId}, {"userName", user.userName}, {"token", user.token}, {"message", user.message}}
        .dump();
}

std::string ToText(const PayResult& pay) {
    return nlohmann::json{{"orderId", pay.orderId}, {"cpOrderId", pay.cpOrderId}, {"extraParam", pay.extraParam}}
        .dump();
}

UserRecord UserRecordOf(const std::string& text) {
    const nlohmann::json j = Parsed(text);
    return {Member(j, "userId"), Member(j, "userName"), Member(j, "token"), Member(j, "message")};
}

PayResult PayResultOf(const std::string& text) {
    const nlohmann::json j = Parsed(text);
    return {Member(j, "orderId"), Member(j, "cpOrderId"), Member(j, "extraParam")};
}

}  // namespace channel
