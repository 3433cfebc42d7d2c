/*
 * Runs the invitation page: its layout, its three windows, its recruit tiers and its welcome
 * rewards. UpdateInfo counts the bound friends, clones one tier per reward info and files each
 * usable tier in the map of its kind, from which CheckShowReward puts one on show. The friend
 * counts must be ready before the tiers, because a tier reads them through InvitateCtl to decide
 * whether it can be claimed. A claim goes from the tier's button to PlayerSystem, and its callback
 * marks the tier claimed, brings up the next one and refreshes the red dot.
 */
#include "commerce/panels/InvitationController.h"

#include <string>
#include <utility>

#include "base/Log.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/XCopyStr.h"
#include "core/XUtility.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "player/Accessors.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "player/PlayerSystemParts.h"
#include "protocol/battle/rep.h"
#include "protocol/meta/social.h"
#include "screens/main/MainController.h"
#include "services/ShareManager.h"

namespace {

using accessors::Tables;
// Null while the tables are not there; callers then fall back to 0 for the limits and thresholds
// they read from the row.
const table::CommonDefine* CommonRow() { return Tables() ? Tables()->GetCommon() : nullptr; }
using accessors::LoadedPlayer;
// Without a PveSystem the player counts as having 0 stars, so the star checks below still have a
// number to compare.
int32_t Star() { return PveSystem::Instance ? PveSystem::Instance->Star() : 0; }

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
template <class T>
void Show(const engine::Slot<T>& slot, bool shown) {
    if (slot) Show(slot->gameObject(), shown);
}
// A GameObject slot already holds the object to switch, so this specialisation passes it on
// directly, where the general form goes through the component's gameObject().
template <>
void Show(const engine::Slot<engine::GameObject>& slot, bool shown) {
    Show(slot.get(), shown);
}
// The life token ties the listener to its component, since the actions passed in capture a bare
// this. An unfilled slot is skipped.
void Listen(const engine::Slot<engine::Button>& button, std::function<void()> action, const engine::LifeToken& life) {
    if (button) button->onClick.AddListener(std::move(action), life);
}

}  // namespace

// ---- one recruit tier ------------------------------------------------------------------------

void BindFriendRewardIcon::Build(engine::UINode& cell) {
    cell.Size(260, 300);
    engine::UINode icon = cell.Image("Icon").Size(100, 100).Pos(0, 40);
    icon.Text("Count").Size(100, 24).Pos(0, -40).Raycast(false);
    icon.Add<ItemIcon>();
    cell.Text("Number").Size(240, 30).Pos(0, -30).Raycast(false);
    cell.Text("Title").Size(240, 50).Pos(0, 110).Raycast(false);
    // Both buttons take the same place because UpdateInfo and SureGetReward show exactly one of
    // them: this one while the tier is unclaimed, the gray one afterwards.
    cell.Button("ButtonGet", "btn_yellow", "Activity_Recruit_Get").Size(180, 60).Pos(0, -100);
    cell.Button("ButtonCanNotGet", "btn_gray", "Activity_Recruit_Got").Size(180, 60).Pos(0, -100);
    cell.Add<BindFriendRewardIcon>();
}

void BindFriendRewardIcon::Awake() {
    Listen(
        Button_Get, [this] { OnclickButtonGet(); }, Life());
    Listen(
        Button_CanNotGet, [this] { OnclickButtonNotGet(); }, Life());
}

// InvitateCtl must be set before this call, since the progress is read from the page's counts;
// without it the progress is 0. The row is looked up by grade, and the kind then selects which of
// the row's reward lists and which friend count apply.
bool BindFriendRewardIcon::UpdateInfo(int32_t rewardType, int32_t rewardGrade, int32_t status) {
    RewardType = static_cast<EnumRewardType>(rewardType);
    RewardGrade = rewardGrade;
    Status = status;
    // Cleared before the early returns, so a tier that fails to load can neither be claimed nor
    // light the red dot.
    CanGet = false;
    const table::BindFriendRewardDefine* row = Tables() ? Tables()->GetBindFriendRewardById(rewardGrade) : nullptr;
    if (!row) {
        base::LogError("BindFriendReward has no grade " + std::to_string(rewardGrade) + ": the tier is not shown");
        return false;
    }
    const table::CommonDefine* common = CommonRow();
    const std::vector<int32_t>* reward = nullptr;
    int32_t count = 0;
    std::string title;
    switch (RewardType) {
        case EnumRewardType::PlayerNumber:
            count = InvitateCtl ? InvitateCtl->BindFriendCount : 0;
            title = Corvane::UILocalize::Get("Activity_Recruit_Tip_Award1", row->AllNum);
            reward = &row->FriendNumReward;
            break;
        case EnumRewardType::PlayerStar:
            count = InvitateCtl ? InvitateCtl->BindFriendStarCount : 0;
            title = Corvane::UILocalize::Get("Activity_Recruit_Tip_Award2", row->AllNum,
                                             common ? common->BindFriendStarNum : 0);
            reward = &row->StarReward;
            break;
        case EnumRewardType::HeroNumber:
            count = InvitateCtl ? InvitateCtl->BindFriendHeroCount : 0;
            title = Corvane::UILocalize::Get("Activity_Recruit_Tip_Award3", row->AllNum,
                                             common ? common->BindFriendOwnHeroNumber : 0);
            reward = &row->HeroNumReward;
            break;
        // The kind is cast from a plain number and may match no enumerator. The reward then stays
        // null and the check below rejects the tier.
        default: break;
    }
    // The reward is read as an item id followed by a count, so fewer than two values cannot be
    // shown.
    if (!reward || reward->size() < 2) {
        base::LogError("BindFriendReward grade " + std::to_string(rewardGrade) + " has no reward of kind " +
                       std::to_string(rewardType) + ": the tier is not shown");
        return false;
    }
    Show(Button_CanNotGet, status != 0);
    Show(Button_Get, status == 0);
    // Only an unclaimed tier is measured against its goal. With AllNum 5 and a count of 3 the
    // button is gray and cannot be pressed; at a count of 5 it becomes active and CanGet turns
    // true. A claimed tier keeps CanGet false whatever the count.
    if (status == 0 && Button_Get) {
        const bool reached = count >= row->AllNum;
        Button_Get->SetInteractable(reached);
        XUtility::SetGray(Button_Get->gameObject()->GetComponent<engine::Image>(), !reached);
        CanGet = reached;
    }
    if (Text_Title) Text_Title->SetText(title);
    if (Icon) Icon->UpdateIcon((*reward)[0], (*reward)[1]);
    return true;
}

void BindFriendRewardIcon::OnclickButtonGet() {
    // CanGet is checked again here, so a call that does not come through an active button sends
    // nothing either.
    if (!CanGet) return;
    CSGetReward();
}

void BindFriendRewardIcon::CSGetReward() {
    PlayerSystem* players = PlayerSystem::Instance;
    if (!players) return;
    players->CS_GetBindReward(RewardGrade, static_cast<int32_t>(RewardType));
    // The callback holds a Ref and not a bare this, because the answer comes later and the tier
    // may be gone by then. In that case it does nothing.
    players->RewardGetCallBack = [self = engine::Ref<BindFriendRewardIcon>(this)] {
        if (BindFriendRewardIcon* live = self.Get()) live->SureGetReward();
    };
}

// Works on the state already held, without reading the player's reward infos again. Status has to
// be 1 before CheckShowReward runs, or the tier just claimed would still be the lowest unclaimed
// one and stay on show. The dot comes last because it depends on the cleared CanGet.
void BindFriendRewardIcon::SureGetReward() {
    Show(Button_CanNotGet, true);
    Show(Button_Get, false);
    CanGet = false;
    Status = 1;
    if (!InvitateCtl) return;
    if (auto* dic = InvitateCtl->DicOf(RewardType)) {
        if (auto it = dic->find(RewardGrade); it != dic->end() && it->second) it->second->Status = 1;
        InvitateCtl->CheckShowReward(*dic);
    }
    InvitateCtl->ShowTipsRed();
}

void BindFriendRewardIcon::OnclickButtonNotGet() { engine::Debug::Log("不能领取奖励"); }

// ---- one welcome reward ----------------------------------------------------------------------

void BindFriendWillGetIcon::Init(const ItemModel& item) {
    if (Text_Number) Text_Number->SetText(std::to_string(item.m_count));
    const table::ItemDefine* row = Tables() ? Tables()->GetItemByid(item.m_id) : nullptr;
    if (Image_Reward && row) Image_Reward->SetSpriteName(row->Icon);
}

// ---- the page --------------------------------------------------------------------------------

void InvitationController::Build(engine::UINode& page) {
    page.Size(1000, 640);
    page.Text("AlreadyBindFriend").Size(600, 40).Pos(0, 280).Raycast(false);
    page.Text("InviteInfo").Size(600, 40).Pos(0, 240).Raycast(false);
    engine::UINode rewards = page.Child("Rewards").Size(900, 320).Pos(0, 40);
    auto* row = rewards.Add<engine::HorizontalLayoutGroup>();
    row->spacing = 20;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    // This cell is the model for the tiers: UpdateInfo hides it and clones it for each reward
    // info. The gift cell under WillGet serves the welcome rewards in the same way.
    engine::UINode tier = rewards.Child("RewardIcon");
    BindFriendRewardIcon::Build(tier);
    engine::UINode willGet = page.Child("WillGet").Size(500, 100).Pos(-200, -200);
    auto* line = willGet.Add<engine::HorizontalLayoutGroup>();
    line->spacing = 10;
    line->childForceExpandWidth = false;
    line->childForceExpandHeight = false;
    engine::UINode gift = willGet.Child("WillGetIcon").Size(90, 90);
    gift.Image("Reward").Size(80, 80).Raycast(false);
    gift.Text("Number").Size(80, 24).Pos(0, -40).Raycast(false);
    gift.Add<BindFriendWillGetIcon>();
    page.Button("ButtonSelfCode", "btn_blue", "Activity_Recruit_Button_SelfCode").Size(220, 70).Pos(200, -200);
    engine::UINode bind =
        page.Button("ButtonNew", "btn_yellow", "Activity_Recruit_Button_New").Size(220, 70).Pos(440, -200);
    bind.Image("AlreadyBind").Size(40, 40).Pos(90, 20).Raycast(false).Active(false);
    page.Image("TipsRed", "tips_red").Size(30, 30).Pos(460, 280).Raycast(false);
    // The three windows, over the page.
    engine::UINode input = page.Image("Invitation").Size(700, 400).Active(false);
    input.Text("InviteInfo").Size(600, 60).Pos(0, 120).Raycast(false);
    input.Input("InputCode").Size(500, 80).Pos(0, 20);
    input.Button("ButtonInputCode", "btn_yellow", "UI_OK").Size(200, 70).Pos(-120, -120);
    input.Button("ButtonCancel", "btn_blue", "UI_Cancel").Size(200, 70).Pos(120, -120);
    engine::UINode own = page.Image("InviteCode").Size(700, 400).Active(false);
    own.Text("Code").Size(400, 60).Pos(0, 80).Raycast(false);
    own.Button("ButtonCopy", "btn_blue", "Activity_Recruit_Button_Copy").Size(180, 70).Pos(-200, -120);
    own.Button("ButtonShare", "btn_yellow", "Activity_Recruit_Button_Share_Go").Size(180, 70).Pos(0, -120);
    own.Button("ButtonCancel", "btn_blue", "UI_Cancel").Size(180, 70).Pos(200, -120);
    engine::UINode bound = page.Image("InviteBind").Size(600, 300).Active(false);
    bound.Text("Info", "Activity_Recruit_AlreadyBind").Size(500, 80).Pos(0, 40).Raycast(false);
    bound.Button("ButtonOk", "btn_yellow", "UI_OK").Size(200, 70).Pos(0, -90);
    page.Add<InvitationController>();
}

void InvitationController::Start() {
    Show(Obj_TipsRed, false);
    const engine::LifeToken life = Life();
    Listen(
        Button_SelfCode, [this] { OnClickButton_SelfCode(); }, life);
    Listen(
        Button_New, [this] { OnClickButton_New(); }, life);
    Listen(
        Button_InputCode, [this] { OnClickButton_InputCode(); }, life);
    Listen(
        Button_InputCodeCancel, [this] { OnClickButton_InputCodeCancel(); }, life);
    Listen(
        Button_Share, [this] { OnClickButton_Share(); }, life);
    Listen(
        Button_ShareCancel, [this] { OnClickButton_ShareCancel(); }, life);
    Listen(
        Button_Ok, [this] { OnClickButton_Ok(); }, life);
    Listen(
        Button_Copy, [this] { OnClickButton_Copy(); }, life);
    // The dot may have been set by an UpdateInfo before the page first showed.
    ShowTipsRed();
}

// Claims made on this page can change what is left to claim, so the main panel, if there is one,
// is asked to check its tips when the page is hidden.
void InvitationController::OnDisable() {
    if (MainController* main = UIManager::Panel<MainController>()) main->CheckTipsStatus();
}

// Gives a pointer to the member map itself, so UpdateInfo can add tiers through it and
// SureGetReward can change them. Star tiers are kept in RewardFriendLvDic.
std::map<int32_t, BindFriendRewardIcon*>* InvitationController::DicOf(EnumRewardType type) {
    switch (type) {
        case EnumRewardType::PlayerNumber: return &RewardFriendNumDic;
        case EnumRewardType::PlayerStar: return &RewardFriendLvDic;
        case EnumRewardType::HeroNumber: return &RewardHeroNumDic;
    }
    return nullptr;
}

void InvitationController::UpdateInfo() {
    const PlayerModel* player = LoadedPlayer();
    const table::CommonDefine* common = CommonRow();
    // An empty RewardList means the tiers are not built yet. Without a loaded player, or with no
    // tier cloned, it stays empty and the next call tries again; once it has entries the counts,
    // texts and tiers are left alone, which keeps claims made in place and avoids a second set of
    // clones.
    if (RewardList.empty() && player) {
        BindFriendCount = static_cast<int32_t>(player->m_InviteInfos.size());
        BindFriendStarCount = 0;
        BindFriendHeroCount = 0;
        const int64_t starNum = common ? common->BindFriendStarNum : 0;
        const int64_t heroNum = common ? common->BindFriendOwnHeroNumber : 0;
        for (const auto& [id, info] : player->m_InviteInfos) {
            if (!info) continue;
            // The threshold itself counts. With a threshold of 20, friends at 19, 20 and 35 stars
            // give a count of 2. The hero count below works the same way.
            if (info->star_count() >= starNum) ++BindFriendStarCount;
            if (info->heroNumber() >= heroNum) ++BindFriendHeroCount;
        }
        if (Text_AreadyBindFriend)
            Text_AreadyBindFriend->SetText(Corvane::UILocalize::Get("Activity_Recruit_Tip_Award", BindFriendCount));
        const std::string rule =
            Corvane::UILocalize::Get("Activity_Recruit_Info_Share_3", common ? common->BindFirendLimitStar : 0);
        if (Text_InviteInfo) Text_InviteInfo->SetText(rule);
        if (Text_InviteInfo_1) Text_InviteInfo_1->SetText(rule);
        if (RewardModel) {
            RewardModel->gameObject()->SetActive(false);
            for (const auto& info : player->m_InviteRewardInfos) {
                if (!info) continue;
                BindFriendRewardIcon* icon = UIManager::CloneChildren(RewardModel.get());
                if (!icon) continue;
                // Must come before the tier's UpdateInfo, which reads the friend counts through
                // this pointer.
                icon->InvitateCtl = this;
                const bool shown = icon->UpdateInfo(static_cast<int32_t>(info->rewardType()),
                                                    static_cast<int32_t>(info->rewardGrade()),
                                                    static_cast<int32_t>(info->rewardStatus()));
                // Each clone starts hidden, and CheckShowReward later turns on one per kind. A
                // tier that could not be loaded still goes into RewardList but into no map, so
                // nothing in this file turns it on again.
                icon->gameObject()->SetActive(false);
                RewardList.push_back(icon);
                if (!shown) continue;
                if (auto* dic = DicOf(icon->RewardType)) (*dic)[icon->RewardGrade] = icon;
            }
        }
        CheckShowReward(RewardFriendNumDic);
        CheckShowReward(RewardFriendLvDic);
        CheckShowReward(RewardHeroNumDic);
    }
    ShowTipsRed();
    // The welcome rewards have their own flag because they need the common row and the icon model
    // but no player, so they can be built on a different call from the tiers. The flag is set only
    // once both were there.
    if (!DoOnce && IconModel && common) {
        IconModel->gameObject()->SetActive(false);
        // The list is flat, item id then count. For {101, 5, 102, 1} the loop makes two icons; a
        // last id without a count is left out, and an empty list makes none.
        for (size_t i = 0; i + 1 < common->BindFriendReward.size(); i += 2) {
            BindFriendWillGetIcon* icon = UIManager::CloneChildren(IconModel.get());
            if (!icon) continue;
            icon->gameObject()->SetActive(true);
            icon->Init(ItemModel(common->BindFriendReward[i], common->BindFriendReward[i + 1]));
        }
        DoOnce = true;
    }
}

bool InvitationController::ShowTipsRed() {
    bool any = false;
    // Looks at the whole list, so a claimable tier hidden behind another of its kind also lights
    // the dot.
    for (const BindFriendRewardIcon* icon : RewardList) any = any || (icon && icon->CanGet);
    Show(Obj_TipsRed, any);
    return any;
}

void InvitationController::CheckShowReward(const std::map<int32_t, BindFriendRewardIcon*>& dic) {
    // Grades in grade order: a numbering with gaps skips the missing ones, the highest grade
    // standing for the last.
    BindFriendRewardIcon* next = nullptr;
    BindFriendRewardIcon* last = nullptr;
    for (const auto& [grade, icon] : dic) {
        if (!icon) continue;
        icon->gameObject()->SetActive(false);
        // With grade 1 claimed and grades 2 and 3 unclaimed, grade 2 is shown; once 2 is claimed,
        // grade 3 comes up and stays after its own claim. An empty map shows nothing.
        if (!next && icon->Status == 0) next = icon;
        last = icon;
    }
    if (BindFriendRewardIcon* shown = next ? next : last) shown->gameObject()->SetActive(true);
}

void InvitationController::OnClickButton_SelfCode() {
    const table::CommonDefine* common = CommonRow();
    const int32_t appear = common ? common->BindFriendViewAppearStar : 0;
    // Reaching the required stars is enough: with a requirement of 10, a player at 10 sees the
    // code and one at 9 gets the tip. The window opens with an empty code if no player is loaded.
    if (Star() >= appear) {
        if (Text_Code) Text_Code->SetText(LoadedPlayer() ? LoadedPlayer()->m_InviteCode : std::string());
        Show(Obj_InviteCode, true);
    } else {
        playersystem::TipsRedText(Corvane::UILocalize::Get("Activity_Recruit_LevelOpen_Tip", appear));
    }
}

// A player who is already bound gets the notice window and never reaches the star check. For the
// others the limit is an upper one: with a limit of 30, a player at 30 stars may enter a code and
// one at 31 gets the tip.
void InvitationController::OnClickButton_New() {
    const PlayerModel* player = LoadedPlayer();
    const bool bound = player && player->m_BindStatus;
    Show(Obj_AlreadyBind, bound);
    if (bound) {
        Show(Obj_InviteBind, true);
        return;
    }
    const table::CommonDefine* common = CommonRow();
    const int32_t limit = common ? common->BindFirendLimitStar : 0;
    if (Star() <= limit)
        Show(Obj_Invitation, true);
    else
        playersystem::TipsRedText(Corvane::UILocalize::Get("Activity_Recruit_Level_Tip", limit));
}

void InvitationController::OnClickButton_InputCode() {
    const table::CommonDefine* common = CommonRow();
    // The same limit as for opening the window, checked again at the moment of sending. Above it
    // nothing is sent and the window stays open.
    if (Star() > (common ? common->BindFirendLimitStar : 0)) return;
    if (PlayerSystem::Instance) PlayerSystem::Instance->CS_BindFriend(Input_Code ? Input_Code->text() : std::string());
    // The window closes at once, without waiting for the outcome of the binding.
    Show(Obj_Invitation, false);
}

void InvitationController::OnClickButton_InputCodeCancel() { Show(Obj_Invitation, false); }

void InvitationController::OnClickButton_Share() {
    const std::string code = LoadedPlayer() ? LoadedPlayer()->m_InviteCode : std::string();
    if (ShareManager* share = ShareManager::Ins()) share->ShareText(code);
    engine::Debug::Log("分享+" + code);
}

void InvitationController::OnClickButton_ShareCancel() { Show(Obj_InviteCode, false); }

void InvitationController::OnClickButton_Ok() { Show(Obj_InviteBind, false); }

void InvitationController::OnClickButton_Copy() {
    const std::string code = LoadedPlayer() ? LoadedPlayer()->m_InviteCode : std::string();
    engine::Debug::Log("code:" + code);
    playersystem::TipsRed("Activity_Recruit_Button_Copy_OK");
    XCopyStr::CopyText(code);
}
