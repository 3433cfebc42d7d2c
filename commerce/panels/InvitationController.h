#pragma once
// The invitation page of the events panel ("Pages/Invite"): the player's own invite code (shown,
// copied, shared), the window to enter a friend's code once, the welcome rewards a newcomer gets,
// and the recruit reward tiers the player earns as bound friends grow (by number, by stars, by
// heroes), one tier of each kind on show. The tiers are built at the page's first UpdateInfo and
// kept for the page's life; claims change them in place.
#include <cstdint>
#include <map>
#include <vector>

#include "core/ItemModel.h"
#include "core/ui/ItemIcon.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine

// The kind of a recruit tier.
enum class EnumRewardType : int32_t { PlayerNumber = 1, PlayerStar = 2, HeroNumber = 3 };

class InvitationController;

// One recruit tier: its reward, title and claim button.
class BindFriendRewardIcon : public engine::MonoBehaviour {
public:
    BindFriendRewardIcon() = default;
    BindFriendRewardIcon(const BindFriendRewardIcon&) = default;

    InvitationController* InvitateCtl = nullptr;
    engine::Slot<ItemIcon> Icon{this, "Icon"};
    engine::Slot<engine::Text> Text_Number{this, "Number"};
    engine::Slot<engine::Text> Text_Title{this, "Title"};
    engine::Slot<engine::Button> Button_Get{this, "ButtonGet"};
    engine::Slot<engine::Button> Button_CanNotGet{this, "ButtonCanNotGet"};
    EnumRewardType RewardType = EnumRewardType::PlayerNumber;
    int32_t RewardGrade = 0;
    int32_t Status = 0;   // 0 not claimed, 1 claimed
    bool CanGet = false;  // reachable and not claimed

    // False (logged) for a grade without a reward row or with an empty reward: such a tier is
    // never shown.
    bool UpdateInfo(int32_t rewardType, int32_t rewardGrade, int32_t status);
    void OnclickButtonGet();
    void CSGetReward();
    // The claim paid: claimed, and the next tier of its kind comes up.
    void SureGetReward();
    void OnclickButtonNotGet();

    static void Build(engine::UINode& cell);

protected:
    void Awake() override;
};

// One welcome reward: its count and picture.
class BindFriendWillGetIcon : public engine::MonoBehaviour {
public:
    BindFriendWillGetIcon() = default;
    BindFriendWillGetIcon(const BindFriendWillGetIcon&) = default;

    engine::Slot<engine::Text> Text_Number{this, "Number"};
    engine::Slot<engine::Image> Image_Reward{this, "Reward"};

    void Init(const ItemModel& item);
};

class InvitationController : public engine::MonoBehaviour {
public:
    InvitationController() = default;
    InvitationController(const InvitationController&) = default;

    engine::Slot<engine::GameObject> Obj_Invitation{this, "Invitation"};
    engine::Slot<engine::GameObject> Obj_InviteCode{this, "InviteCode"};
    engine::Slot<engine::GameObject> Obj_InviteBind{this, "InviteBind"};
    engine::Slot<engine::GameObject> Obj_TipsRed{this, "TipsRed"};
    engine::Slot<engine::Button> Button_SelfCode{this, "ButtonSelfCode"};
    engine::Slot<engine::Button> Button_New{this, "ButtonNew"};
    engine::Slot<engine::Button> Button_InputCode{this, "Invitation/ButtonInputCode"};
    engine::Slot<engine::Button> Button_InputCodeCancel{this, "Invitation/ButtonCancel"};
    engine::Slot<engine::Button> Button_Share{this, "InviteCode/ButtonShare"};
    engine::Slot<engine::Button> Button_ShareCancel{this, "InviteCode/ButtonCancel"};
    engine::Slot<engine::Button> Button_Ok{this, "InviteBind/ButtonOk"};
    engine::Slot<engine::Button> Button_Copy{this, "InviteCode/ButtonCopy"};
    engine::Slot<engine::Text> Text_Code{this, "InviteCode/Code"};
    engine::Slot<engine::Text> Text_InviteInfo{this, "InviteInfo"};
    engine::Slot<engine::Text> Text_InviteInfo_1{this, "Invitation/InviteInfo"};
    engine::Slot<engine::Text> Text_AreadyBindFriend{this, "AlreadyBindFriend"};
    engine::Slot<engine::InputField> Input_Code{this, "Invitation/InputCode"};
    engine::Slot<BindFriendRewardIcon> RewardModel{this, "Rewards/RewardIcon"};
    engine::Slot<engine::GameObject> Obj_AlreadyBind{this, "ButtonNew/AlreadyBind", engine::SlotKind::Optional};
    engine::Slot<BindFriendWillGetIcon> IconModel{this, "WillGet/WillGetIcon"};

    std::vector<BindFriendRewardIcon*> RewardList;
    // Grade -> tier, in grade order.
    std::map<int32_t, BindFriendRewardIcon*> RewardFriendNumDic;
    std::map<int32_t, BindFriendRewardIcon*> RewardFriendLvDic;
    std::map<int32_t, BindFriendRewardIcon*> RewardHeroNumDic;
    int32_t BindFriendCount = 0;
    int32_t BindFriendStarCount = 0;
    int32_t BindFriendHeroCount = 0;
    bool DoOnce = false;

    // Builds the page at its first call; later calls only refresh the red dot.
    void UpdateInfo();
    // The dot shows exactly when some tier can be claimed.
    bool ShowTipsRed();
    // Shows the lowest unclaimed grade of the kind, or the highest once all are claimed.
    void CheckShowReward(const std::map<int32_t, BindFriendRewardIcon*>& dic);
    // The map of the tier's kind; nullptr for another kind.
    std::map<int32_t, BindFriendRewardIcon*>* DicOf(EnumRewardType type);

    void OnClickButton_SelfCode();
    void OnClickButton_New();
    void OnClickButton_InputCode();
    void OnClickButton_InputCodeCancel();
    void OnClickButton_Share();
    void OnClickButton_ShareCancel();
    void OnClickButton_Ok();
    void OnClickButton_Copy();

    // The page's layout under the events panel's "Pages/Invite".
    static void Build(engine::UINode& page);

protected:
    void Start() override;
    void OnDisable() override;
};
