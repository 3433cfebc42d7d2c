#pragma once
// The daily instance zones: side battles the server opens for a day, each played at one of its
// grades, a limited number of times a day, for energy. The manager keeps the day's list as the
// server reports it (player load, push 170; between them only a sweep changes it), the battle
// being prepared or fought (CurDailyData) and the last start request, answers the play-limit
// questions of the screens and the red dot, and sends the mode's requests: the selection 171,
// the battle's start 172, inputs 173, end 174 and restart 176, and the sweep 223. It starts
// nothing by itself: the player load, the server's frames, the screens' buttons and the battle
// flow call it.
//
// A zone without a row of the zone table, or a grade without a grade row, is listed closed and is
// never selected, started or resumed (logged).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/convert/BattleRequests.h"
#include "config/gen/TableRecords.h"
#include "core/ui/PanelViews.h"
#include "engine/Event.h"
#include "net/BoundManager.h"
#include "net/dispatch/DailyInstanceZoneSystemHandlers.h"
#include "player/CardSetModel.h"
#include "protocol/SprotoMap.h"
#include "protocol/battle/daily_zone.h"
#include "protocol/player/zones.h"
#include "services/ChannelSdks.h"

class MapInfo;

// The zones window as the manager refills it and hands it sweep results. The window offers itself
// by declaration while it lives (DailyInstanceZoneSystem::m_view); without one nothing is shown.
class DailyZoneView {
public:
    virtual ~DailyZoneView() = default;
    virtual bool IsOpen() const = 0;
    // The list was rebuilt while the window is open: fill it again.
    virtual void Init() = 0;
    // A sweep the server accepted: show its result (the zone and grade of the request).
    virtual void FinishSweep(int32_t zoneId, int32_t grade, const SprotoType::InstanceZoneSweep::response& reply) = 0;
};

class DailyInstanceZoneSystem
    : public BoundManager<DailyInstanceZoneSystem, netdispatch::DailyInstanceZoneSystemHandlers> {
public:
    using ZoneRecords = sproto::RecordMap<int64_t, SprotoType::player::DailyInstanceZone>;
    using GradeRecords = sproto::RecordMap<int64_t, SprotoType::player::DifficultInfo>;

    // One zone of the day's list.
    struct DailyEventData {
        int32_t id = 0;
        int32_t playTimes = 0;  // plays counted today
        bool opening = false;
        int32_t winCount = 0;
        // The grade records by grade; none when the server sent none.
        std::shared_ptr<GradeRecords> AllDifficultInfoDic = std::make_shared<GradeRecords>();
    };

    // The battle chosen: made by the selection's reply or by the restore of an unfinished battle.
    struct OneDailyData {
        int32_t DailyZoneId = 0;
        int32_t Grade = 0;
        // The zone's plays before this one: the index into the per-play lists of the rows.
        int32_t PlayTimes = 0;
        // The merged map, once loaded; the battle loader takes it as the battle's map.
        std::shared_ptr<::MapInfo> MapInfo;
        std::string MapName;
        int32_t DoorId = 0;
        // Filled only for a restored battle.
        std::string MonsterName;
        std::vector<int32_t> LimitList;
    };

    // An unfinished battle was restored at the log-in and is neither resumed nor abandoned yet.
    bool HasUnfinishBattle = false;
    // The day's zones in display order.
    std::vector<DailyEventData> DailyEventDataList;
    // The daily reset time stamp (whole seconds), from the player record at the load.
    int32_t DailyResetTs = 0;
    // The zone and grade of the last sweep request, for its reply.
    int32_t sweepZoneId = 0;
    int32_t sweepGrade = 0;
    // Written by the sweep-unlock tips each time the zones window is filled.
    bool IsUnlockSweep = false;
    // Raised after each sweep request is sent.
    engine::Event<> OnSweep;
    // The last start request sent, kept for a restart from the end screen; never cleared.
    std::optional<SprotoType::InstanceZoneBattleStart::request> instanceZoneBattleStartReq;

    // The current battle, or nullptr before one is chosen.
    std::shared_ptr<OneDailyData> m_cur_daily_data;
    const OneDailyData* CurDailyData() const { return m_cur_daily_data.get(); }
    void CurDailyData(std::shared_ptr<OneDailyData> data) { m_cur_daily_data = std::move(data); }

    // The zones window while it lives.
    PanelView<DailyZoneView> m_view;

    // ---- the list and its questions ----
    // Rebuilds the list from the server's zone records.
    void Init(const ZoneRecords& zones);
    // Restores an unfinished battle from the record (the player load checks that it is one).
    void InitUnfinishDailyInfo(const std::shared_ptr<SprotoType::player::DailyInstanceZone>& info);
    const DailyEventData* GetDailyEventDataById(int32_t id) const;
    // Plays a day: the museum level's step of the zone row, then the monthly cards' extra.
    int32_t GetDailyTotalTimes(int32_t zoneId) const;
    // The energy of the play whose index of the day is n (0 for an empty cost list).
    static int32_t PlayCost(const table::DailyInstanceZoneDefine& row, int32_t n);
    // Whether the zone can be played or swept once more now; with showTips 1 a no shows its reason.
    bool CheckCanFight(int32_t zoneId, int32_t showTips) const;
    // Some open zone whose museum level is reached has plays left (energy not tested).
    bool CanFight() const;

    // ---- the battle ----
    void OnDailyInstanceZoneNotify(const SprotoType::NotifyDailyInstanceZone::request& push) override;
    // SelectDailyInstanceZone (171) with the waiting overlay, hidden by its reply.
    void SendSelectDailyInstanceZone(int32_t id, int32_t grade);
    void OnSelectDailyInstanceZoneResponse(const SprotoType::SelectDailyInstanceZone::response& reply) override;
    // Makes the data current and opens the level window for it.
    void StarOneDailyEvent(std::shared_ptr<OneDailyData> data);
    // InstanceZoneBattleStart (172) for the current battle, kept: with `config` the branch line-up
    // on it (no runes), else the card set's (the Default one when none is given).
    void SendDailyStart(int32_t seed, const table::BattleConfig* config, const CardSetModel* team);
    void SCInstanceZoneBattleStart(const SprotoType::InstanceZoneBattleStart::response& reply) override;
    // InstanceZoneBattleUpdate (173) for the current zone; nothing before a zone is chosen.
    void SendDailyBattleUpdate(int32_t frame, const BattleRequests::InputMap& inputs);
    // InstanceZoneBattleEnd (174) of the current battle.
    void SendDailyBattleEnd(const std::string& result, int32_t win);
    void OnInstanceZoneBattleEnd(const SprotoType::InstanceZoneBattleEnd::response& reply) override;
    // InstanceZoneBattleRestart (176): the running battle restarts with a new seed.
    void CSInstanceZoneBattleRestart(int32_t randSeed);
    // The kept start request again with a new seed; nothing before a first start.
    void ReSendDailyStart(int32_t seed);

    // ---- the unfinished battle ----
    // Asks whether to resume the restored battle; the abandon runs `notReconnectAction` at its end.
    void ReconnectDailyZone(std::function<void()> notReconnectAction);
    void ReconnectDailyBattle();
    // Gives the restored battle up: its end 174 (whose reply shows nothing), the loss statistics.
    void AbandonDailyBattle();

    // ---- the sweep ----
    // InstanceZoneSweep (223) with the waiting overlay; counted locally at once.
    void CSInstanceZoneSweep(int32_t zoneId, int32_t grade);
    void SCInstanceZoneSweep(const SprotoType::InstanceZoneSweep::response& reply) override;

private:
    // The current battle's grade row; nullptr (logged) without a current battle or its rows.
    const table::DailyModeADefine* CurGradeRow(const char* what) const;
    // Loads the battle's merged map; `done` gets the manager's own copy.
    void LoadZoneMap(const OneDailyData& data, const std::vector<int32_t>& limits,
                     std::function<void(std::shared_ptr<::MapInfo>)> done);
    void SetWaiting(bool active) const;

    // Counts the map loads: a map that finishes after a newer load was asked for is dropped.
    uint64_t m_map_loads = 0;
};
