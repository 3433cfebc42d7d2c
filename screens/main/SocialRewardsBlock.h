#pragma once
// The main screen's social rewards block (the "FB" block over the main screen, opened by its
// social button and by the tasks' jump): a one-time reward for liking the game's page, one for
// sharing the game to the feed, and a ladder of invite rewards for inviting friends who do not
// play yet. It lives on the main screen's object and is the player manager's SocialBlockView of
// the main screen while it lives. Everything past showing the block happens only on the channels
// whose button shows it (1, 5, 7).
#include <cstdint>
#include <vector>

#include "core/ui/ItemIcon.h"
#include "core/ui/PanelLinks.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/PlayerSystem.h"
#include "player/PlayerViews.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine
namespace facebook {
struct Result;
}

class SocialRewardsBlock : public engine::MonoBehaviour, public SocialBlockView {
public:
    SocialRewardsBlock() = default;
    SocialRewardsBlock(const SocialRewardsBlock&) = default;

    // The rows of the share table read here.
    static constexpr int32_t kLikeRow = 4;
    static constexpr int32_t kShareRow = 5;
    // Invite steps claimed once all are done.
    static constexpr int32_t kInviteSteps = 4;

    engine::Slot<engine::Button> Button_FaceBook{this, "TopLeft/ButtonFB"};
    engine::Slot<engine::Button> Button_CloseFB{this, "FB/ButtonClose"};
    engine::Slot<engine::GameObject> Obj_FB{this, "FB"};
    engine::Slot<engine::Text> Text_InviteProgress{this, "FB/Invite/Progress"};
    engine::Slot<engine::Slider> Slider_InviteProgress{this, "FB/Invite/Slider"};
    engine::Slot<ItemIcon> LikeIconModel{this, "FB/Like/Rewards/ItemIcon"};
    engine::Slot<ItemIcon> ShareIconModel{this, "FB/Share/Rewards/ItemIcon"};
    engine::Slot<engine::Button> Button_GetLikeReward{this, "FB/Like/ButtonGet"};
    engine::Slot<engine::GameObject> Obj_GetLike{this, "FB/Like/Got"};
    engine::Slot<engine::Button> Button_GetShareReward{this, "FB/Share/ButtonGet"};
    engine::Slot<engine::GameObject> Obj_GetShare{this, "FB/Share/Got"};
    engine::Slot<engine::Button> Button_GetInviteReward{this, "FB/Invite/ButtonGet"};
    engine::Slot<engine::GameObject> Obj_GetInvite{this, "FB/Invite/AllDone"};
    engine::Slot<engine::GameObject> Obj_GetInviteHide{this, "FB/Invite/Step"};
    engine::Slot<engine::Button> Button_Like{this, "FB/Like/ButtonLike"};
    engine::Slot<engine::Button> Button_Share{this, "FB/Share/ButtonShare"};
    engine::Slot<engine::Button> Button_Invite{this, "FB/Invite/ButtonInvite"};
    engine::Slot<engine::Image> Image_Icon{this, "FB/Invite/Step/Icon"};
    engine::Slot<engine::Text> Text_Num{this, "FB/Invite/Step/Num"};
    // The cloned reward icons, built at the first UpdateFBShow and kept.
    std::vector<ItemIcon*> Obj_LikeRewardList;
    std::vector<ItemIcon*> Obj_ShareRewardList;

    // SocialBlockView: shows the block and refreshes it.
    void UpdateFBShow() override;
    void OnClickGetLikeReward();
    void OnClickGetShareReward();
    void OnClickGetInviteReward();
    void OnClickLike();
    void OnClickShare();
    void OnClickInvite();
    void ShareSuccess(bool success);
    void InviteCallBack(const facebook::Result* result);

    // The block's layout under the main screen's root, and this component on the root.
    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    OffersView<&PlayerSystem::m_socialViews> m_offersSocial{this, UIPanel::Main};
};
