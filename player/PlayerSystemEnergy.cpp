// The player manager's energy, adverts, automatic play, hourglasses and crystal exchange. The
// callers change the energy locally first (regeneration, purchase, advert); each reply carries the
// server's count, which wins.
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "commerce/TaskSystem.h"
#include "config/CommonRules.h"
#include "config/Config.h"
#include "core/GameTime.h"
#include "modes/PersonalRules.h"
#include "player/EnergyRules.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/PlayerSystemParts.h"
#include "player/WorkerSysten.h"
#include "protocol/battle/campaign.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/meta/energy.h"
#include "protocol/meta/shop.h"

using playersystem::Held;
using playersystem::Send;
using playersystem::Tables;

namespace {

constexpr int32_t kEnergy = static_cast<int32_t>(ItemId::Energy);
// Task kinds of the account tasks these replies advance.
constexpr int32_t kTaskGetFreeEnergy = 38;

const table::CommonDefine* CommonRow() { return Tables() ? Tables()->GetCommon() : nullptr; }

}  // namespace

// ---- energy --------------------------------------------------------------------------------

void PlayerSystem::ResumeEnergy() { Send(SprotoType::RegenEnergy::request()); }

void PlayerSystem::BuyEnergy() { Send(SprotoType::BuyEnergy::request()); }

void PlayerSystem::WatchAdsAddEnergy() { Send(SprotoType::WatchAdsAddEnergy::request()); }

void PlayerSystem::OnRegenEnergyReply(int64_t count) {
    if (!m_player) return;
    // Written on the stack itself: the server's word corrects the count and is no gain or loss
    // (no tip, no analytics), yet a change is announced so that every screen showing the energy
    // follows it. A player without a stack gets one, as every stack is made on first use.
    auto it = m_player->m_items.find(kEnergy);
    const int64_t local = it == m_player->m_items.end() ? 0 : it->second.m_count;
    const int32_t server = Held(player::ReconcileEnergy(local, count), "the server's energy");
    if (it == m_player->m_items.end()) {
        m_player->m_items.insert({kEnergy, ItemModel(kEnergy, server)});
    } else {
        it.value().m_count = server;
    }
    if (server != local && ItemSystem::Instance) ItemSystem::Instance->InvokChangeEvent(kEnergy);
}

void PlayerSystem::SCRegenEnergy(const SprotoType::RegenEnergy::response& reply) {
    // A reply without its count says nothing about the server's energy: the local count stays.
    // Its regeneration time and purchases left are not read.
    if (!reply.HasCount()) return;
    OnRegenEnergyReply(reply.count());
}

void PlayerSystem::SC_BuyEnergyResult(const SprotoType::BuyEnergy::response& body) {
    if (!m_player) return;
    if (body.HasEnergy()) OnRegenEnergyReply(body.energy());
    // The reply has no result code: every reply is a purchase, also one whose count agrees.
    if (m_player->m_energy_left_buy_count > INT32_MIN) m_player->m_energy_left_buy_count -= 1;
    if (BuyEnergyView* window = m_buyEnergyViews.Get(UIPanel::WinBuyEnergy)) {
        window->SetBuyTimeLeft(Corvane::UILocalize::Get("UI_LiverPay_Limit", m_player->m_energy_left_buy_count));
        window->UpdatePrice();
    }
}

void PlayerSystem::SC_WatchAdsAddEnergyResult(const SprotoType::WatchAdsAddEnergy::response& body) {
    if (!m_player) return;
    // 1. The advert's energy locally, then 2. the server's count over it.
    if (const table::CommonDefine* common = CommonRow(); common && ItemSystem::Instance)
        ItemSystem::Instance->AddItem(kEnergy, common->ADGetPower, true);
    if (body.HasEnergy()) OnRegenEnergyReply(body.energy());
    // 3. A field the reply lacks leaves the counter it would set.
    if (body.HasCount()) m_player->m_ads_playcount = Held(body.count(), "the adverts watched");
    if (body.HasStop_ads_time()) m_player->m_ads_end_time = Held(body.stop_ads_time(), "the advert's end");
    if (body.HasStart_ads_time()) m_player->m_ads_start_time = Held(body.start_ads_time(), "the advert's start");
    // 4.
    if (BuyEnergyView* window = m_buyEnergyViews.Get(UIPanel::WinBuyEnergy))
        window->ResetAdsButton(m_player->m_ads_start_time, m_player->m_ads_end_time);
    // 5.
    if (TaskSystem::Instance) TaskSystem::Instance->AddPoint(kTaskGetFreeEnergy, 1, 0);
}

// ---- automatic play ------------------------------------------------------------------------

void PlayerSystem::CS_AddAiUseTime() {
    SprotoType::AdvProvideAi::request request;
    request.uid(m_player ? m_player->m_player_id : 0);
    Send(request);
    base::LogError("看广告添加AI使用时间");
}

void PlayerSystem::SCGetAddAiUseTime(const SprotoType::AdvProvideAi::response& body) {
    if (!m_player) return;
    if (body.HasAi_remain()) m_player->m_ads_times = Held(body.ai_remain(), "the automatic play's allowance");
    // An absolute time.
    if (body.HasEnd_ts()) m_player->m_ai_time_end = Held(body.end_ts(), "the automatic play's end");
    base::LogError("看广告添加AI使用时间" + std::to_string(m_player->m_ai_time_end));
}

void PlayerSystem::SCAiTimeSet(const SprotoType::OpenRobot::request& body) {
    if (!m_player) return;
    // A duration from now.
    m_player->m_ai_time_end =
        Held(modes::AutoPlayEnd(body.advai_end_ts(), GameTime::GameSystemTime()), "the automatic play's end");
    base::LogInfo(
        base::Format("<color=#ff00ffff>{0}{1}</color>", "SystemApoint AI Start Time", m_player->m_ai_time_end));
}

// ---- hourglasses ---------------------------------------------------------------------------

namespace {

// Item 8000's seconds; 0 (its lookup logs) when the tables lack the row.
int32_t HourglassSeconds() {
    const table::ItemDefine* hourglass =
        Tables() ? Tables()->GetItemByid(static_cast<int32_t>(ItemId::TimeProp)) : nullptr;
    return hourglass ? hourglass->param_int : 0;
}

}  // namespace

void PlayerSystem::CSHourGlassReduceTime(int32_t itemId, int32_t typeId) {
    WorkerSysten* workers = WorkerSysten::Instance;
    WorkingModel* job = nullptr;
    if (workers && typeId == 2) job = workers->GetWorkingTech(itemId);
    if (workers && typeId == 1) job = workers->GetWorkingProp(itemId);
    if (job) job->m_upgrade_time = Held(int64_t{job->m_upgrade_time} - HourglassSeconds(), "an upgrade's length");
    SprotoType::HourGlassReduceTime::request request;
    request.id(itemId);
    request.typeid_(typeId);
    Send(request);
}

// ---- crystal exchange ----------------------------------------------------------------------

bool PlayerSystem::IsCrystalBuyCoinCountLimit() const {
    const table::CommonDefine* common = CommonRow();
    const size_t offers = common ? common->CrystalGetSilver.size() : 0;
    const int32_t done = m_player ? m_player->BuyCoinCount : 0;
    return done >= 0 && static_cast<size_t>(done) >= offers;
}

void PlayerSystem::CS_CrystalBuyCoin() {
    SprotoType::CrystalBuyCoin::request request;
    request.count(int64_t{m_player ? m_player->BuyCoinCount : 0} + 1);
    Send(request);
}

void PlayerSystem::SC_CrystalBuyCoin(const SprotoType::CrystalBuyCoin::response& body) {
    if (body.code() != 0) {
        playersystem::TipsRed("UI_CoinPay_Fail");
        return;
    }
    if (!m_player) return;
    // The exchange the server accepted is the one numbered by the count before its reply.
    const int32_t n = m_player->BuyCoinCount;
    const table::CommonDefine* common = CommonRow();
    std::optional<table::CommonRules::SilverOffer> offer;
    if (common) offer = table::CommonRules::SilverPurchase(*common, n);
    if (!offer) {
        base::LogWarning(
            base::Format("crystal exchange {0} has no price and gem stones: nothing is taken or given", n));
    } else if (ItemSystem* items = ItemSystem::Instance) {
        items->UseItem(ItemId::Crystal, offer->crystals, true);
        items->AddItem(static_cast<int32_t>(ItemId::GemStone), offer->silver, true);
    }
    if (body.HasCurrent_count()) m_player->BuyCoinCount = Held(body.current_count(), "the crystal exchanges");
    if (BuyCoinView* window = m_buyCoinViews.Get(UIPanel::WinBuyCoin)) window->UpdateShow();
}
