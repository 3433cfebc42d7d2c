#pragma once
// The player manager: it sends the player load after the log-in, builds the player model from the
// reply (its order is the contract every other manager starts from), and carries the player-level
// requests and replies: rename, head portrait and frame, tutorial progress, PvP medals, the
// server's error notice, the day change, the monthly cards, purchase counts, gift offers and
// exchange codes, and the energy regeneration.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/OrderedMap.h"
#include "core/ui/UIPanel.h"
#include "engine/Event.h"
#include "net/BoundManager.h"
#include "net/dispatch/PlayerSystemHandlers.h"
#include "player/PlayerModel.h"
#include "protocol/meta/account.h"
#include "protocol/meta/profile.h"
#include "protocol/meta/shop.h"

// The head and frame "new" markers of a panel. The player info panel, the main screen and the
// museum implement it and register while they are open (PlayerSystem::SetRedTipsView); a panel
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

// The main screen's Facebook panel; the social block of the main screen implements it and
// registers (PlayerSystem::SetMainFBView).
class MainFBView {
public:
    virtual ~MainFBView() = default;
    // Shows and fills the main screen's Facebook panel.
    virtual void UpdateFBShow() = 0;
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
    void SCRegenEnergy(const SprotoType::RegenEnergy::response& reply) override;

    // ---- state ----
    // UTC time of the last player load, "yyyy-MM-dd__HH:mm:ss", and its date, "yyyy-MM-dd".
    std::string m_loginTime;
    std::string m_loginDate;
    // Absent before the first player load; each load replaces it.
    std::unique_ptr<PlayerModel> m_player;
    // Encyclopedia entry id -> state (the player load fills it).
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
    void ChangeHead(int32_t itemId);
    void ChangeFrame(int32_t itemId);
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
    // Registers (nullptr: removes) the markers of the player info panel, the main screen or the
    // museum.
    void SetRedTipsView(UIPanel panel, PlayerRedTipsView* view);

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

    // ---- energy ----
    // Sends the empty regeneration request (RegenEnergy, tag 1410).
    void ResumeEnergy();
    // The regeneration reply: the server's count replaces the local one when they differ (logged).
    void OnRegenEnergyReply(int64_t count);

    // ---- stand-in until the main screen's views land: its Facebook panel (nullptr removes it) ----
    void SetMainFBView(MainFBView* view) { m_mainFBView = view; }
    MainFBView* MainFB() const { return m_mainFBView; }

private:
    std::map<UIPanel, PlayerRedTipsView*> m_redTipsViews;
    MainFBView* m_mainFBView = nullptr;
};
