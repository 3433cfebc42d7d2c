/*
 * Drives the Facebook panel with its like, share and invite rewards. UpdateFBShow is the single
 * place that turns the player's flags and invite progress into what is visible, and the like and
 * share claims call it again after changing those flags. Each action button goes out to a link or
 * the Facebook manager; a like, or a successful share, then reveals a claim button, and the claim
 * sends a message to the server. Reward rows come from the share table, with fixed rows for like
 * and share and a per-step row for invites. Callbacks from the manager reach the panel through a
 * reference that may have emptied by then.
 */
#include "screens/main/SocialRewardsBlock.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "base/Log.h"
#include "config/Config.h"
#include "core/ChannelType.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/social.h"
#include "services/FBManager.h"
#include "services/facebook/FacebookSdk.h"

namespace {

// Gives null both when the config isn't loaded and when the table has no such row, so callers need
// just one check.
const table::FaceBookShareDefine* Row(int32_t id) {
    return ResManager::Config ? ResManager::Config->GetFaceBookShareByid(id) : nullptr;
}
using accessors::LoadedPlayer;

template <class T>
void Show(const engine::Slot<T>& slot, bool shown) {
    if (!slot) return;
    // Decided at compile time: a GameObject slot is switched directly, while for a component the
    // object that carries it is switched. An empty slot is ignored.
    if constexpr (std::is_same_v<T, engine::GameObject>)
        slot->SetActive(shown);
    else
        slot->gameObject()->SetActive(shown);
}

bool OnItsChannel() {
    const ChannelType channel = Setting::ChannelType;
    return channel == ChannelType::Lan || channel == ChannelType::KelpraHTM_Android ||
           channel == ChannelType::KelpraHTM_Ios;
}

// One icon per (id, count) pair of the row's reward, cloned from the template once.
void FillIcons(const engine::Slot<ItemIcon>& model, std::vector<ItemIcon*>& icons, int32_t row, bool taken) {
    // The template is hidden at each call and serves only as the source of the clones. Cloning
    // happens while the list is empty, so reopening the panel doesn't add a second set; if the row
    // was missing, the next call tries again.
    if (!model) return;
    model->gameObject()->SetActive(false);
    if (icons.empty()) {
        if (const table::FaceBookShareDefine* share = Row(row)) {
            // The reward is a flat list of id, count, id, count. Testing i + 1 keeps the read
            // inside the list: five entries give two pairs and the odd last one is ignored.
            for (size_t i = 0; i + 1 < share->Reward.size(); i += 2) {
                ItemIcon* icon = UIManager::CloneChildren(model.get());
                if (!icon) continue;
                icon->UpdateIcon(share->Reward[i], share->Reward[i + 1]);
                icons.push_back(icon);
            }
        }
    }
    for (ItemIcon* icon : icons) icon->gameObject()->SetActive(!taken);
}

// The request may be null for messages that carry nothing but their tag. Without a NetManager the
// message is dropped and the caller isn't told.
void Send(const sproto::SprotoTypeBase* request, int32_t tag) {
    if (NetManager::Instance) NetManager::Instance->SendToServer(request, tag);
}

}  // namespace

void SocialRewardsBlock::Build(engine::UINode& root) {
    engine::UINode fb = root.Image("FB").Size(900, 560).Active(false);
    fb.Button("ButtonClose", "btn_close").Size(80, 80).Pos(420, 250);
    // Like and share have the same frame, so both are built here. The one ItemIcon placed in
    // "Rewards" is the template FillIcons clones, and the layout group lines the clones up.
    auto column = [&fb](const char* name, float x) {
        engine::UINode part = fb.Child(name).Size(280, 500).Pos(x, -20);
        engine::UINode rewards = part.Child("Rewards").Size(260, 100).Pos(0, 60);
        auto* line = rewards.Add<engine::HorizontalLayoutGroup>();
        line->spacing = 8;
        line->childForceExpandWidth = false;
        line->childForceExpandHeight = false;
        engine::UINode icon = rewards.Image("ItemIcon").Size(80, 80);
        icon.Text("Count").Size(80, 24).Pos(0, -30).Raycast(false);
        icon.Add<ItemIcon>();
        return part;
    };
    engine::UINode like = column("Like", -300);
    like.Button("ButtonLike", "btn_blue", "UI_FB_Like").Size(200, 70).Pos(0, -100);
    // The claim button starts hidden; OnClickLike reveals it. The share column's claim waits in
    // the same way for ShareSuccess.
    like.Button("ButtonGet", "btn_yellow", "UI_FB_Get").Size(200, 70).Pos(0, -190).Active(false);
    like.Image("Got", "got").Size(120, 60).Pos(0, 160).Raycast(false);
    engine::UINode share = column("Share", 0);
    share.Button("ButtonShare", "btn_blue", "UI_FB_Share").Size(200, 70).Pos(0, -100);
    share.Button("ButtonGet", "btn_yellow", "UI_FB_Get").Size(200, 70).Pos(0, -190).Active(false);
    share.Image("Got", "got").Size(120, 60).Pos(0, 160).Raycast(false);
    engine::UINode invite = fb.Child("Invite").Size(280, 500).Pos(300, -20);
    engine::UINode step = invite.Child("Step").Size(260, 120).Pos(0, 60);
    step.Image("Icon").Size(80, 80).Raycast(false);
    step.Text("Num").Size(80, 24).Pos(0, -45).Raycast(false);
    invite.Image("AllDone", "got").Size(120, 60).Pos(0, 160).Raycast(false);
    invite.Slider("Slider").Size(240, 20).Pos(0, -20);
    invite.Text("Progress").Size(240, 30).Pos(0, -50).Raycast(false);
    invite.Button("ButtonInvite", "btn_blue", "UI_FB_Invite").Size(200, 70).Pos(0, -100);
    invite.Button("ButtonGet", "btn_yellow", "UI_FB_Get").Size(200, 70).Pos(0, -190);
    root.Add<SocialRewardsBlock>();
}

void SocialRewardsBlock::Awake() {
    auto listen = [this](const engine::Slot<engine::Button>& button, void (SocialRewardsBlock::*member)()) {
        if (button) button->onClick.AddListener([this, member] { (this->*member)(); }, Life());
    };
    listen(Button_FaceBook, &SocialRewardsBlock::UpdateFBShow);
    if (Button_CloseFB) Button_CloseFB->onClick.AddListener([this] { Show(Obj_FB, false); }, Life());
    listen(Button_GetLikeReward, &SocialRewardsBlock::OnClickGetLikeReward);
    listen(Button_GetShareReward, &SocialRewardsBlock::OnClickGetShareReward);
    listen(Button_GetInviteReward, &SocialRewardsBlock::OnClickGetInviteReward);
    listen(Button_Like, &SocialRewardsBlock::OnClickLike);
    listen(Button_Share, &SocialRewardsBlock::OnClickShare);
    listen(Button_Invite, &SocialRewardsBlock::OnClickInvite);
}

void SocialRewardsBlock::UpdateFBShow() {
    Show(Obj_FB, true);
    // The panel opens on any channel, but on others than these three it keeps the state it was
    // built with.
    if (!OnItsChannel()) return;
    const PlayerModel* player = LoadedPlayer();
    if (!player) return;
    Show(Obj_GetLike, player->IsFacebookLiked);
    Show(Obj_GetShare, player->IsSharedGame);

    // FrendsProcessNum counts the steps already claimed, and the dictionary is keyed from 1. With
    // 2 claimed, key 3 gives the id of the current step's row; at kInviteSteps there is no current
    // step and step stays null.
    const bool allDone = player->FrendsProcessNum >= kInviteSteps;
    const table::FaceBookShareDefine* step = nullptr;
    if (!allDone) {
        // A step the table lacks (fewer rows, or a progress below 0) shows no claim and no
        // progress rather than reading a row that is not there.
        auto it = player->FaceBookInviteInfoDic.find(player->FrendsProcessNum + 1);
        if (it != player->FaceBookInviteInfoDic.end()) step = Row(it->second);
    }
    // The claim shows once the invites reach the step's need, so with 5 needed it is hidden at 4
    // and shown at 5.
    Show(Button_GetInviteReward, step && player->FaceBookInviteNum >= step->Friends);
    Show(Slider_InviteProgress, step != nullptr);
    Show(Text_InviteProgress, step != nullptr);
    if (step) {
        // A step needing no invite is full (0 of 0 has no value).
        const float progress =
            step->Friends > 0 ? std::min(1.0f, static_cast<float>(player->FaceBookInviteNum) / step->Friends) : 1.0f;
        // Set without notifying, so that showing progress doesn't fire the slider's change
        // listeners. The value is capped but the text isn't: 7 invites for a step of 5 fill the
        // bar and read 7/5.
        if (Slider_InviteProgress) Slider_InviteProgress->SetValueWithoutNotify(progress);
        if (Text_InviteProgress)
            Text_InviteProgress->SetText(std::to_string(player->FaceBookInviteNum) + "/" +
                                         std::to_string(step->Friends));
    }

    FillIcons(LikeIconModel, Obj_LikeRewardList, kLikeRow, player->IsFacebookLiked);
    FillIcons(ShareIconModel, Obj_ShareRewardList, kShareRow, player->IsSharedGame);

    Show(Obj_GetInvite, allDone);
    // The two marks are not simple opposites. When steps remain but the table has no row for the
    // next one, both are hidden.
    Show(Obj_GetInviteHide, !allDone && step);
    if (step) {
        // An icon needs an id and a count, hence two entries. Only the first pair is shown; with
        // fewer, the icon is hidden and the number cleared, so nothing from the previous step
        // lingers.
        const bool hasReward = step->Reward.size() >= 2;
        Show(Image_Icon, hasReward);
        if (hasReward) {
            const table::ItemDefine* item =
                ResManager::Config ? ResManager::Config->GetItemByid(step->Reward[0]) : nullptr;
            if (Image_Icon && item) Image_Icon->SetSpriteName(item->Icon);
        }
        if (Text_Num) Text_Num->SetText(hasReward ? std::to_string(step->Reward[1]) : std::string());
    }
}

void SocialRewardsBlock::OnClickLike() {
    if (const table::FaceBookShareDefine* row = Row(kLikeRow)) engine::Application::OpenURL(row->Link);
    const PlayerModel* player = LoadedPlayer();
    // The claim is revealed as soon as the page is opened, since nothing reports back from the
    // browser. Once the like is recorded the button isn't offered again.
    if (player && !player->IsFacebookLiked) Show(Button_GetLikeReward, true);
}

void SocialRewardsBlock::OnClickGetLikeReward() {
    Send(nullptr, SprotoType::FacebookLike::Tag);
    PlayerModel* player = LoadedPlayer();
    // Granted here, as the game has it: the like has no answer to wait for.
    if (player && !player->IsFacebookLiked) {
        if (const table::FaceBookShareDefine* row = Row(kLikeRow); row && ItemSystem::Instance)
            for (size_t i = 0; i + 1 < row->Reward.size(); i += 2)
                ItemSystem::Instance->AddItem(row->Reward[i], row->Reward[i + 1], true);
        // Setting the flag keeps a second call from adding the items again, and it must precede
        // UpdateFBShow, which reads it to show the mark and hide the reward icons.
        player->IsFacebookLiked = true;
        Show(Button_GetLikeReward, false);
    }
    UpdateFBShow();
}

void SocialRewardsBlock::OnClickShare() {
    const table::FaceBookShareDefine* row = Row(kShareRow);
    FBManager* fb = FBManager::Ins();
    if (!fb) return;
    fb->Share(Corvane::UILocalize::Get("ShareTitle"), Corvane::UILocalize::Get("ShareContent"),
              row ? row->Link : std::string(), row ? row->ImageLink : std::string(),
              [self = engine::Ref<SocialRewardsBlock>(this)](bool success) {
                  if (SocialRewardsBlock* live = self.Get()) live->ShareSuccess(success);
              });
}

void SocialRewardsBlock::ShareSuccess(bool success) {
    engine::Debug::Log(std::string("ShareSuccess的返回") + (success ? "True" : "False"));
    if (!success) return;
    const PlayerModel* player = LoadedPlayer();
    // A repeated share after the reward was taken reveals no claim, but PlayerSystem is still told
    // of each success.
    if (player && !player->IsSharedGame) Show(Button_GetShareReward, true);
    if (PlayerSystem::Instance) PlayerSystem::Instance->CSShareGame(kShareRow, 0);
}

// Unlike the like reward, no items are added here; the method sends the claim and marks the share
// as done. The flag is set before the refresh so that the panel shows the reward as taken.
void SocialRewardsBlock::OnClickGetShareReward() {
    Send(nullptr, SprotoType::GetFacebookMainShareAward::Tag);
    PlayerModel* player = LoadedPlayer();
    if (player && !player->IsSharedGame) Show(Button_GetShareReward, false);
    if (player) player->IsSharedGame = true;
    UpdateFBShow();
}

void SocialRewardsBlock::OnClickInvite() {
    FBManager* fb = FBManager::Ins();
    if (!fb) return;
    fb->Invite([self = engine::Ref<SocialRewardsBlock>(this)](const facebook::Result* result) {
        if (SocialRewardsBlock* live = self.Get()) live->InviteCallBack(result);
    });
}

// Collects the invited friends' ids into one request. The result is const, so the ids are copied
// into a local list, which is then moved into the request. The logged size is taken before each id
// is added and so starts at 0.
void SocialRewardsBlock::InviteCallBack(const facebook::Result* result) {
    if (!result) {
        base::LogError("invate callback result is null");
        return;
    }
    SprotoType::FacebookInvite::request request;
    std::vector<std::string> ids;
    for (const std::string& id : result->To) {
        engine::Debug::Log("item:" + id);
        engine::Debug::Log("req.friends_ids****" + std::to_string(ids.size()));
        ids.push_back(id);
    }
    request.friends_ids(std::move(ids));
    Send(&request, SprotoType::FacebookInvite::Tag);
}

void SocialRewardsBlock::OnClickGetInviteReward() {
    const PlayerModel* player = LoadedPlayer();
    SprotoType::GetFacebookInviteAward::request request;
    // Claims the step after the last one claimed, the same number UpdateFBShow looks up: with 2
    // done it asks for 3. Progress isn't advanced here and the panel isn't refreshed, so the view
    // stays as it is until the next UpdateFBShow.
    request.progress((player ? player->FrendsProcessNum : 0) + 1);
    Send(&request, SprotoType::GetFacebookInviteAward::Tag);
}
