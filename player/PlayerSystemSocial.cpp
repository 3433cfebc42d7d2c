// The player manager's rotating markets and social requests: market purchases and refreshes with
// their single callback slots and the market push, visits of other players, the recruiting code
// and its reward tiers, the invited friends, and the sharing and invitation rewards.
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "commerce/CommercePanelArgs.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "core/ItemModel.h"
#include "player/ItemSystem.h"
#include "player/PlayerPanelArgs.h"
#include "player/PlayerSystem.h"
#include "player/PlayerSystemParts.h"
#include "protocol/meta/shop.h"
#include "protocol/meta/social.h"
#include "protocol/player/markets.h"
#include "protocol/player/possessions.h"
#include "protocol/player/social.h"

using playersystem::Held;
using playersystem::Send;
using playersystem::Tables;

namespace {

// The bind reply's success code, as the tier claims have it.
constexpr int64_t kBindSucceeded = 1;

// Task kinds of the account tasks these replies advance.
constexpr int32_t kTaskShareGame = 37;

void Credit(const std::vector<std::shared_ptr<SprotoType::player::Item>>& items) {
    if (ItemSystem::Instance) ItemSystem::Instance->AddItems(items);
}

}  // namespace

// ---- rotating markets ----------------------------------------------------------------------

void PlayerSystem::BuyBlackShopItem(int32_t goodsId, BuyResult action_result, int32_t type) {
    SprotoType::BuyBlackMarketGoods::request request;
    request.market_type(type);
    request.goods_id(goodsId);
    Send(request);
    Action_BuyRes = std::move(action_result);
}

void PlayerSystem::SplashBlackGoods(SplashResult action_result, int32_t shoptype) {
    SprotoType::HandleRefreshBlackMarket::request request;
    request.market_type(shoptype);
    Send(request);
    Action_SplashRes = std::move(action_result);
}

void PlayerSystem::SC_BuyBlackShop(const SprotoType::BuyBlackMarketGoods::response& body) {
    if (!Action_BuyRes) return;
    BuyResult callback = std::move(Action_BuyRes);
    Action_BuyRes = nullptr;
    // Only code 0 is a sale: any other code is a refusal, whatever its number.
    callback(body.code() == 0, body);
}

void PlayerSystem::SCHandleRefreshBlackMarket(const SprotoType::HandleRefreshBlackMarket::response& reply) {
    if (!Action_SplashRes) return;
    SplashResult callback = std::move(Action_SplashRes);
    Action_SplashRes = nullptr;
    callback(reply.code() == 0);
}

void PlayerSystem::SCNoticeBlackMarketRefresh(const SprotoType::NoticeBlackMarketRefresh::request& push) {
    if (!m_player) return;
    // Each rebuild replaces the offers, the rotation time and the refresh counters and raises the
    // market's change event.
    if (push.market_type() == 0) {
        m_player->InitBlackShop(push.black_market_info());
    } else if (push.market_type() == 1) {
        m_player->InitPurpleShop(push.black_market_info());
    }
}

// ---- visits --------------------------------------------------------------------------------

void PlayerSystem::VisitPlayer(int64_t player_id, VisitResult action, std::function<void()> miss) {
    m_visit_player_id = player_id;
    on_visit_receive = std::move(action);
    on_visit_miss = std::move(miss);
    SprotoType::GetPlayerInfo::request request;
    request.uids({player_id});
    Send(request);
}

void PlayerSystem::SCGetPlayerInfo(const SprotoType::GetPlayerInfo::response& reply) {
    if (!on_visit_receive) return;
    auto it = reply.players().find(m_visit_player_id);
    // A reply without the visited player leaves the visit waiting; its miss action runs once.
    if (it == reply.players().end() || !it->second) {
        std::function<void()> miss = std::move(on_visit_miss);
        on_visit_miss = nullptr;
        if (miss) miss();
        return;
    }
    on_visit_miss = nullptr;
    const std::shared_ptr<SprotoType::player::VisiPlayer> record = it->second;
    UIManager::Open(InfoPlayerArgs{.visit = record});
    VisitResult callback = std::move(on_visit_receive);
    on_visit_receive = nullptr;
    callback(record);
}

// ---- the recruiting scheme -----------------------------------------------------------------

void PlayerSystem::CS_BindFriend(const std::string& inputCode) {
    SprotoType::BindFriend::request request;
    request.playerId(m_player ? m_player->m_player_id : 0);
    request.bindCode(inputCode);
    Send(request);
}

void PlayerSystem::SC_BindFriendResult(const SprotoType::BindFriend::response& body) {
    if (!body.HasCode() && !body.HasItems()) {
        base::LogError("SC_BindFriendResult返回为null");
        return;
    }
    // Only the success code binds and pays: a refusal of another code, like 0, leaves the player
    // unbound and shows the error, so the page never shows a bind the server did not make.
    if (body.code() == kBindSucceeded) {
        if (m_player) m_player->m_BindStatus = true;
        Credit(body.items());
    } else {
        playersystem::TipsRed("Activity_Recruit_Error_Tip");
    }
}

void PlayerSystem::CS_GetBindReward(int32_t gradeId, int32_t ert) {
    SprotoType::GetBindReward::request request;
    request.rewardGrade(gradeId);
    request.rewardType(ert);
    Send(request);
}

void PlayerSystem::SC_BindRewardResult(const SprotoType::GetBindReward::response& body) {
    // The text itself: this refusal has no localisation key.
    if (body.code() == 0) {
        playersystem::TipsRedText("领取失败");
        return;
    }
    if (body.code() != 1) return;
    // The last random chest of the reply holds every other item, for the chest panel to open; an
    // item the tables lack is no chest (its lookup logs) and is credited like any other.
    int64_t chestId = 0;
    bool hasChest = false;
    for (const auto& item : body.items()) {
        if (!item) continue;
        const table::ItemDefine* row = Tables() ? Tables()->GetItemByid(static_cast<int32_t>(item->id())) : nullptr;
        if (row && row->item_type == static_cast<int32_t>(ItemType::ChestRandom)) {
            chestId = item->id();
            hasChest = true;
        }
    }
    if (hasChest) {
        Chest chest;
        chest.id = Held(chestId, "a chest id");
        for (const auto& item : body.items())
            if (item && item->id() != chestId)
                chest.items.emplace_back(Held(item->id(), "an item id"), Held(item->count(), "an item count"));
        UIManager::Open(ChestArgs{.chests = {std::move(chest)}});
    } else {
        Credit(body.items());
    }
    // Run after each paying reply, also once the chest panel opened; the button keeps it set.
    if (RewardGetCallBack) {
        const std::function<void()> callback = RewardGetCallBack;
        callback();
    }
}

void PlayerSystem::SC_FriendInfo(const SprotoType::GetBindFriendInfo::response& body) {
    if (!m_player) return;
    for (const auto& [playerId, info] : body.bindFriend_info())
        if (info) m_player->m_InviteInfos[playerId] = info;
}

// ---- sharing and invitation rewards --------------------------------------------------------

void PlayerSystem::CSShareGame(int32_t type, int32_t id) {
    SprotoType::ShareGame::request request;
    request.type(type);
    request.id(id);
    Send(request);
}

void PlayerSystem::SC_ShareGame(const SprotoType::ShareGame::response& body) {
    if (body.result() && body.HasAwards()) Credit(body.awards());
    // A share counts for its task whether it paid or not.
    if (TaskSystem::Instance) TaskSystem::Instance->AddPoint(kTaskShareGame, 1, 0);
}

void PlayerSystem::SC_GetFacebookInviteAward(const SprotoType::GetFacebookInviteAward::response& body) {
    Credit(body.awards());
    if (m_player && m_player->FrendsProcessNum < INT32_MAX) m_player->FrendsProcessNum += 1;
    if (SocialBlockView* main = m_socialViews.Get(UIPanel::Main)) main->UpdateFBShow();
}

void PlayerSystem::SC_GetFaceBookMainShareAward(const SprotoType::GetFacebookMainShareAward::response& body) {
    if (body.result() && body.HasAwards()) Credit(body.awards());
}
