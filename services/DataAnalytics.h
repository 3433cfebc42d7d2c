#pragma once
// The analytics wrapper: the client's one road to the game analytics service
// (analytics::GameAnalyticsSdk). Every design event goes to the service and is also kept in
// `events`, in order, so tests and the developer console can read what was sent. While it lives it
// is the resource manager's road for the hot update's reports.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ManagerComponent.h"
#include "core/ResManager.h"

class DataAnalytics : public ManagerComponent<DataAnalytics>, public LoadingReports {
public:
    // "Loading:{0:00}_{1}": the stage in two digits, the progress with two decimals.
    void LoadingPass(int32_t step_1, float step_2) override;
    // Only for a new account (no time in the account-time save yet): "newAccount" + the stage's
    // name + ":" + str.
    void NewAccoutStatistic(LoadingStage state, std::string_view str) override;
    // false: remembers the real time since start as the loading's start (no event); true:
    // "LoadingTime:" + the bucket of the seconds since that start.
    void LoadingTime(bool finished) override;
    // "0~5", "5~6" ... "9~10", "10~15", "15~20", ">20" (an upper bound belongs to its bucket;
    // not a number is ">20").
    static std::string LoadingTimeBucket(double seconds);
    // A new account's user id (as text): the service's custom user id becomes "user" + uid; kept
    // in `events` as "OnNewAccount:" + uid.
    void OnNewAccount(std::string_view uid);
    // "GuideStep:{0:00}_{1:000}" once per guide and step, in ascending steps: only a step above the
    // highest one stored for the guide (the settings' GstepSave, entry guide - 1) is sent and stored.
    // A guide id below 1 has no entry and sends nothing.
    void GuideExcute(int32_t guide_id, int32_t step);
    // "GuidePass:{0:00}" only for a guide id above the settings' GidSave, which it becomes.
    void GuidePass(int32_t guide_id);

    // A PvP match search: "MatchStart:" + the medals' hundred, "~", the next (1234 gives
    // 1200~1300); then the search's start is the game clock's second.
    void OnMatchStart(int32_t medal);
    // Its end: code 1 success, 0 failed, any other cancel, as "MatchEnd:Result_" + result, then
    // "MatchEnd:Time_" + the search's length in tens of seconds ("30~40s"), measured from 0 when no
    // search started in this process.
    void OnMatchEnd(int32_t code);
    // A campaign-side battle's end (battle type, star unused, length in seconds, result):
    // "BattleEnd:Type_<type>:Result_<result>", then "BattleEnd:Type_<type>:Time_<low>~<high>m" in
    // spans of three minutes.
    void OnBattlePveEnd(int32_t type, int32_t star, int32_t time, int32_t result);
    // The advert reports 1 to 5 ("Ads:AdsShouldShow" ... "Ads:AdsShowFail"); any other id sends
    // nothing.
    void AdsStatistic(int32_t id);
    // "KpPayPoint:Price:<price>ProductId:<id>OrderNum:<order>", the price in its shortest form
    // (600 gives "600"), always with a ".".
    void KelpraPayPoint(float price, std::string_view productId, std::string_view orderNum);
    // A Google Play purchase, handed to the service's business event unchanged.
    void OnPurchaseSuccessGoogle(std::string_view currency, int32_t amount, std::string_view itemType,
                                 std::string_view itemId, std::string_view cartType, std::string_view receipt,
                                 std::string_view signature);
    // The store of the other platform reports nothing.
    void OnPurchaseSuccessIOS(std::string_view, int32_t, std::string_view, std::string_view, std::string_view,
                              std::string_view) {}
    void OnGameAwake() {}
    void OnGameBackground() {}
    // "自营" on the local channel, else the channel's name ("Kelpra_Android").
    static std::string ChannelValue();
    static bool Analytics() { return true; }

    // The game clock's second at which the last match search started; 0 before the first.
    int32_t m_time_match_start = 0;

    std::vector<std::string> events;
    // Real time since start at which the loading began.
    float m_start_time = 0;
    // Where in `events` the last start mark fell (the number of events before it), so that its
    // order among the funnel steps can be read; -1 before the first.
    int64_t m_start_mark = -1;

    // The settings hold guide reports not written yet; they are written once m_save_time (set to 2
    // by each report, lowered by every frame's time) is below 0, or at quit.
    bool m_has_save = false;
    float m_save_time = 0;

protected:
    void Awake() override;
    // To the service, then into `events`.
    void Send(std::string id);
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
};
