#pragma once
// The channel aggregator's SDK (channels 4 to 7) as the client reaches it: the operations it
// calls, nothing more (services/README.md, "Outside services"). The SDK answers later, by messages
// to its listener's scene object ("ChannelSdkEventHandle", kListenerObject), one per report; the
// texts of the records below are how those messages carry them.
#include <cstdint>
#include <string>
#include <string_view>

namespace channel {

// A role of the player as the aggregator takes it (every field a text).
struct RoleRecord {
    std::string roleId, roleLevel, roleName, serverId, serverName, vipLevel, balance, createTime;
    std::string partyName, gender, power, partyId, professionId, profession, partyRoleId, partyRoleName, friendList;
};

// The scene object that the SDK's reports reach.
inline constexpr std::string_view kListenerObject = "ChannelSdkEventHandle";

class AggregatorSdk {
public:
    virtual ~AggregatorSdk() = default;
    // From then on every report goes to the object of that name.
    virtual void SetListener(const std::string& objectName) = 0;
    // Answered by onInitSuccess or onInitFailed.
    virtual void InitAgain() = 0;
    // Answered by onLoginSuccess or onLoginFailed.
    virtual void Login() = 0;
    // Answered by onLogoutSuccess.
    virtual void Logout() = 0;
    // Closes the application.
    virtual void ExitGame() = 0;
    virtual std::string CurrentUserId() = 0;
    // The channel's aggregator configuration for the key ("" when it holds none).
    virtual std::string ConfigValue(const std::string& key) = 0;
    // The store products' local prices, ids joined with ","; answered by onSucceed (or onFailed).
    virtual void QueryGoodsInfo(const std::string& productIds) = 0;
    // The floating toolbar at the middle left.
    virtual void ShowToolBar() = 0;
    // Whether the channel has an exit dialog of its own, and that dialog.
    virtual bool IsExitDialog() = 0;
    virtual void Exit() = 0;
    // A new account's role, and the role again after an account level-up.
    virtual void CreateRole(const RoleRecord& role) = 0;
    virtual void UpdateRole(const RoleRecord& role) = 0;
    // The channel's customer-service centre for the role.
    virtual void EnterYunKeFuCenter(const RoleRecord& role) = 0;

    // Writes each call as one SdkTrace line ("ChannelAggregatorSdk.Call(...)") and answers as a
    // device without the SDK does: no user, no configuration, no exit dialog, no report ever.
    static AggregatorSdk& Recording();
};

// The records that the reports carry, as message texts (JSON objects of texts).
struct UserRecord {
    std::string userId, userName, token, message;
};
struct PayResult {
    std::string orderId, cpOrderId, extraParam;
};
std::string ToText(const UserRecord& user);
std::string ToText(const PayResult& pay);
// A text that is not such a record reads as an empty one.
UserRecord UserRecordOf(const std::string& text);
PayResult PayResultOf(const std::string& text);

}  // namespace channel
