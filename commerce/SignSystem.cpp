/*
 * Runs the daily sign-in, from the countdown to the next sign day through to crediting the reward.
 * SignSymbol is true once the current day is claimed: SC_GetReward sets it, and CheckDayChange
 * clears it and advances CurrentSignId when the countdown runs out. The countdown comes from the
 * server's second held in m_next_ts, which has to be requested again after each day change.
 */
#include "commerce/SignSystem.h"

#include <memory>
#include <vector>

#include "base/Format.h"
#include "base/Log.h"
#include "commerce/CommercePanelArgs.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ItemModel.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/PlayerSystemParts.h"
#include "protocol/meta/tasks.h"
#include "services/AppsFlyerHandle.h"

namespace {

using accessors::LoadedPlayerId;

}  // namespace

// Also latches IsRepeatSign, which is not cleared here, so GetSignItemId keeps adding kCycle from
// then on, whatever day it is given.
bool SignSystem::RepeatTest(int32_t n) {
    // Single precision, as the day numbers were always tested: above 1 means day 29 on.
    const bool repeat = static_cast<float>(n) / static_cast<float>(kCycle) > 1.0f;
    if (repeat) IsRepeatSign = true;
    return repeat;
}

int32_t SignSystem::GetSignDay(int32_t n) {
    // With a cycle of 28, day 29 gives 1, while day 28 gives remainder 0 and is mapped back to 28.
    const int32_t day = n % kCycle;
    return day == 0 ? kCycle : day;
}

int32_t SignSystem::GetSignItemId(int32_t n) {
    // Must run before IsRepeatSign is read below. Day 30 gives 2 + 28 = row 30; day 60 gives 4 +
    // 28 = row 32, so the second set of rows repeats.
    RepeatTest(n);
    return GetSignDay(n) + (IsRepeatSign ? kCycle : 0);
}

void SignSystem::CS_SignGet() {
    SprotoType::SignGetReward::request request;
    request.uid(LoadedPlayerId());
    playersystem::Send(request);
}

void SignSystem::CS_GetNextSignTime() {
    SprotoType::SignGetTimestamp::request request;
    request.uid(LoadedPlayerId());
    playersystem::Send(request);
}

void SignSystem::SC_NextSignTime(const SprotoType::SignGetTimestamp::response& reply) {
    // Both as 32-bit seconds. The countdown is kept as the server's second itself and read
    // against the game clock each frame: a fixed step per rendered frame would reach the next day
    // early at any frame rate above 15 and offer a claim the server refuses.
    m_next_ts = static_cast<int32_t>(reply.ts());
    // Computed here too, because Update leaves the countdown alone while SignSymbol is false.
    NextUpdateTime = Fix64::FromInt64(m_next_ts - GameTime::GameSystemTime());
    base::LogInfo("NextUpdateTime: " + std::to_string(static_cast<int64_t>(NextUpdateTime)));
}

void SignSystem::Update() {
    // Zero means no time is known; subtracting the clock from it would look like a day already
    // over.
    if (!SignSymbol || m_next_ts == 0) return;
    NextUpdateTime = Fix64::FromInt64(m_next_ts - GameTime::GameSystemTime());
}

bool SignSystem::CheckDayChange() {
    if (NextUpdateTime > Fix64::Zero) return false;
    // The large placeholder stops later calls from sending the request again before the reply, and
    // the zeroed m_next_ts keeps Update from overwriting it.
    NextUpdateTime = Fix64::FromInt64(99999);
    m_next_ts = 0;
    CS_GetNextSignTime();
    // An unclaimed day does not advance the sign count; only the next time is requested.
    if (!SignSymbol) return false;
    SignSymbol = false;
    ++CurrentSignId;
    if (m_view) {
        m_view->UpdateSignView(CurrentSignId);
        m_view->ShowButton(true);
    }
    return true;
}

void SignSystem::SC_GetReward(const SprotoType::SignGetReward::response& reply) {
    // In this reply code 0 is the refusal, and any other code goes on to credit the reward.
    if (static_cast<int32_t>(reply.code()) == 0) {
        playersystem::TipsRed("Activity_Sign_Tip_Lost");
        SignSymbol = false;
        if (m_view) m_view->ShowButton(true);
        return;
    }
    const int32_t channel = static_cast<int32_t>(Setting::ChannelType);
    // Compares the running count, not the day in the cycle: day 3 sends af_daily_login_d3, day 31
    // sends nothing.
    if (channel >= 8 && channel <= 11 && AppsFlyerHandle::Instance &&
        (CurrentSignId == 2 || CurrentSignId == 3 || CurrentSignId == 7))
        AppsFlyerHandle::Instance->AddAppsflyEvent("af_daily_login_d" + std::to_string(CurrentSignId), {});
    SignSymbol = true;

    const int32_t rowId = GetSignItemId(CurrentSignId);
    const table::Config* config = playersystem::Tables();
    const table::DailySignDefine* row = config ? config->GetDailySignById(rowId) : nullptr;
    const table::ItemDefine* item = row ? config->GetItemByid(row->ItemId) : nullptr;
    if (!row) {
        // Every row 1 to 56 must exist; a missing one grants nothing rather than a guess.
        base::LogError(base::Format("sign-in day {0}: no reward row {1}, nothing credited", CurrentSignId, rowId));
    } else if (item && static_cast<ItemType>(item->item_type) == ItemType::ChestRandom) {
        // A random chest shows the items the server rolled, taken from the reply, instead of
        // adding the chest item itself.
        Chest chest;
        chest.id = row->ItemId;
        chest.items = Common::ConvertToItemModels(reply.HasItems() ? &reply.items() : nullptr);
        UIManager::Open(ChestArgs{.chests = {std::move(chest)}});
    } else if (ItemSystem::Instance) {
        ItemSystem::Instance->AddItem(row->ItemId, row->Number, true);
    }
    if (m_view) m_view->UpdateSignView(CurrentSignId);
}
