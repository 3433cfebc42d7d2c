#pragma once
// The player manager: it sends the player load after the log-in, builds the player model from the
// reply (its order is the contract every other manager starts from), and carries the player-level
// requests and replies: rename, head portrait and frame, tutorial progress, PvP medals, the
// server's error notice, the day change, the monthly cards, purchase counts, gift offers and
// exchange codes, energy, adverts, the automatic play's allowance, hourglasses and the crystal
// exchange, the two rotating markets, visits, invitations and shares, and the encyclopedia.
//
// Every reply is read by its own rule; where the server sends a count back (energy, exchanges) its
// count wins. Values the server sends for 32-bit fields are held at the 32-bit ends (logged), never
// cut.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "config/gen/TableRecords.h"
#include "core/ui/PanelViews.h"
#include "core/ui/UIPanel.h"
#include "engine/Event.h"
#include "net/BoundManager.h"
#include "net/dispatch/PlayerSystemHandlers.h"
#include "player/PlayerModel.h"
#include "player/PlayerViews.h"
#include "protocol/meta/account.h"
#include "protocol/meta/profile.h"
#include "protocol/meta/shop.h"

// The head and frame "new" markers of a panel. The player info panel, the main screen and the
// museum implement it and register while they are open (PlayerSystem::m_redTipsViews, by declaration); a panel
// ignores a marker it does not have.
enum class RedTipMarker : int32_t {
    NewFrame = 0,  // player info: a frame received and not yet looked at
    NewHead = 1,   // player info: a head portrait received and not yet looked at
    New = 2,       // player info: either of the two
    Head = 3,      // main screen and museum: either of the two
};
class PlayerRedTipsView {
public:
    virtual ~PlayerRedTipsView() = default;
    virtual void ShowRedTip(RedTipMarker marker, bool shown) = 0;
};

class PlayerSystem : public BoundManager<PlayerSystem, netdispatch::PlayerSystemHandlers> {
public:
    // ---- its incoming messages (protocol/dispatch.txt); the others keep their empty defaults ----
    // 100, 107, 134, 135, 140, 141: each hands the record to its named handler below.
    void SCLoadPlayer(const SprotoType::LoadPlayer::response& reply) override { OnLoadPlayer(reply); }
    void SCUseItemRename(const SprotoType::UseItemRename::response& reply) override { OnUseItemReName(reply); }
    void SCReceiveMonthlyCard(const SprotoType::ReceiveMonthlyCard::response& reply) override {
        SC_ReceiveMonthlyCard(reply);
    }
    void SCIntroduceGiftNotify(const SprotoType::IntroduceGiftNotify::request& push) override {
        SC_IntroduceGiftNotify(push);
    }
    void SCUpdateHeadPortrait(const SprotoType::UpdateHeadPortrait::response& reply) override { SC_ChangeHead(reply); }
    void SCUpdateHeadFrame(const SprotoType::UpdateHeadFrame::response& reply) override { SC_ChangeFrame(reply); }
    // 120, the encyclopedia states: each entry of the reply sets its id's state, added when absent.
    void SCGetPokedex(const SprotoType::GetPokedex::response& reply) override;
    // 145, the exchange code's reply: its tip by the code.
    void SCExchangeCode(const SprotoType::ExchangeCode::response& reply) override;
    // 177 and 1010, handed to SCCrossDay and OnOopsNotify.
    void SCNoticeCrossDay(const SprotoType::NoticeCrossDay::request& push) override { SCCrossDay(push); }
    void SCOopsNotify(const SprotoType::OopsNotify::request& push) override { OnOopsNotify(push); }
    // 1410: the energy check with the reply's count (a reply without one says nothing of it).
    void SCRegenEnergy(const SprotoType::RegenEnergy::response& reply) override;
    // 1411, 1412, 304, 224, 1424: each hands the record to its named handler below.
    void SCBuyEnergy(const SprotoType::BuyEnergy::response& reply) override { SC_BuyEnergyResult(reply); }
    void SCWatchAdsAddEnergy(const SprotoType::WatchAdsAddEnergy::response& reply) override {
        SC_WatchAdsAddEnergyResult(reply);
    }
    void SCAdvProvideAi(const SprotoType::AdvProvideAi::response& reply) override { SCGetAddAiUseTime(reply); }
    void SCOpenRobot(const SprotoType::OpenRobot::request& push) override { SCAiTimeSet(push); }
    void SCCrystalBuyCoin(const SprotoType::CrystalBuyCoin::response& reply) override { SC_CrystalBuyCoin(reply); }
    // 146 to SC_BuyBlackShop; 147 and 148 below.
    void SCBuyBlackMarketGoods(const SprotoType::BuyBlackMarketGoods::response& reply) override {
        SC_BuyBlackShop(reply);
    }
    // 147: the waiting refresh callback, told success for code 0, then cleared; none waiting: dropped.
    void SCHandleRefreshBlackMarket(const SprotoType::HandleRefreshBlackMarket::response& reply) override;
    // 148: market type 0 rebuilds the black market, 1 the purple one (each raising its event);
    // other types and anything before the first load change nothing.
    void SCNoticeBlackMarketRefresh(const SprotoType::NoticeBlackMarketRefresh::request& push) override;
    // 127: the visited record opens the player info panel and reaches the waiting callback.
    void SCGetPlayerInfo(const SprotoType::GetPlayerInfo::response& reply) override;
    // 131, 132, 133, 1413, 1416, 1418: each hands the record to its named handler below.
    void SCBindFriend(const SprotoType::BindFriend::response& reply) override { SC_BindFriendResult(reply); }
    void SCGetBindReward(const SprotoType::GetBindReward::response& reply) override { SC_BindRewardResult(reply); }
    void SCGetBindFriendInfo(const SprotoType::GetBindFriendInfo::response& reply) override { SC_FriendInfo(reply); }
    void SCShareGame(const SprotoType::ShareGame::response& reply) override { SC_ShareGame(reply); }
    void SCGetFacebookInviteAward(const SprotoType::GetFacebookInviteAward::response& reply) override {
        SC_GetFacebookInviteAward(reply);
    }
    void SCGetFacebookMainShareAward(const SprotoType::GetFacebookMainShareAward::response& reply) override {
        SC_GetFaceBookMainShareAward(reply);
    }

    // ---- state ----
    // UTC time of the last player load, "yyyy-MM-dd__HH:mm:ss", and its date, "yyyy-MM-dd".
    std::string m_loginTime;
    std::string m_loginDate;
    // Absent before the first player load; each load replaces it.
    std::unique_ptr<PlayerModel> m_player;
    // Encyclopedia entry id -> state, 0 not met yet (the player load enters every entry of the
    // table).
    base::OrderedMap<int64_t, int64_t> PokedexDic;

    engine::Event<> m_action_medal_changed;
    engine::Event<> m_on_player_loaded;
    engine::Event<> m_ReName;
    engine::Event<> on_monthly_card_change;
    engine::Event<> on_package_change;
    engine::Event<> on_player_headframe_change;
    engine::Event<> on_blackmarket_change;
    engine::Event<> on_purplemarket_change;
    engine::Event<int32_t> on_goods_purched;

    // The pending rename: the caller's callback (told the reply's code) and the name asked for.
    std::function<void(int32_t)> m_action_rename;
    std::string m_new_name;

    // The single slots of the markets: a new request replaces the waiting callback, its reply
    // calls it and clears the slot.
    using BuyResult = std::function<void(bool success, const SprotoType::BuyBlackMarketGoods::response& reply)>;
    using SplashResult = std::function<void(bool success)>;
    BuyResult Action_BuyRes;
    SplashResult Action_SplashRes;
    // The pending visit: the visited player's id and the callback that receives the record.
    using VisitResult = std::function<void(const std::shared_ptr<SprotoType::player::VisiPlayer>& record)>;
    int64_t m_visit_player_id = 0;
    VisitResult on_visit_receive;
    // The pending visit's action for a reply without the player (may be empty).
    std::function<void()> on_visit_miss;
    // Set by a reward-tier button before it claims; run after each tier reply that pays, kept.
    std::function<void()> RewardGetCallBack;

    // ---- the player load ----
    // Sends LoadPlayer (100) with the account's user id.
    void LoadPlayer();
    // The reply of 100, in the order the other managers rely on.
    void OnLoadPlayer(const SprotoType::LoadPlayer::response& body);
    // Tells the social network, Play Games and Game Center bridges that the player is loaded.
    void OnLoadOver();
    // Asks for the invited friends (GetBindFriendInfo, 133) of the loaded player.
    void CS_GetBindFriendInfo();

    // ---- profile ----
    void ReName(std::string name, std::function<void(int32_t)> on_response);
    void OnUseItemReName(const SprotoType::UseItemRename::response& body);
    // The player info panel has written the chosen id into the model already.
    // Sends the choice the player info panel has already written; `before` is the id it replaced,
    // which a refusal puts back (none: nothing to put back).
    void ChangeHead(int32_t itemId, std::optional<int32_t> before = std::nullopt);
    void ChangeFrame(int32_t itemId, std::optional<int32_t> before = std::nullopt);
    void SC_ChangeHead(const SprotoType::UpdateHeadPortrait::response& body);
    void SC_ChangeFrame(const SprotoType::UpdateHeadFrame::response& body);
    // Sends the tutorial progress of the model (GuideUpdate, 136); no reply.
    void CSGuideUpdate();
    // The ItemDefine rows of the chosen head and frame (nullptr, logged, for an id without a row).
    const table::ItemDefine* GetHeadItemInfo() const;
    const table::ItemDefine* GetFrameItemInfo() const;
    // PvP medals after a PvP battle.
    void AddMedal(int32_t medal);
    void AddExp(int32_t exp) { (void)exp; }

    // ---- new-head and new-frame markers ----
    void UpdateRedTips();
    // The markers of the player info panel, the main screen and the museum, offered by each.
    PanelViews<PlayerRedTipsView> m_redTipsViews;

    // ---- the server's error notice and the day change ----
    void OnOopsNotify(const SprotoType::OopsNotify::request& body);
    void UploadLogsToOss();
    void SCCrossDay(const SprotoType::NoticeCrossDay::request& body);

    // ---- monthly cards ----
    int32_t GetMonthlyGemUpperLimit() const;
    int32_t GetMonthlyMoreGem() const;
    int32_t MonthlyPvpTreasureBoxCount() const;
    int32_t GetDailyoGemUpperLimit() const;
    int32_t GetMoreGem(int32_t gem) const;
    bool CanMonthlyCardReceive() const;
    int32_t GetMonthlyDailyCount(int32_t zoneId) const;
    void MonthlyBuyPvpChest();
    void MonthlyCardCrossDay();
    void SC_ReceiveMonthlyCard(const SprotoType::ReceiveMonthlyCard::response& body);

    // ---- purchase counts, gift offers, exchange codes ----
    int32_t GetPurchasedCount(int32_t goodsId) const;
    void PurchaseGoods(int32_t goodsId);
    void SC_IntroduceGiftNotify(const SprotoType::IntroduceGiftNotify::request& body);

    // ---- energy, adverts, automatic play, hourglasses, crystal exchange ----
    // The callers changed the energy locally first; each sends its empty request.
    void ResumeEnergy();       // RegenEnergy, 1410
    void BuyEnergy();          // BuyEnergy, 1411
    void WatchAdsAddEnergy();  // WatchAdsAddEnergy, 1412
    // The energy check of the three energy replies: the server's count replaces the local one when
    // they differ (logged), set on the stack directly (made when there is none), and then the
    // energy's change event is raised so that what shows it follows.
    void OnRegenEnergyReply(int64_t count);
    // 1411: the energy check, one purchase fewer left (every reply is a purchase), the window's
    // remaining-purchases text and price.
    void SC_BuyEnergyResult(const SprotoType::BuyEnergy::response& body);
    // 1412: the advert's energy credited, the energy check, the advert counters, the window's
    // advert button, one point of the free-energy task.
    void SC_WatchAdsAddEnergyResult(const SprotoType::WatchAdsAddEnergy::response& body);
    // AdvProvideAi (304) for the loaded player.
    void CS_AddAiUseTime();
    // 304: the allowance left and the absolute end of automatic play.
    void SCGetAddAiUseTime(const SprotoType::AdvProvideAi::response& body);
    // 224: automatic play ends the pushed duration from now.
    void SCAiTimeSet(const SprotoType::OpenRobot::request& body);
    // HourGlassReduceTime (299). Before sending, typeId 2 shortens the running tech job of tech
    // itemId and 1 the battle-item job of item itemId by the hourglass's seconds (param_int of item
    // 8000); other typeIds only send. The hourglass itself is the caller's to take.
    void CSHourGlassReduceTime(int32_t itemId, int32_t typeId);
    // No exchange left today: BuyCoinCount has reached the entries of CrystalGetSilver.
    bool IsCrystalBuyCoinCountLimit() const;
    // CrystalBuyCoin (1424) with count = BuyCoinCount + 1.
    void CS_CrystalBuyCoin();
    // 1424: a non-zero code shows "UI_CoinPay_Fail"; code 0 takes the crystals and gives the gem
    // stones of today's exchange number before the reply, then takes the server's count.
    void SC_CrystalBuyCoin(const SprotoType::CrystalBuyCoin::response& body);

    // ---- rotating markets (type 0 the black market, 1 the purple-coin market) ----
    // Each sends first, then keeps its callback (replacing the waiting one).
    void BuyBlackShopItem(int32_t goodsId, BuyResult action_result, int32_t type);
    void SplashBlackGoods(SplashResult action_result, int32_t shoptype);
    // 146: the waiting purchase callback, told success for any code but 1, then cleared.
    void SC_BuyBlackShop(const SprotoType::BuyBlackMarketGoods::response& body);

    // ---- visits, invitations, shares ----
    // Keeps the id and the callback (replacing a pending visit), then sends GetPlayerInfo (127).
    // `miss`, when given, runs once if the reply lacks the player (the callback keeps waiting).
    void VisitPlayer(int64_t player_id, VisitResult action, std::function<void()> miss = {});
    // BindFriend (131) with the entered code.
    void CS_BindFriend(const std::string& inputCode);
    // 131: code 1 binds (m_BindStatus) and credits the items; any other code shows the error tip.
    void SC_BindFriendResult(const SprotoType::BindFriend::response& body);
    // GetBindReward (132) for a tier.
    void CS_GetBindReward(int32_t gradeId, int32_t ert);
    // 132: code 0 shows "领取失败", other codes but 1 do nothing; 1 opens the chest panel around the
    // last random chest or credits the items, then runs RewardGetCallBack.
    void SC_BindRewardResult(const SprotoType::GetBindReward::response& body);
    // 133: each invited friend entered in m_InviteInfos under its key.
    void SC_FriendInfo(const SprotoType::GetBindFriendInfo::response& body);
    // ShareGame (1413) of a finished share.
    void CSShareGame(int32_t type, int32_t id);
    // 1413: the awards when the share paid; one point of the share task in every case.
    void SC_ShareGame(const SprotoType::ShareGame::response& body);
    // 1416: the awards, one more invitation step, the main screen's social block.
    void SC_GetFacebookInviteAward(const SprotoType::GetFacebookInviteAward::response& body);
    // 1418: the awards when the share paid.
    void SC_GetFaceBookMainShareAward(const SprotoType::GetFacebookMainShareAward::response& body);

    // ---- encyclopedia ----
    // GetPokedex (120) for the logged-in account.
    void CSGetPokedex();
    // UnlockPokedex (121); no reply.
    void CSUnlockPokedex(int32_t pokedexid);
    // From the battle screen at its opening and at each wave start: the type ids of a kind (1
    // enemies, 2 terrain objects, 3 towers) that appear. Only a live campaign battle unlocks.
    void ShowNewTips(int32_t type, const std::vector<int32_t>& typeIDList);
    // The first sight of a type id of a kind unlocks its whole group once, in table order.
    void ChooseToAddTips(int32_t typeId, int32_t pokedexType);
    // The encyclopedia's marks: the registered view, else the panel itself when it has one.
    PokedexMarkersView* PokedexMarkers();
    // True while the map is empty; otherwise whether the entry is met (an id it lacks: false).
    bool IsPokedexFirstAppear(int32_t pokedexId) const;
    // The monster row of an enemy entry, else an empty row.
    table::MonsterDefine GetMonsterInfo(int32_t pokedexId) const;
    // The tower row of a tower entry's Typeid, else an empty row.
    table::TowerDefine GetTowerInfo(int32_t pokedexId) const;

    // ---- the panels refreshed directly (player/PlayerViews.h), offered by each panel ----
    PanelViews<BuyEnergyView> m_buyEnergyViews;
    PanelViews<BuyCoinView> m_buyCoinViews;
    PanelViews<SocialBlockView> m_socialViews;
    PanelViews<PokedexTipsView> m_pokedexTipsViews;
    PanelViews<PokedexMarkersView> m_pokedexMarkerViews;
    PanelViews<PokedexRedPointView> m_pokedexRedPointViews;

    SocialBlockView* SocialBlock(UIPanel panel) const { return m_socialViews.Get(panel); }

private:
    // A head or frame choice sent and not answered yet, with the id it replaced.
    struct PendingChoice {
        int32_t chosen = 0;
        std::optional<int32_t> before;
    };
    void AnswerChoice(std::deque<PendingChoice>& pending, int32_t PlayerModel::*field, bool accepted);
    std::deque<PendingChoice> m_headChoices;
    std::deque<PendingChoice> m_frameChoices;
};
