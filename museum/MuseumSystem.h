#pragma once
// The museum. So far it holds its place in the application root's creation order (GameApp), its
// incoming messages, as the empty defaults of its generated handler set, the museum record the
// player load hands it and the day's reset; its feature fills the rest in here.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "net/BoundManager.h"
#include "net/dispatch/MuseumSystemHandlers.h"
#include "protocol/player/museum.h"
#include "services/ChannelSdks.h"

class MuseumTowerView;

class MuseumSystem : public BoundManager<MuseumSystem, netdispatch::MuseumSystemHandlers> {
public:
    // The player's museum record (the record's own object); nullptr before the player load.
    std::shared_ptr<SprotoType::player::Museum> museum;
    // The setter of the load: missing statue, unlocked statue, achievement and facility maps become
    // empty maps; one line of the stand-ins' trace (SdkTrace), "MuseumSystem.SetMuseum(level <n>)".
    void SetMuseum(const std::shared_ptr<SprotoType::player::Museum>& record);
    // The account level: the museum's level, 0 without a record.
    int64_t Level() const { return museum ? museum->level() : 0; }
    // The day change: the daily drop and pick-up counters back to 0.
    void DailyReset();

    // ---- stand-ins until the museum's experience and statues land ----
    // The facility types the other managers name.
    enum class FacilityType : int32_t { BattleHero = 6, BattleSoldier = 7, BattleSpeed = 8 };
    // Museum experience; so far one line of the stand-ins' trace,
    // "MuseumSystem.AddExp(exp, description, isTech, showTips)".
    void AddExp(int32_t exp, std::string_view description, bool isTech, bool showTips);
    // The statue achievements' check; so far one line of the stand-ins' trace,
    // "MuseumSystem.CheckAchievement(time, force)".
    void CheckAchievement(int32_t time, bool force);
    // Unlocks the first copper statue of that kind and unit; one line of the stand-ins' trace,
    // "MuseumSystem.UnlockStatueByUnit(<kind>, <unit>)".
    void UnlockStatueByUnit(int32_t kind, int32_t unitId) {
        SdkTrace::Add("MuseumSystem.UnlockStatueByUnit(" + std::to_string(kind) + ", " + std::to_string(unitId) + ")");
    }

    // ---- stand-in until the museum's level-up action for the tower info panel lands ----
    // The tower info panel's view (museum/MuseumViews.h), registered while it is open; nothing
    // hands it an action yet.
    void SetTowerView(MuseumTowerView* view) { m_towerView = view; }
    MuseumTowerView* m_towerView = nullptr;
};

// The kinds of units a statue stands for.
enum class MuseumUnitKind : int32_t { Soldier = 2, Hero = 3 };
