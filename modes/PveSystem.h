#pragma once
// The campaign manager. So far: its place in the application root's creation order, the
// campaign map's touch handler, which the panel manager's pop-up queue waits for, the progress the
// player load hands it and the climbing tower's daily refill.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "battle/convert/BattleRequests.h"
#include "battle/sim/units/TagMrg.h"
#include "config/gen/TableRecords.h"
#include "core/ui/UIHooks.h"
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

protected:
    // Installs itself as the panel manager's map touch source (created after it).
    void Awake() override;
    void OnDestroy() override;

public:
    // ---- stand-ins until the campaign map's feature ----
    // Shows or hides the campaign map; nothing to show or hide until the map is built.
    void SetMapVisible(bool flag);

    // ---- stand-ins until the campaign messages' feature ----
    // Sends PveBattleStart (150) with the line-up of the battle starter's record (its towers,
    // heroes, techs, and runes when it has them).
    void CSPveBattleStart(int32_t pveId, int32_t seed, table::BattleType type, const table::BattleConfig* config,
                          std::string mapId);
    // Sends PveBattleUpdate (151) for the battle starter's check point.
    void CSPveBattleUpdate(int32_t frame, const BattleRequests::InputMap& inputs);
    // Copies the pending invasion rewards into the current ones: nothing to copy yet.
    void SetCurInvadeRewards() {}

public:
    // ---- the invasion, climbing tower and card dungeon battle messages ----
    // The line-up is the battle starter's record when it holds one (the record the battle plays),
    // else one built as the starter builds it: from the configuration or the Default line-up
    // (invasion), from the Default line-up (climbing tower).
    // InvadeBattleStart (158): no runes, no mode.
    void CSInvadeBattleStart(int32_t pveId, int32_t seed, const table::BattleConfig* config);
    // InvadeBattleUpdate (159) for the battle starter's check point.
    void CSInvadeBattleUpdate(int32_t frame, const BattleRequests::InputMap& inputs);
    // ClimbingTowerBattleStart (182), mode 9 x 100000 + the floor.
    void CSClimbingTowerBattleStart(int32_t floor, int32_t seed);
    // ClimbingTowerBattleUpdate (183).
    void CSClimbingTowerBattleUpdate(int32_t floor, int32_t frame, const BattleRequests::InputMap& inputs);
    // DungenBattleStart (179): the base tower of each type, every owned hero in the player's order
    // (main 1 for the main hero), the runes in battle use, every tech with its forge values.
    void CSDungenBattleStart(const std::vector<int32_t>& towerTypes, int32_t seed, int32_t mainHeroId,
                             const std::string& mapId);
    // DungenBattleUpdate (180).
    void CSDungenBattleUpdate(int32_t frame, const BattleRequests::InputMap& inputs);

private:
    // The battle starter's check point id; 0, logged, without one.
    static int32_t CheckPointOfBattle();
};
