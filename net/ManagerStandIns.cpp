/*
 * Supplies the operation tables of the managers in the standin namespace and registers those
 * managers as components under their plain names. Each Operations() hands out a view of a fixed
 * table that pairs names with member functions of its own class, in the row type NetManager
 * defines. Registration gives way to a name the component registry already holds, so the outcome
 * depends on what was registered before the call.
 */
#include "net/ManagerStandIns.h"

#include "engine/ComponentRegistry.h"
#include "net/AccountSystem.h"
#include "net/OmbrelPing.h"

namespace standin {

// Returns a view, not a copy: the caller gets a pointer and a length into the table below and owns
// nothing.
std::span<const NetManager::OperationOf<AppsFlyerHandle>> AppsFlyerHandle::Operations() {
    // The table has to be static, since the returned span would dangle if the array ended with the
    // call. It is built on the first call, and later calls return the same rows.
    static const NetManager::OperationOf<AppsFlyerHandle> kOperations[] = {
        {"SC_GetDeviceAfDic", &AppsFlyerHandle::SC_GetDeviceAfDic},
    };
    // The span takes its length from the array type, here 1, so a new row needs no count changed
    // anywhere.
    return kOperations;
}

// The row type is tied to PlayerSystem, so a handler of an unrelated class does not compile. The
// string beside it has no such check: a misspelt name builds without complaint and binds the
// handler under the wrong name.
std::span<const NetManager::OperationOf<PlayerSystem>> PlayerSystem::Operations() {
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

// Names follow no common prefix: OnBuyGoods stands beside an SC name. Take the whole string as the
// key and don't derive it from a pattern.
std::span<const NetManager::OperationOf<ItemSystem>> ItemSystem::Operations() {
    static const NetManager::OperationOf<ItemSystem> kOperations[] = {
        {"SCUseItemChestRandom", &ItemSystem::SCUseItemChestRandom},
        {"OnBuyGoods", &ItemSystem::OnBuyGoods},
    };
    return kOperations;
}

// Both names carry an underscore after SC, unlike those of PlayerSystem. SC_BuyHeroSkin and
// SCBuyHeroSkin are different strings.
std::span<const NetManager::OperationOf<HeroSystem>> HeroSystem::Operations() {
    static const NetManager::OperationOf<HeroSystem> kOperations[] = {
        {"SC_ChangeHeroSkin", &HeroSystem::SC_ChangeHeroSkin},
        {"SC_BuyHeroSkin", &HeroSystem::SC_BuyHeroSkin},
    };
    return kOperations;
}

// Both spellings occur in this one table: two rows begin with SC and two with SC_, so a row can't
// be modelled on its neighbour.
std::span<const NetManager::OperationOf<RuneSystem>> RuneSystem::Operations() {
    static const NetManager::OperationOf<RuneSystem> kOperations[] = {
        {"SCRuneUpgrade", &RuneSystem::SCRuneUpgrade},
        {"SCEmbedRune", &RuneSystem::SCEmbedRune},
        {"SC_GetRuneWeaponInfo", &RuneSystem::SC_GetRuneWeaponInfo},
        {"SC_RemoveRune", &RuneSystem::SC_RemoveRune},
    };
    return kOperations;
}

std::span<const NetManager::OperationOf<TechSystem>> TechSystem::Operations() {
    static const NetManager::OperationOf<TechSystem> kOperations[] = {
        {"SCForgeWeapon", &TechSystem::SCForgeWeapon},
        {"SCExchangeTowerPiece", &TechSystem::SCExchangeTowerPiece},
    };
    return kOperations;
}

// Start and end are separate rows, and not each kind of battle has both: the branch battle has an
// end row but no start row. The spelling Dungen is shared by string and method; changing it in the
// string alone still compiles but changes the bound name.
std::span<const NetManager::OperationOf<PveSystem>> PveSystem::Operations() {
    static const NetManager::OperationOf<PveSystem> kOperations[] = {
        {"SCPveBattleStart", &PveSystem::SCPveBattleStart},
        {"SCPveBattleEnd", &PveSystem::SCPveBattleEnd},
        {"SCPveBranchBattleEnd", &PveSystem::SCPveBranchBattleEnd},
        {"SCGetPveRank", &PveSystem::SCGetPveRank},
        {"SCGetPveBranchRank", &PveSystem::SCGetPveBranchRank},
        {"SCInvadeBattleNotify", &PveSystem::SCInvadeBattleNotify},
        {"SCInvadeBattleStart", &PveSystem::SCInvadeBattleStart},
        {"SCInvadeBattleEnd", &PveSystem::SCInvadeBattleEnd},
        {"SCGetPveBranchFriendRank", &PveSystem::SCGetPveBranchFriendRank},
        {"SCPveBattleSweep", &PveSystem::SCPveBattleSweep},
        {"SCNoticeBranchSeasonUpdate", &PveSystem::SCNoticeBranchSeasonUpdate},
        {"SCDungenBattleStart", &PveSystem::SCDungenBattleStart},
        {"SCDungenBattleEnd", &PveSystem::SCDungenBattleEnd},
        {"SCClimbingTowerBattleStart", &PveSystem::SCClimbingTowerBattleStart},
        {"SCClimbingTowerBattleEnd", &PveSystem::SCClimbingTowerBattleEnd},
        {"SCGetClimbingTowerBattleLog", &PveSystem::SCGetClimbingTowerBattleLog},
        {"SCGetDungenRank", &PveSystem::SCGetDungenRank},
    };
    return kOperations;
}

// SCGetBattleLog and SCGetPvpBattleLog are two rows with a handler each, as are SCPvpRank and
// SCPvpRankFriend; one can't stand in for the other.
std::span<const NetManager::OperationOf<PvpSystem>> PvpSystem::Operations() {
    static const NetManager::OperationOf<PvpSystem> kOperations[] = {
        {"SCGetBattleLog", &PvpSystem::SCGetBattleLog},
        {"SCPvpMatch", &PvpSystem::SCPvpMatch},
        {"SCPvpMatchNotify", &PvpSystem::SCPvpMatchNotify},
        {"SCCancelPvpMatch", &PvpSystem::SCCancelPvpMatch},
        {"SCPvpReadyNotify", &PvpSystem::SCPvpReadyNotify},
        {"SCPvpBattleFieldNotify", &PvpSystem::SCPvpBattleFieldNotify},
        {"SCPvpBattleUpdateNotify", &PvpSystem::SCPvpBattleUpdateNotify},
        {"SCPvpBattleResult", &PvpSystem::SCPvpBattleResult},
        {"SCPvpBattleStartNotify", &PvpSystem::SCPvpBattleStartNotify},
        {"SCGetPvpBattleLog", &PvpSystem::SCGetPvpBattleLog},
        {"SCEmojiNotify", &PvpSystem::SCEmojiNotify},
        {"SCPvpRank", &PvpSystem::SCPvpRank},
        {"SCPvpRankFriend", &PvpSystem::SCPvpRankFriend},
        {"SCPvpResetTreasurebox", &PvpSystem::SCPvpResetTreasurebox},
        {"SCPvpReplay", &PvpSystem::SCPvpReplay},
        {"SCPvpTreasureboxCdtime", &PvpSystem::SCPvpTreasureboxCdtime},
        {"SCPvpBuySlot", &PvpSystem::SCPvpBuySlot},
    };
    return kOperations;
}

std::span<const NetManager::OperationOf<MailSystem>> MailSystem::Operations() {
    static const NetManager::OperationOf<MailSystem> kOperations[] = {
        {"SCLoadMail", &MailSystem::SCLoadMail},
        {"SCMailNotify", &MailSystem::SCMailNotify},
        {"SCMailReceive", &MailSystem::SCMailReceive},
    };
    return kOperations;
}

// Three rows begin with OnSC and two with SC. The prefix belongs to the name and is not stripped
// here.
std::span<const NetManager::OperationOf<NoticeSystem>> NoticeSystem::Operations() {
    static const NetManager::OperationOf<NoticeSystem> kOperations[] = {
        {"OnSCNoticeInfo", &NoticeSystem::OnSCNoticeInfo},
        {"SCGameTipsNotify", &NoticeSystem::SCGameTipsNotify},
        {"OnSCPing", &NoticeSystem::OnSCPing},
        {"SCGetCumulativeInfo", &NoticeSystem::SCGetCumulativeInfo},
        {"OnSCBuyNoticeSell", &NoticeSystem::OnSCBuyNoticeSell},
    };
    return kOperations;
}

// A pair may change its prefix: the battle's start is SCInstanceZoneBattleStart, its end
// OnInstanceZoneBattleEnd. Swapping Start for End in the first does not give the second.
std::span<const NetManager::OperationOf<DailyInstanceZoneSystem>> DailyInstanceZoneSystem::Operations() {
    static const NetManager::OperationOf<DailyInstanceZoneSystem> kOperations[] = {
        {"OnDailyInstanceZoneNotify", &DailyInstanceZoneSystem::OnDailyInstanceZoneNotify},
        {"OnSelectDailyInstanceZoneResponse", &DailyInstanceZoneSystem::OnSelectDailyInstanceZoneResponse},
        {"SCInstanceZoneBattleStart", &DailyInstanceZoneSystem::SCInstanceZoneBattleStart},
        {"OnInstanceZoneBattleEnd", &DailyInstanceZoneSystem::OnInstanceZoneBattleEnd},
        {"SCInstanceZoneSweep", &DailyInstanceZoneSystem::SCInstanceZoneSweep},
    };
    return kOperations;
}

// With a single row the table is still an array. Its last row can't simply be deleted, because an
// array without elements is not valid C++; a manager with no operations would have to return an
// empty span.
std::span<const NetManager::OperationOf<FriendSystem>> FriendSystem::Operations() {
    static const NetManager::OperationOf<FriendSystem> kOperations[] = {
        {"SCGetFriendsInfo", &FriendSystem::SCGetFriendsInfo},
    };
    return kOperations;
}

// Rewad is spelt the same in the string and the method, and the string has to change only together
// with whatever else uses that name.
std::span<const NetManager::OperationOf<TaskSystem>> TaskSystem::Operations() {
    static const NetManager::OperationOf<TaskSystem> kOperations[] = {
        {"SCTaskReceive", &TaskSystem::SCTaskReceive},
        {"SCDailyTask", &TaskSystem::SCDailyTask},
        {"SCDailyTaskRewadBack", &TaskSystem::SCDailyTaskRewadBack},
    };
    return kOperations;
}

std::span<const NetManager::OperationOf<SignSystem>> SignSystem::Operations() {
    static const NetManager::OperationOf<SignSystem> kOperations[] = {
        {"SC_GetReward", &SignSystem::SC_GetReward},
        {"SC_NextSignTime", &SignSystem::SC_NextSignTime},
    };
    return kOperations;
}

// Here the name begins with Handle, a third form beside SC and On.
std::span<const NetManager::OperationOf<MuseumSystem>> MuseumSystem::Operations() {
    static const NetManager::OperationOf<MuseumSystem> kOperations[] = {
        {"HandleMuseumOpenRandomChest", &MuseumSystem::HandleMuseumOpenRandomChest},
    };
    return kOperations;
}

// The small a in Pveabnormal is part of the name.
std::span<const NetManager::OperationOf<GMSystem>> GMSystem::Operations() {
    static const NetManager::OperationOf<GMSystem> kOperations[] = {
        {"SCGetPveabnormalLog", &GMSystem::SCGetPveabnormalLog},
    };
    return kOperations;
}

namespace {
// No parameter mentions T, so each call must spell the type out, and nothing checks that the name
// fits it.
template <class T>
void RegisterOnce(std::string_view name) {
    // The first registration wins. If PlayerSystem is already taken when the call comes, Has
    // returns true and the earlier type stays; a free name gets T.
    if (!engine::ComponentRegistry::Has(name)) engine::ComponentRegistry::Register<T>(std::string(name));
}
}  // namespace

}  // namespace standin

// Call it after the registrations that should take precedence, because the checks see only names
// present at that moment. Each name is tested by itself, so one that is taken doesn't keep the
// others from being registered.
void RegisterManagerStandIns() {
    // The name leaves out the namespace, which lets a class of the same plain name outside standin
    // claim it first.
    standin::RegisterOnce<standin::AppsFlyerHandle>("AppsFlyerHandle");
    standin::RegisterOnce<standin::PlayerSystem>("PlayerSystem");
    standin::RegisterOnce<standin::ItemSystem>("ItemSystem");
    standin::RegisterOnce<standin::HeroSystem>("HeroSystem");
    standin::RegisterOnce<standin::RuneSystem>("RuneSystem");
    standin::RegisterOnce<standin::TechSystem>("TechSystem");
    standin::RegisterOnce<standin::PveSystem>("PveSystem");
    standin::RegisterOnce<standin::PvpSystem>("PvpSystem");
    standin::RegisterOnce<standin::MailSystem>("MailSystem");
    standin::RegisterOnce<standin::NoticeSystem>("NoticeSystem");
    standin::RegisterOnce<standin::DailyInstanceZoneSystem>("DailyInstanceZoneSystem");
    standin::RegisterOnce<standin::FriendSystem>("FriendSystem");
    standin::RegisterOnce<standin::TaskSystem>("TaskSystem");
    standin::RegisterOnce<standin::SignSystem>("SignSystem");
    standin::RegisterOnce<standin::MuseumSystem>("MuseumSystem");
    standin::RegisterOnce<standin::GMSystem>("GMSystem");
    // Without the standin qualifier this is the global AccountSystem, registered under the same
    // first-wins rule.
    standin::RegisterOnce<AccountSystem>("AccountSystem");
    // OmbrelPing registers itself through its own RegisterType instead of the template, so the
    // check for a taken name is written out here.
    if (!engine::ComponentRegistry::Has("OmbrelPing")) OmbrelPing::RegisterType();
}
