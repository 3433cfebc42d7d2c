/*
 * Sends the player-level requests and applies their replies to the one PlayerModel in m_player,
 * which OnLoadPlayer builds anew at each load. Handlers change the model first and raise an event
 * afterwards, so listeners read the new values from the model. Replies are matched to requests in
 * two ways: a rename waits in a single slot, while head and frame choices wait in queues answered
 * oldest first. Before the first load there is no model, and the methods that need one return
 * early or answer with a neutral value. Card benefits are worked out from the card dictionary at
 * each call, and purchase counts are read from the kept record.
 */
#include "player/PlayerSystem.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/ChestHelper.h"
#include "commerce/PurchaseRules.h"
#include "core/ChannelType.h"
#include "core/ClientRoot.h"
#include "core/Common.h"
#include "core/DateTime.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/DialogArgs.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "modes/PersonalRules.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "net/NetConnection.h"
#include "net/NetManager.h"
#include "net/login/AccountSystem.h"
#include "player/Accessors.h"
#include "player/ConfigFormulas.h"
#include "player/EnergyRules.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystemParts.h"
#include "player/PossessionRules.h"
#include "protocol/meta/energy.h"
#include "protocol/meta/guide.h"
#include "protocol/meta/social.h"
#include "protocol/player/possessions.h"
#include "pvp/GrooveRules.h"
#include "pvp/NoticeSystem.h"
#include "pvp/PvpSystem.h"
#include "services/ChannelReports.h"
#include "services/ChannelSdks.h"
#include "services/FBManager.h"
#include "services/GCManager.h"
#include "services/GPManager.h"
#include "services/PlatformServiceManager.h"
#include "services/SdkEventHandles.h"
#include "services/log/AliyunOssController.h"

namespace {

int32_t Channel() { return static_cast<int32_t>(Setting::ChannelType); }

using accessors::ServerId;

using playersystem::Send;
using playersystem::Tables;
using playersystem::TipsRed;

// Single precision, then rounded down: a card's percentage on a base value. A result beyond the
// 32-bit range (a script's or a table's extreme) is held at its end rather than converted.
int32_t WithPercent(int32_t value, int32_t percent) {
    // A value of 50 with percent 25 gives 50 * 1.25 = 62.5, returned as 62. A float holds whole
    // numbers exactly only up to 16777216, so 16777217 with percent 0 comes back as 16777216.
    const float factor = 1.0f + static_cast<float>(percent) / 100.0f;
    const float result = std::floor(static_cast<float>(value) * factor);
    // Both range checks have to precede the cast, because converting an out-of-range float to an
    // integer is undefined. The test is written negated because every ordered comparison with NaN
    // is false.
    if (!(result > -2147483648.0f)) return INT32_MIN;  // also NaN
    // INT32_MAX itself has no float representation; the nearest float is 2147483648, so the bound
    // is tested with >= against that number.
    if (result >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(result);
}

}  // namespace

// ---- the player load -----------------------------------------------------------------------

void PlayerSystem::LoadPlayer() {
    SprotoType::LoadPlayer::request request;
    // Without an account manager the request still goes out, with user id 0.
    request.uid(AccountSystem::Instance ? AccountSystem::Instance->m_user_id : 0);
    Send(request);
}

void PlayerSystem::OnLoadPlayer(const SprotoType::LoadPlayer::response& body) {
    const std::shared_ptr<SprotoType::player::Player>& player = body.player();
    if (!player) {
        // Nothing to build a model from: the previous model, if any, stays.
        base::LogError("LoadPlayer reply without the player record");
        return;
    }

    // 1. The load's time stamps, in UTC: the game clock counts Unix seconds.
    const std::string stamp = DateTime::FromSeconds(GameTime::GameSystemTime()).ToString();  // yyyy-MM-dd HH:mm:ss
    // The first ten characters are the date, index 10 is the space and the clock time starts at
    // 11. UploadLogsToOss uses both strings, so they change only with a load that brought a player
    // record.
    m_loginDate = stamp.substr(0, 10);
    m_loginTime = m_loginDate + "__" + stamp.substr(11);

    // 2. The museum's record, the record's own object.
    const std::shared_ptr<SprotoType::player::Personal>& personal = player->personal();
    if (MuseumSystem::Instance) MuseumSystem::Instance->SetMuseum(personal ? personal->museum() : nullptr);

    // 3. A new model, kept first and filled then: managers called while it fills find it.
    m_player = std::make_unique<PlayerModel>();
    // The assignment above has destroyed the previous model, so a raw pointer or reference into it
    // must not be kept across a reload.
    m_player->Init(player);
    // 4.
    m_player->m_creatTime = static_cast<int32_t>(player->create_ts());
    // 5.
    if (AccountSystem::Instance) AccountSystem::Instance->OnLoadFinish();
    // 6.
    OnLoadOver();
    // 7.
    if (NoticeSystem::Instance) NoticeSystem::Instance->OnCSGetNoticeInfo();
    if (BattlePassSystem::Instance) BattlePassSystem::Instance->On_CSGetBattlePass();
    // 8.
    m_on_player_loaded.Raise();

    // 9. Channel reports.
    const int32_t channel = Channel();
    // Filled after the loaded event, so it carries the model as the listeners left it. The same
    // object is used again below for a new role.
    channelsdk::PlayerReport report;
    report.playerId = std::to_string(m_player->m_player_id);
    report.name = m_player->m_name;
    report.serverId = std::to_string(ServerId());
    // The level reported is the museum's, and 0 when the record has no personal part or no museum.
    report.level = personal && personal->museum() ? personal->museum()->level() : 0;
    report.uid = player->uid();
    report.createTime = m_player->m_creatTime;
    channelsdk::ReportPlayerLoad(channel, report);

    // 10. A new account's role creation.
    if (!body.newborn()) {
        base::LogInfo("loadplayer");
        return;
    }
    // Only some channels' reports name the server (a lookup that logs a missing row).
    if (channelsdk::NewRoleNamesServer(channel))
        if (const table::ServersDefine* server = Tables() ? Tables()->GetServersByid(ServerId()) : nullptr)
            report.serverName = server->Name;
    // serverName is set only on this path; the load report above went out without it.
    channelsdk::ReportNewRole(channel, report);
}

void PlayerSystem::OnLoadOver() {
    if (PlatformServiceManager::Instance) PlatformServiceManager::Instance->Login();
    if (FBManager::Instance) FBManager::Instance->OnPlayerLoad();
    if (GPManager::Instance) GPManager::Instance->OnPlayerLoad();
    if (GCManager::Instance) GCManager::Instance->OnPlayerLoad();
}

void PlayerSystem::CS_GetBindFriendInfo() {
    SprotoType::GetBindFriendInfo::request request;
    // Before the first load the request carries player id 0.
    request.playerId(m_player ? m_player->m_player_id : 0);
    Send(request);
}

// ---- profile -------------------------------------------------------------------------------

void PlayerSystem::ReName(std::string name, std::function<void(int32_t)> on_response) {
    // The name is kept here because a successful reply is applied from m_new_name and not from
    // anything in the reply.
    m_action_rename = std::move(on_response);
    m_new_name = std::move(name);
    SprotoType::UseItemRename::request request;
    request.name(m_new_name);
    request.item_id(1);
    Send(request);
}

void PlayerSystem::OnUseItemReName(const SprotoType::UseItemRename::response& body) {
    const int32_t code = static_cast<int32_t>(body.code());
    // One waiting callback, cleared by its reply.
    std::function<void(int32_t)> callback = std::move(m_action_rename);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. Doing this
    // before the call lets a callback store a new one without it being erased on return.
    m_action_rename = nullptr;
    // Refusals reach the callback too. On success it runs before the model changes and still sees
    // the old name and rename count; code that needs the new name should listen to m_ReName.
    if (callback) callback(code);
    if (code != 0 || !m_player) return;
    // Priced by the renames done before this one.
    if (std::optional<ItemModel> cost = player::RenameCost(m_player->m_rename_count)) {
        if (ItemSystem::Instance) ItemSystem::Instance->UseItem(cost->m_id, cost->m_count, false);
    }
    m_player->m_name = m_new_name;
    m_player->m_rename_count += 1;
    m_ReName.Raise();
}

void PlayerSystem::ChangeHead(int32_t itemId, std::optional<int32_t> before) {
    SprotoType::UpdateHeadPortrait::request request;
    request.id(itemId);
    Send(request);
    // Each request sent must add exactly one entry, even without a `before`, because AnswerChoice
    // matches replies by position alone. A missing entry would shift all later answers onto the
    // wrong choice.
    m_headChoices.push_back({itemId, before});
}

void PlayerSystem::ChangeFrame(int32_t itemId, std::optional<int32_t> before) {
    SprotoType::UpdateHeadFrame::request request;
    request.id(itemId);
    Send(request);
    // Frames have a queue of their own, so a head reply arriving in between cannot use up a
    // frame's entry.
    m_frameChoices.push_back({itemId, before});
}

// The replies come in request order, so the oldest choice waiting is the one answered. A refusal
// puts back the id it replaced, unless the player has chosen again since.
void PlayerSystem::AnswerChoice(std::deque<PendingChoice>& pending, int32_t PlayerModel::*field, bool accepted) {
    // With no choice waiting there is nothing to restore: an acceptance is still announced, a
    // refusal is ignored.
    if (pending.empty()) {
        if (accepted) on_player_headframe_change.Raise();
        return;
    }
    // Copied, since pop_front destroys the entry. It leaves the queue before the event is raised,
    // so a listener that makes a new choice finds the queue already up to date.
    const PendingChoice choice = pending.front();
    pending.pop_front();
    if (accepted) {
        on_player_headframe_change.Raise();
        return;
    }
    // Example: the head goes from 5 to 7 and then to 9. If 7 is refused, the field holds 9, not 7,
    // so the later choice stays. get() is needed because unique_ptr has no ->* operator.
    if (!m_player || !choice.before || m_player.get()->*field != choice.chosen) return;
    m_player.get()->*field = *choice.before;
    on_player_headframe_change.Raise();
}

void PlayerSystem::SC_ChangeHead(const SprotoType::UpdateHeadPortrait::response& body) {
    AnswerChoice(m_headChoices, &PlayerModel::m_headId, body.code() == 0);
}

void PlayerSystem::SC_ChangeFrame(const SprotoType::UpdateHeadFrame::response& body) {
    AnswerChoice(m_frameChoices, &PlayerModel::m_frameId, body.code() == 0);
}

void PlayerSystem::CSGuideUpdate() {
    if (!m_player) return;
    SprotoType::GuideUpdate::request request;
    // Without stored progress the request is still sent, with the field left unset.
    if (m_player->m_guide_progress) request.guide_progress(m_player->m_guide_progress);
    Send(request);
}

const table::ItemDefine* PlayerSystem::GetHeadItemInfo() const {
    if (!m_player || !Tables()) return nullptr;
    return Tables()->GetItemByid(m_player->m_headId);
}

const table::ItemDefine* PlayerSystem::GetFrameItemInfo() const {
    if (!m_player || !Tables()) return nullptr;
    return Tables()->GetItemByid(m_player->m_frameId);
}

void PlayerSystem::AddMedal(int32_t medal) {
    // A change of 0 returns before the event and the score report, so listeners hear nothing of
    // it.
    if (medal == 0 || !m_player) return;
    base::LogInfo("AddMedal:" + std::to_string(medal));
    // Added in 64 bits so the sum cannot overflow before it is clamped: 30 medals with a change of
    // -50 give -20, stored as 0.
    const int64_t sum = int64_t{m_player->m_medal} + medal;
    m_player->m_medal = static_cast<int32_t>(sum < 0 ? 0 : (sum > INT32_MAX ? INT32_MAX : sum));
    // The grade comes from the clamped total and is set before the event, so listeners see medals
    // and grade that match. Without tables it is 0.
    m_player->m_grade = Tables() ? static_cast<int32_t>(player::ArenaGrade(m_player->m_medal, Tables()->Arena)) : 0;
    m_action_medal_changed.Raise();
    if (PlatformServiceManager::Instance) PlatformServiceManager::Instance->SetScore(m_player->m_medal);
}

// ---- markers -------------------------------------------------------------------------------

void PlayerSystem::UpdateRedTips() {
    if (!m_player) return;
    const bool newFrame = !m_player->m_NewGetFrame.empty();
    const bool newHead = !m_player->m_NewGetHead.empty();
    const bool any = newFrame || newHead;
    // A panel that is not registered yields null and is skipped; nothing is remembered for it.
    auto view = [this](UIPanel panel) { return m_redTipsViews.Get(panel); };
    if (PlayerRedTipsView* info = view(UIPanel::InfoPlayer)) {
        // False is passed on as well as true, so a marker goes out once its list has been emptied.
        info->ShowRedTip(RedTipMarker::NewFrame, newFrame);
        info->ShowRedTip(RedTipMarker::NewHead, newHead);
        info->ShowRedTip(RedTipMarker::New, any);
    }
    if (PlayerRedTipsView* main = view(UIPanel::Main)) main->ShowRedTip(RedTipMarker::Head, any);
    if (PlayerRedTipsView* museum = view(UIPanel::Museum)) museum->ShowRedTip(RedTipMarker::Head, any);
}

// ---- the server's error notice -------------------------------------------------------------

void PlayerSystem::OnOopsNotify(const SprotoType::OopsNotify::request& body) {
    // Comes before the field check because even a push without fields must upload the logs.
    UploadLogsToOss();
    // A push without a body decodes as a record with no field: the upload alone.
    if (!body.HasCode() && !body.HasOtype()) return;
    // Captures nothing, so it does not depend on this manager still existing when the window runs
    // it. The channel is read at that moment too.
    std::function<void()> ok = [] {
        ClientRoot::ReloadLevel();
        channelsdk::AfterErrorNoticeRestart(Channel());
    };
    // The window shows the code field as its text; otype only helps decide whether there is a
    // notice at all.
    UIManager::Open<UIPanel::WinOops>({.message = std::string(body.code()), .ok = std::move(ok)});
}

void PlayerSystem::UploadLogsToOss() {
    // Both strings come from the last player load and are empty until the first one.
    AliyunOssController::UploadLogFile(m_loginDate, EngineLogCapture::kTempLog, m_loginTime);
    AliyunOssController::UploadLogFile(m_loginDate, EngineLogCapture::ItemLogName(), "");
    AliyunOssController::UploadLog();
    AliyunOssController::DeleteExpireLogFiles();
}

// ---- the day change ------------------------------------------------------------------------

void PlayerSystem::SCCrossDay(const SprotoType::NoticeCrossDay::request&) {
    // The push's day number is not needed.
    if (!m_player) return;
    const table::CommonDefine* common = Tables() ? Tables()->GetCommon() : nullptr;
    PveSystem* pve = PveSystem::Instance;
    // 1, 2.
    if (pve) {
        pve->GetGemToday = 0;
        // Attempts are only topped up: with a maximum of 5, a remainder of 2 becomes 5, but a
        // remainder of 7 stays 7.
        if (common && pve->DungenAttackRemain < common->DungenMaxCount)
            pve->DungenAttackRemain = common->DungenMaxCount;
    }
    // 3. The kept record's dungeon purchases; the record's own copies of today's gem stones and of
    // the attempts follow the campaign manager's, as the mode rules read the record.
    if (m_player->playerData && m_player->playerData->personal()) {
        SprotoType::player::Personal& personal = *m_player->playerData->personal();
        if (common) {
            modes::DungeonAndGemsDayChange(personal, *common);
        } else {
            // Without the common row the daily maximum is unknown, so only the purchase count is
            // reset.
            personal.buy_dungen_count(0);
        }
    }
    // 4.
    MonthlyCardCrossDay();
    // 5.
    if (MuseumSystem::Instance) MuseumSystem::Instance->DailyReset();
    // 6. The purple market's count of refreshes used is kept: only what is left is refilled.
    m_player->BlackShopAlreadyRefNum = 0;
    // When the table gives no total, the number left stays as it was instead of falling to 0. The
    // same holds for the purple market below.
    if (std::optional<int32_t> total = player::TotalRefreshCount()) m_player->BlackShopRefLeftNumber = *total;
    if (std::optional<int32_t> total = player::TotalPurpleRefreshCount()) m_player->PurpleShopRefLeftNumber = *total;
    // 7.
    if (pve) pve->ResetClimbingTowerByDay();
    // 8.
    if (BattlePassSystem::Instance) BattlePassSystem::Instance->On_CSGetBattlePass();
}

// ---- monthly cards -------------------------------------------------------------------------

namespace {

// Nothing is cached, so a change in monthlyCardDict shows at the next call. Without a model, cards
// or tables the result is a default benefits record.
commerce::ActiveCardBenefits Benefits(const PlayerModel* player) {
    if (!player || !player->monthlyCardDict || !Tables()) return {};
    return commerce::ActiveBenefits(*player->monthlyCardDict, *Tables());
}

}  // namespace

// This is a percentage and not a number of gems: GetDailyoGemUpperLimit passes it to WithPercent.
// GetMonthlyMoreGem is used the same way by GetMoreGem.
int32_t PlayerSystem::GetMonthlyGemUpperLimit() const {
    return static_cast<int32_t>(Benefits(m_player.get()).GemUpperLimit);
}
int32_t PlayerSystem::GetMonthlyMoreGem() const { return static_cast<int32_t>(Benefits(m_player.get()).MoreGem); }
int32_t PlayerSystem::MonthlyPvpTreasureBoxCount() const {
    return static_cast<int32_t>(Benefits(m_player.get()).TreasureBoxCount);
}

int32_t PlayerSystem::GetDailyoGemUpperLimit() const {
    const int32_t stars = PveSystem::Instance ? PveSystem::Instance->Star() : 0;
    // A star count without a cap gives 0, which no percentage can raise. A cap of 200 with a card
    // percentage of 50 gives 300.
    const int32_t cap = player::DailyoGemUpperLimit(stars).value_or(0);
    return WithPercent(cap, GetMonthlyGemUpperLimit());
}

// Returns the whole amount, base included: 80 gems at 25 percent give 100, not the extra 20.
int32_t PlayerSystem::GetMoreGem(int32_t gem) const { return WithPercent(gem, GetMonthlyMoreGem()); }

bool PlayerSystem::CanMonthlyCardReceive() const {
    if (!m_player || !m_player->monthlyCardDict || !Tables()) return false;
    return commerce::CardCollectMarker(*m_player->monthlyCardDict, *Tables());
}

int32_t PlayerSystem::GetMonthlyDailyCount(int32_t zoneId) const {
    if (!m_player || !m_player->monthlyCardDict || !Tables()) return 0;
    return static_cast<int32_t>(commerce::ActiveDailyZoneExtra(*m_player->monthlyCardDict, *Tables(), zoneId));
}

void PlayerSystem::MonthlyBuyPvpChest() {
    if (!PvpSystem::Instance || !PvpSystem::Instance->TreasureBoxDic || !Tables() || !Tables()->GetCommon()) return;
    // The box count is taken from the cards at this moment, so a newly obtained card counts only
    // once it is in monthlyCardDict.
    pvp::OpenMonthlyCardGrooves(*PvpSystem::Instance->TreasureBoxDic, Tables()->GetCommon()->PvpChestBaseCount,
                                MonthlyPvpTreasureBoxCount());
}

void PlayerSystem::MonthlyCardCrossDay() {
    if (!m_player || !m_player->monthlyCardDict) return;
    commerce::CardsDayChange(*m_player->monthlyCardDict, GameTime::GameSystemTime());
    // Raised after the cards have been updated, whether or not any of them changed.
    on_monthly_card_change.Raise();
}

void PlayerSystem::SC_ReceiveMonthlyCard(const SprotoType::ReceiveMonthlyCard::response& body) {
    if (body.code() != 0) return;
    if (m_player && body.monthly_card_info()) {
        // A model may have no card dictionary yet, so it is created for the first card.
        if (!m_player->monthlyCardDict) m_player->monthlyCardDict = std::make_shared<MonthlyCardMap>();
        commerce::PutCard(*m_player->monthlyCardDict, body.monthly_card_info());
    }
    // Without a game object the chest display is skipped, but the card is already stored and the
    // event below is still raised.
    if (engine::GameObject* self = gameObject()) {
        ChestHelper* helper = XUtility::AddMissingComponent<ChestHelper>(self);
        // The contents have to be set before OpenChest, which is not given any items itself.
        helper->SetItems(Common::ConvertToItemModels(&body.items()), {}, Common::ConverToChestList(&body.chests()),
                         false);
        helper->UseNotInChestItems(true);
        helper->OpenChest(true, nullptr, true);
    }
    on_monthly_card_change.Raise();
}

// ---- purchase counts, gift offers, exchange codes ------------------------------------------

// The counts live where the purchase rules keep them, in the kept record's personal part; the
// model's m_purchaseRecords follows every purchase, so both read the same.
int32_t PlayerSystem::GetPurchasedCount(int32_t goodsId) const {
    if (!m_player || !m_player->playerData || !m_player->playerData->personal()) return 0;
    return static_cast<int32_t>(commerce::PurchaseCount(*m_player->playerData->personal(), goodsId));
}

void PlayerSystem::PurchaseGoods(int32_t goodsId) {
    if (!m_player) return;
    // A model without a record (or a record without its personal part) gets one: the purchase
    // must be counted where it is read.
    if (!m_player->playerData) m_player->playerData = std::make_shared<SprotoType::player::Player>();
    SprotoType::player::Personal& personal = m_player->playerData->mutable_personal();
    // Counts in the record first, then copies the resulting total into the model. Reading it back,
    // rather than adding one to the model's own number, keeps the two from drifting apart.
    commerce::CountPurchase(personal, goodsId);
    m_player->m_purchaseRecords[goodsId] = static_cast<int32_t>(commerce::PurchaseCount(personal, goodsId));
    // Raised last, so a listener calling GetPurchasedCount already gets the new count.
    on_goods_purched.Raise(goodsId);
}

void PlayerSystem::SC_IntroduceGiftNotify(const SprotoType::IntroduceGiftNotify::request& body) {
    if (!m_player || !body.introduce_info()) return;
    m_player->InitIntroduceGift({body.introduce_info()});
}

void PlayerSystem::SCExchangeCode(const SprotoType::ExchangeCode::response& body) {
    const int64_t code = body.code();
    // Codes 1 to 3 share one tip and 4 has its own. Any other value, such as 5 or -1, shows no
    // tip.
    if (code == 0) {
        TipsRed("Cdkey_Tips_OK");
    } else if (code >= 1 && code <= 3) {
        TipsRed("Cdkey_Tips_Error");
    } else if (code == 4) {
        TipsRed("Cdkey_Tips_Repeat");
    }
    // Runs for every code, including those without a tip, so the waiting display does not stay up
    // after the reply.
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(false);
}
