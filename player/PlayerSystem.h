#pragma once
// The player manager: the loaded player model and the energy regeneration request.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "net/BoundManager.h"
#include "player/PlayerModel.h"

class PlayerSystem : public BoundManager<PlayerSystem> {
public:
    static constexpr std::string_view kName = "PlayerSystem";
    static std::span<const NetManager::OperationOf<PlayerSystem>> Operations() {
        static const NetManager::OperationOf<PlayerSystem> kOperations[] = {
            {"SCLoadPlayer", &PlayerSystem::SCLoadPlayer},
            {"SCUseItemRename", &PlayerSystem::SCUseItemRename},
            {"SCGetPokedex", &PlayerSystem::SCGetPokedex},
            {"SCGetPlayerInfo", &PlayerSystem::SCGetPlayerInfo},
            {"SCBindFriend", &PlayerSystem::SCBindFriend},
            {"SCGetBindReward", &PlayerSystem::SCGetBindReward},
            {"SCGetBindFriendInfo", &PlayerSystem::SCGetBindFriendInfo},
            {"SCReceiveMonthlyCard", &PlayerSystem::SCReceiveMonthlyCard},
            {"SCIntroduceGiftNotify", &PlayerSystem::SCIntroduceGiftNotify},
            {"SCUpdateHeadPortrait", &PlayerSystem::SCUpdateHeadPortrait},
            {"SCUpdateHeadFrame", &PlayerSystem::SCUpdateHeadFrame},
            {"SCExchangeCode", &PlayerSystem::SCExchangeCode},
            {"SCBuyBlackMarketGoods", &PlayerSystem::SCBuyBlackMarketGoods},
            {"SCHandleRefreshBlackMarket", &PlayerSystem::SCHandleRefreshBlackMarket},
            {"SCNoticeBlackMarketRefresh", &PlayerSystem::SCNoticeBlackMarketRefresh},
            {"SCNoticeCrossDay", &PlayerSystem::SCNoticeCrossDay},
            {"SCOpenRobot", &PlayerSystem::SCOpenRobot},
            {"SCAdvProvideAi", &PlayerSystem::SCAdvProvideAi},
            {"SCOopsNotify", &PlayerSystem::SCOopsNotify},
            {"SCRegenEnergy", &PlayerSystem::SCRegenEnergy},
            {"SCBuyEnergy", &PlayerSystem::SCBuyEnergy},
            {"SCWatchAdsAddEnergy", &PlayerSystem::SCWatchAdsAddEnergy},
            {"SCShareGame", &PlayerSystem::SCShareGame},
            {"SCGetFacebookInviteAward", &PlayerSystem::SCGetFacebookInviteAward},
            {"SCGetFacebookMainShareAward", &PlayerSystem::SCGetFacebookMainShareAward},
            {"SCCrystalBuyCoin", &PlayerSystem::SCCrystalBuyCoin},
        };
        return kOperations;
    }

    // Its messages of the tag table; empty until its feature fills them.
    void SCLoadPlayer(const netconn::Incoming&) {}  // 100
    void SCUseItemRename(const netconn::Incoming&) {}  // 107
    void SCGetPokedex(const netconn::Incoming&) {}  // 120
    void SCGetPlayerInfo(const netconn::Incoming&) {}  // 127
    void SCBindFriend(const netconn::Incoming&) {}  // 131
    void SCGetBindReward(const netconn::Incoming&) {}  // 132
    void SCGetBindFriendInfo(const netconn::Incoming&) {}  // 133
    void SCReceiveMonthlyCard(const netconn::Incoming&) {}  // 134
    void SCIntroduceGiftNotify(const netconn::Incoming&) {}  // 135
    void SCUpdateHeadPortrait(const netconn::Incoming&) {}  // 140
    void SCUpdateHeadFrame(const netconn::Incoming&) {}  // 141
    void SCExchangeCode(const netconn::Incoming&) {}  // 145
    void SCBuyBlackMarketGoods(const netconn::Incoming&) {}  // 146
    void SCHandleRefreshBlackMarket(const netconn::Incoming&) {}  // 147
    void SCNoticeBlackMarketRefresh(const netconn::Incoming&) {}  // 148
    void SCNoticeCrossDay(const netconn::Incoming&) {}  // 177
    void SCOpenRobot(const netconn::Incoming&) {}  // 224
    void SCAdvProvideAi(const netconn::Incoming&) {}  // 304
    void SCOopsNotify(const netconn::Incoming&) {}  // 1010
    // 1410, the regeneration reply: its count goes through OnRegenEnergyReply.
    void SCRegenEnergy(const netconn::Incoming& message);
    void SCBuyEnergy(const netconn::Incoming&) {}  // 1411
    void SCWatchAdsAddEnergy(const netconn::Incoming&) {}  // 1412
    void SCShareGame(const netconn::Incoming&) {}  // 1413
    void SCGetFacebookInviteAward(const netconn::Incoming&) {}  // 1416
    void SCGetFacebookMainShareAward(const netconn::Incoming&) {}  // 1418
    void SCCrystalBuyCoin(const netconn::Incoming&) {}  // 1424

    // Absent before the player load.
    std::unique_ptr<PlayerModel> m_player;

    // Sends the empty regeneration request (RegenEnergy, tag 1410).
    void ResumeEnergy();
    // The regeneration reply: the server's count replaces the local one when they differ (logged).
    void OnRegenEnergyReply(int64_t count);
};
