#pragma once
// The campaign manager. So far: its place in the application root's creation order, the
// campaign map's touch handler, which the panel manager's pop-up queue waits for, the progress the
// player load hands it and the climbing tower's daily refill.
#include <cstdint>
#include <memory>
#include <string>

#include "base/OrderedMap.h"
#include "battle/sim/units/TagMrg.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/ui/UIHooks.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "net/BoundManager.h"
#include "net/dispatch/PveSystemHandlers.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/zones.h"
#include "services/ChannelSdks.h"

class PveSystem : public BoundManager<PveSystem, netdispatch::PveSystemHandlers>, public UIMapTouchSource {
public:
    // Nothing until the campaign map is built at entry into the game, then set for good.
    engine::MonoBehaviour* m_map_touch = nullptr;

    bool HasMapTouch() const override { return m_map_touch != nullptr; }

    // The campaign map's build at entry into the game, awaited by the entry routine. Until the
    // map is built it completes at once; the calls are counted.
    engine::Routine LoadMap() {
        ++m_load_map_calls;
        co_return;
    }
    int32_t m_load_map_calls = 0;
    // Hides the campaign map (the entry of a player who has not played the first battle's guide).
    // Nothing to hide until the map is built; the calls are counted.
    void HideMap() { ++m_hide_map_calls; }
    int32_t m_hide_map_calls = 0;

    // ---- progress, written at the player load ----
    // Gem stones gained from campaign battles today.
    int32_t GetGemToday = 0;
    // Check point id -> stars (difficulties 1 to 3, level 1 left out) and -> cups (difficulty 4).
    base::OrderedMap<int64_t, int64_t> PveStars;
    base::OrderedMap<int64_t, int64_t> PveCups;
    // Crystal check point id -> the crystal grades already received (bit g - 1 for grade g).
    base::OrderedMap<int32_t, Tag> PveCrystal;
    // Check point id -> finished attempts.
    base::OrderedMap<int32_t, int32_t> PveChallengeDict;
    int32_t DungenAttackRemain = 0;
    // The climbing tower, the record's own object; nullptr before the load.
    std::shared_ptr<SprotoType::player::ClimbingTower> ClimbingTower;
    // The invasion of the player record (kept as handed over; its rules come with the invasions).
    std::shared_ptr<SprotoType::player::InvadeBattleInfo> m_invade;

    // The campaign star total: the number of entries of PveStars.
    int32_t Star() const { return static_cast<int32_t>(PveStars.size()); }
    // One line of the stand-ins' trace (SdkTrace), "PveSystem.Invade(<invade_id>)".
    void Invade(const std::shared_ptr<SprotoType::player::InvadeBattleInfo>& info) {
        m_invade = info;
        SdkTrace::Add("PveSystem.Invade(" + std::to_string(info ? info->invade_id() : 0) + ")");
    }
    // The day's refill of the climbing tower: its count at least ClimbingTowerMaxCount, the day's
    // bought tickets back to 0. Nothing before the player load or without a tower.
    void ResetClimbingTowerByDay();

    // ---- stand-ins until the campaign manager lands (the tutorial calls them) ----
    // Raised with a campaign level whenever that level's progress changes.
    engine::Event<int32_t> on_pve_changed;
    // Whether the check point of that level and difficulty is passed: its row's id has a star or
    // a cup.
    bool IsPassPve(int32_t level, int32_t difficulty) const {
        const table::CheckPointDefine* row =
            ResManager::Config ? ResManager::Config->GetCheckPointDefine(level, difficulty) : nullptr;
        return row && (PveStars.count(row->id) != 0 || PveCups.count(row->id) != 0);
    }

protected:
    // Installs itself as the panel manager's map touch source (created after it).
    void Awake() override;
    void OnDestroy() override;
};
