/*
 * Turns loading, guide, match, battle, advert and payment moments into text ids, most of which go
 * through Send to the analytics service and into `events`. While the component lives, the resource
 * manager reports its loading through it. Guide reports also leave their progress in the
 * SaveManager's settings, which is what keeps them from being sent twice. That progress is written
 * to the save with a delay by Update, or at quit if the delay has not run out.
 */
#include "services/DataAnalytics.h"

#include <array>
#include <string>

#include "base/Format.h"
#include "core/ChannelType.h"
#include "core/GameTime.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "engine/Time.h"
#include "net/login/LoginManager.h"
#include "services/analytics/AnalyticsServices.h"
#include "services/sdk/SdkService.h"

namespace {

analytics::GameAnalyticsSdk& Service() { return SdkService<analytics::GameAnalyticsSdk>::Get(); }

}  // namespace

void DataAnalytics::Send(std::string id) {
    Service().NewDesignEvent(id);
    // The move comes last because it empties `id`, which the service still needs on the line
    // before.
    events.push_back(std::move(id));
}

void DataAnalytics::Awake() {
    ManagerComponent::Awake();
    // If no resource manager exists yet, the registration is skipped and nothing here tries it
    // again.
    if (ResManager::Instance) ResManager::Instance->SetLoadingReports(this);
}

void DataAnalytics::OnDestroy() {
    // The manager was given this object's address, so it is withdrawn before the component goes
    // away.
    if (ResManager::Instance) ResManager::Instance->SetLoadingReports(nullptr);
    ManagerComponent::OnDestroy();
}

void DataAnalytics::LoadingPass(int32_t step_1, float step_2) {
    // Step 3 at 0.5 gives "Loading:03_0.50".
    Send(base::Format("Loading:{0:00}_{1:F2}", step_1, step_2));
}

void DataAnalytics::NewAccoutStatistic(LoadingStage state, std::string_view str) {
    // Without a SaveManager the account counts as new and the event is sent.
    if (SaveManager::Instance && SaveManager::Instance->settingData.Time != 0) return;
    Send("newAccount" + std::string(LoadingStageName(state)) + ":" + std::string(str));
}

void DataAnalytics::LoadingTime(bool finished) {
    const double now = engine::Time::realtimeSinceStartup();
    if (!finished) {
        m_start_time = static_cast<float>(now);
        // With four events sent so far this stores 4, which is also the index the next event will
        // get.
        m_start_mark = static_cast<int64_t>(events.size());
        return;
    }
    // The start is not cleared, so a second finish measures from the same moment; with no start at
    // all it measures from 0.
    Send("LoadingTime:" + LoadingTimeBucket(now - m_start_time));
}

std::string DataAnalytics::LoadingTimeBucket(double seconds) {
    // Written so that not a number falls through every comparison to the last bucket.
    if (seconds <= 5) return "0~5";
    // 7.2 fails at 6 and 7 and passes at 8, giving "7~8"; exactly 7 gives "6~7".
    for (int upper = 6; upper <= 10; ++upper)
        if (seconds <= upper) return std::to_string(upper - 1) + "~" + std::to_string(upper);
    if (seconds <= 15) return "10~15";
    if (seconds <= 20) return "15~20";
    return ">20";
}

void DataAnalytics::OnNewAccount(std::string_view uid) {
    // Sets an id instead of sending a design event, so Send is bypassed and the entry in `events`
    // is added by hand.
    Service().SetCustomId("user" + std::string(uid));
    events.push_back("OnNewAccount:" + std::string(uid));
    SdkTrace::Add("DataAnalytics.OnNewAccount(" + std::string(uid) + ")");
}

void DataAnalytics::OnMatchStart(int32_t medal) {
    const int32_t low = medal / 100 * 100;
    Send("MatchStart:" + std::to_string(low) + "~" + std::to_string(low + 100));
    m_time_match_start = GameTime::GameSystemTime();
}

void DataAnalytics::OnMatchEnd(int32_t code) {
    const char* result = code == 1 ? "success" : code == 0 ? "failed" : "cancel";
    Send(std::string("MatchEnd:Result_") + result);
    // In 64 bits: a clock far from the start must not overflow the difference.
    const int64_t low = (int64_t{GameTime::GameSystemTime()} - m_time_match_start) / 10 * 10;
    // The division drops the remainder: 37 seconds give 3, then 30, so "30~40s".
    Send("MatchEnd:Time_" + std::to_string(low) + "~" + std::to_string(low + 10) + "s");
}

void DataAnalytics::OnBattlePveEnd(int32_t type, int32_t, int32_t time, int32_t result) {
    const std::string prefix = "BattleEnd:Type_" + std::to_string(type);
    Send(prefix + ":Result_" + std::to_string(result));
    // Dividing first rounds down to whole three-minute spans: 400 seconds give 2, then 6, so
    // "6~9m".
    const int32_t low = time / 180 * 3;
    Send(prefix + ":Time_" + std::to_string(low) + "~" + std::to_string(low + 3) + "m");
}

void DataAnalytics::AdsStatistic(int32_t id) {
    static constexpr std::array<const char*, 5> kEvents = {"Ads:AdsShouldShow", "Ads:AdsActualShow", "Ads:AdsClick",
                                                           "Ads:AdsShowSuccess", "Ads:AdsShowFail"};
    // Ids start at 1 and the array at 0, so this check must come before the subtraction below.
    if (id < 1 || id > static_cast<int32_t>(kEvents.size())) return;
    Send(kEvents[static_cast<size_t>(id) - 1]);
}

void DataAnalytics::KelpraPayPoint(float price, std::string_view productId, std::string_view orderNum) {
    // No separator stands between the fields: the price is followed directly by "ProductId:".
    Send("KpPayPoint:Price:" + LoginManager::StepText(price) + "ProductId:" + std::string(productId) +
         "OrderNum:" + std::string(orderNum));
}

void DataAnalytics::OnPurchaseSuccessGoogle(std::string_view currency, int32_t amount, std::string_view itemType,
                                            std::string_view itemId, std::string_view cartType,
                                            std::string_view receipt, std::string_view signature) {
    // Does not pass through Send, so purchases leave no entry in `events`.
    Service().NewBusinessEventGooglePlay(currency, amount, itemType, itemId, cartType, receipt, signature);
}

std::string DataAnalytics::ChannelValue() {
    return Setting::ChannelType == ChannelType::Lan ? "自营" : ChannelTypeName(Setting::ChannelType);
}

void DataAnalytics::GuideExcute(int32_t guide_id, int32_t step) {
    if (guide_id < 1 || !SaveManager::Instance) return;
    // A reference into the live settings, so the changes below are what the next Save finds.
    std::vector<int32_t>& steps = SaveManager::Instance->m_setting.GstepSave;
    while (steps.size() <= static_cast<size_t>(guide_id)) steps.push_back(0);
    // Taken only after the list has grown, because push_back can move the entries and leave an
    // earlier reference dangling. New entries are 0, so a step of 0 or less is not sent.
    int32_t& reported = steps[static_cast<size_t>(guide_id) - 1];
    if (reported >= step) return;
    Send(base::Format("GuideStep:{0:00}_{1:000}", guide_id, step));
    reported = step;
    m_has_save = true;
    // Each report restarts the two-second wait, so a burst of steps ends in one write.
    m_save_time = 2;
}

void DataAnalytics::GuidePass(int32_t guide_id) {
    // Only the highest id is remembered: once guide 5 has passed, guide 3 is no longer reported.
    if (!SaveManager::Instance || SaveManager::Instance->m_setting.GidSave >= guide_id) return;
    Send(base::Format("GuidePass:{0:00}", guide_id));
    SaveManager::Instance->m_setting.GidSave = guide_id;
    m_has_save = true;
    m_save_time = 2;
}

void DataAnalytics::Update() {
    m_save_time -= engine::Time::deltaTime();
    // The timer keeps falling when nothing is pending, so the flag decides whether a write
    // happens.
    if (m_save_time < 0 && m_has_save) {
        m_has_save = false;
        if (SaveManager::Instance) SaveManager::Instance->Save();
    }
}

void DataAnalytics::OnApplicationQuit() {
    // Quitting can fall inside the wait, when Update would get no further frame to write the
    // progress.
    if (!m_has_save) return;
    m_has_save = false;
    if (SaveManager::Instance) SaveManager::Instance->Save();
}
