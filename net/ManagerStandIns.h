/*
 * Gives received messages a place to land: a message's tag leads through the handler table to a
 * manager name and an operation name, and the class of that name here takes the message in a
 * method that does nothing. One template holds the whole life cycle, and the classes add a name
 * and a list of operations to it. On Awake a component publishes itself as Instance, then binds
 * its list under its name; on OnDestroy it removes that binding and gives up Instance. The network
 * manager has to exist first, because binding is tried once, in Awake, and passed over without
 * one.
 */
#pragma once
// The managers of the game that are not built yet, as components that hold their place: each has
// its static Instance and its operations of the tag table as empty methods, bound on the network
// manager while it lives, so the table and the start-up order keep their shape. Each manager's own
// work fills its class; the class then moves to its folder and leaves this file.
#include <span>
#include <string_view>

#include "engine/Component.h"
#include "net/NetManager.h"

namespace standin {

// T must be the very class that derives from this, as in PlayerSystem :
// StandInManager<PlayerSystem>. The casts below rely on it, and a different T would compile yet
// yield a pointer to the wrong type. T must also offer kName and Operations(), which are looked up
// when the member bodies are instantiated, by which time T is complete.
template <class T>
class StandInManager : public engine::MonoBehaviour {
public:
    // The template makes one pointer per T, so the managers don't share it. It is null before
    // Awake and again after the current holder's OnDestroy, so callers have to check it. It
    // doesn't own the component.
    static inline T* Instance = nullptr;

protected:
    // A class that overrides this must call it too, or it gets neither Instance nor its
    // operations.
    void Awake() override {
        // Set ahead of the binding, so Instance is already valid if a message arrives as soon as
        // the operations are bound.
        Instance = static_cast<T*>(this);
        // With no network manager the component still lives and has its Instance, but stays
        // unbound, as nothing here tries again later.
        if (NetManager::Instance) NetManager::Instance->BindOperations(T::kName, static_cast<T*>(this), T::Operations());
    }
    // The binding goes first, while Instance still points at this object.
    void OnDestroy() override {
        if (NetManager::Instance) NetManager::Instance->RemoveOperations(T::kName);
        // The comparison protects a successor: if A awakes and then B, Instance is B, and
        // destroying A finds B there and leaves it.
        if (Instance == this) Instance = nullptr;
    }
};

class AppsFlyerHandle : public StandInManager<AppsFlyerHandle> {
public:
    // Serves as the key for both binding and removal, and matches the manager column of the
    // handler table, so a change here has to be made there as well. The view refers to a string
    // literal, which lives as long as the program.
    static constexpr std::string_view kName = "AppsFlyerHandle";
    // A span doesn't own its rows, so the definition must return storage that outlives the call,
    // such as a static array.
    static std::span<const NetManager::OperationOf<AppsFlyerHandle>> Operations();

    // The number behind a method is its message tag. The connection holds the message in a local
    // variable while it calls the handlers, so a body that fills this in must copy what it wants
    // to keep past its return.
    void SC_GetDeviceAfDic(const netconn::Incoming&) {}  // 1550
};

// For a frame with tag 100, the connection decodes it, advances the game time and, if wanted, logs
// it before the handlers run; an empty SCLoadPlayer therefore drops just the content.
class PlayerSystem : public StandInManager<PlayerSystem> {
public:
    static constexpr std::string_view kName = "PlayerSystem";
    static std::span<const NetManager::OperationOf<PlayerSystem>> Operations();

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
    void SCRegenEnergy(const netconn::Incoming&) {}  // 1410
    void SCBuyEnergy(const netconn::Incoming&) {}  // 1411
    void SCWatchAdsAddEnergy(const netconn::Incoming&) {}  // 1412
    void SCShareGame(const netconn::Incoming&) {}  // 1413
    void SCGetFacebookInviteAward(const netconn::Incoming&) {}  // 1416
    void SCGetFacebookMainShareAward(const netconn::Incoming&) {}  // 1418
    void SCCrystalBuyCoin(const netconn::Incoming&) {}  // 1424
};

// Tags don't fall into one range per manager: 115 and 124 belong here, while 107, 120 and 127 go
// to PlayerSystem. The table's row decides the owner, never the number's neighbourhood.
class ItemSystem : public StandInManager<ItemSystem> {
public:
    static constexpr std::string_view kName = "ItemSystem";
    static std::span<const NetManager::OperationOf<ItemSystem>> Operations();

    void SCUseItemChestRandom(const netconn::Incoming&) {}  // 115
    void OnBuyGoods(const netconn::Incoming&) {}  // 124
};

class HeroSystem : public StandInManager<HeroSystem> {
public:
    static constexpr std::string_view kName = "HeroSystem";
    static std::span<const NetManager::OperationOf<HeroSystem>> Operations();

    void SC_ChangeHeroSkin(const netconn::Incoming&) {}  // 1500
    void SC_BuyHeroSkin(const netconn::Incoming&) {}  // 1501
};

// Holds two separate runs of tags, 137 to 138 and 1502 to 1503; the next tag after the first run,
// 139, is TechSystem's.
class RuneSystem : public StandInManager<RuneSystem> {
public:
    static constexpr std::string_view kName = "RuneSystem";
    static std::span<const NetManager::OperationOf<RuneSystem>> Operations();

    void SCRuneUpgrade(const netconn::Incoming&) {}  // 137
    void SCEmbedRune(const netconn::Incoming&) {}  // 138
    void SC_GetRuneWeaponInfo(const netconn::Incoming&) {}  // 1502
    void SC_RemoveRune(const netconn::Incoming&) {}  // 1503
};

class TechSystem : public StandInManager<TechSystem> {
public:
    static constexpr std::string_view kName = "TechSystem";
    static std::span<const NetManager::OperationOf<TechSystem>> Operations();

    void SCForgeWeapon(const netconn::Incoming&) {}  // 139
    void SCExchangeTowerPiece(const netconn::Incoming&) {}  // 1506
};

// The gaps in the numbers matter when adding a method: 170 to 172 and 174 lie between this class's
// 165 and 178 but belong to DailyInstanceZoneSystem.
class PveSystem : public StandInManager<PveSystem> {
public:
    static constexpr std::string_view kName = "PveSystem";
    static std::span<const NetManager::OperationOf<PveSystem>> Operations();

    void SCPveBattleStart(const netconn::Incoming&) {}  // 150
    void SCPveBattleEnd(const netconn::Incoming&) {}  // 152
    void SCPveBranchBattleEnd(const netconn::Incoming&) {}  // 153
    void SCGetPveRank(const netconn::Incoming&) {}  // 155
    void SCGetPveBranchRank(const netconn::Incoming&) {}  // 156
    void SCInvadeBattleNotify(const netconn::Incoming&) {}  // 157
    void SCInvadeBattleStart(const netconn::Incoming&) {}  // 158
    void SCInvadeBattleEnd(const netconn::Incoming&) {}  // 160
    void SCGetPveBranchFriendRank(const netconn::Incoming&) {}  // 162
    void SCPveBattleSweep(const netconn::Incoming&) {}  // 165
    void SCNoticeBranchSeasonUpdate(const netconn::Incoming&) {}  // 178
    void SCDungenBattleStart(const netconn::Incoming&) {}  // 179
    void SCDungenBattleEnd(const netconn::Incoming&) {}  // 181
    void SCClimbingTowerBattleStart(const netconn::Incoming&) {}  // 182
    void SCClimbingTowerBattleEnd(const netconn::Incoming&) {}  // 184
    void SCGetClimbingTowerBattleLog(const netconn::Incoming&) {}  // 186
    void SCGetDungenRank(const netconn::Incoming&) {}  // 187
};

class PvpSystem : public StandInManager<PvpSystem> {
public:
    static constexpr std::string_view kName = "PvpSystem";
    static std::span<const NetManager::OperationOf<PvpSystem>> Operations();

    // Stands apart from the class's other tags, which run from 200 to 220.
    void SCGetBattleLog(const netconn::Incoming&) {}  // 117
    void SCPvpMatch(const netconn::Incoming&) {}  // 200
    void SCPvpMatchNotify(const netconn::Incoming&) {}  // 201
    void SCCancelPvpMatch(const netconn::Incoming&) {}  // 202
    void SCPvpReadyNotify(const netconn::Incoming&) {}  // 204
    void SCPvpBattleFieldNotify(const netconn::Incoming&) {}  // 206
    void SCPvpBattleUpdateNotify(const netconn::Incoming&) {}  // 208
    void SCPvpBattleResult(const netconn::Incoming&) {}  // 209
    void SCPvpBattleStartNotify(const netconn::Incoming&) {}  // 211
    void SCGetPvpBattleLog(const netconn::Incoming&) {}  // 212
    void SCEmojiNotify(const netconn::Incoming&) {}  // 214
    void SCPvpRank(const netconn::Incoming&) {}  // 215
    void SCPvpRankFriend(const netconn::Incoming&) {}  // 216
    void SCPvpResetTreasurebox(const netconn::Incoming&) {}  // 217
    void SCPvpReplay(const netconn::Incoming&) {}  // 218
    void SCPvpTreasureboxCdtime(const netconn::Incoming&) {}  // 219
    void SCPvpBuySlot(const netconn::Incoming&) {}  // 220
};

class MailSystem : public StandInManager<MailSystem> {
public:
    static constexpr std::string_view kName = "MailSystem";
    static std::span<const NetManager::OperationOf<MailSystem>> Operations();

    void SCLoadMail(const netconn::Incoming&) {}  // 108
    void SCMailNotify(const netconn::Incoming&) {}  // 109
    void SCMailReceive(const netconn::Incoming&) {}  // 116
};

class NoticeSystem : public StandInManager<NoticeSystem> {
public:
    static constexpr std::string_view kName = "NoticeSystem";
    static std::span<const NetManager::OperationOf<NoticeSystem>> Operations();

    void OnSCNoticeInfo(const netconn::Incoming&) {}  // 500
    void SCGameTipsNotify(const netconn::Incoming&) {}  // 501
    // Tag 1000 is one of the two that the connection leaves out of its message log, so a ping
    // arriving here leaves no "Receive" line.
    void OnSCPing(const netconn::Incoming&) {}  // 1000
    void SCGetCumulativeInfo(const netconn::Incoming&) {}  // 1425
    void OnSCBuyNoticeSell(const netconn::Incoming&) {}  // 1428
};

class DailyInstanceZoneSystem : public StandInManager<DailyInstanceZoneSystem> {
public:
    static constexpr std::string_view kName = "DailyInstanceZoneSystem";
    static std::span<const NetManager::OperationOf<DailyInstanceZoneSystem>> Operations();

    void OnDailyInstanceZoneNotify(const netconn::Incoming&) {}  // 170
    void OnSelectDailyInstanceZoneResponse(const netconn::Incoming&) {}  // 171
    void SCInstanceZoneBattleStart(const netconn::Incoming&) {}  // 172
    void OnInstanceZoneBattleEnd(const netconn::Incoming&) {}  // 174
    // Lies far from this class's 170 to 174, just before 224, which is PlayerSystem's.
    void SCInstanceZoneSweep(const netconn::Incoming&) {}  // 223
};

class FriendSystem : public StandInManager<FriendSystem> {
public:
    static constexpr std::string_view kName = "FriendSystem";
    static std::span<const NetManager::OperationOf<FriendSystem>> Operations();

    void SCGetFriendsInfo(const netconn::Incoming&) {}  // 106
};

// An exception thrown by a handler is caught and logged by the connection, which then goes on to
// the tag's next handler, so a failing body doesn't stop the frames behind it.
class TaskSystem : public StandInManager<TaskSystem> {
public:
    static constexpr std::string_view kName = "TaskSystem";
    static std::span<const NetManager::OperationOf<TaskSystem>> Operations();

    void SCTaskReceive(const netconn::Incoming&) {}  // 123
    void SCDailyTask(const netconn::Incoming&) {}  // 144
    // Tag 143 stands after 144; these methods aren't virtual, so their order in the class has no
    // effect on calls.
    void SCDailyTaskRewadBack(const netconn::Incoming&) {}  // 143
};

class SignSystem : public StandInManager<SignSystem> {
public:
    static constexpr std::string_view kName = "SignSystem";
    static std::span<const NetManager::OperationOf<SignSystem>> Operations();

    void SC_GetReward(const netconn::Incoming&) {}  // 128
    void SC_NextSignTime(const netconn::Incoming&) {}  // 129
};

class MuseumSystem : public StandInManager<MuseumSystem> {
public:
    static constexpr std::string_view kName = "MuseumSystem";
    static std::span<const NetManager::OperationOf<MuseumSystem>> Operations();

    void HandleMuseumOpenRandomChest(const netconn::Incoming&) {}  // 1409
};

// Built like the others even for a single tag: a class without its name and its Operations()
// wouldn't compile once the template's Awake is instantiated.
class GMSystem : public StandInManager<GMSystem> {
public:
    static constexpr std::string_view kName = "GMSystem";
    static std::span<const NetManager::OperationOf<GMSystem>> Operations();

    void SCGetPveabnormalLog(const netconn::Incoming&) {}  // 1022
};

}  // namespace standin

// Registers the stand-ins by their managers' type names (skipping a name already registered, so a
// manager that has landed keeps its own), with the network library's managers that the table
// names: "AccountSystem" and "OmbrelPing".
void RegisterManagerStandIns();
