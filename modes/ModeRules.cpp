/*
 * Reads and changes the season, climbing tower and challenge records of a player. Lookups return
 * values or a shared empty record, while pushes, battle results and day changes write through the
 * objects they are given. CheckClimb only judges a climb; the cost is taken later, by
 * ClimbBattleEnd. Follow-up work outside the record is reported back as flags for the caller to
 * carry out.
 */
#include "modes/ModeRules.h"

#include <algorithm>

#include "protocol/battle/battle_log.h"

namespace modes {

int64_t SeasonMapIndex(int64_t term, int64_t mapCount) {
    if (mapCount <= 0) {
        return -1;
    }
    // The remainder keeps the sign of term: -1 with 4 maps gives -1, which the next line shifts to
    // 3.
    int64_t m = term % mapCount;
    return m < 0 ? m + mapCount : m;
}

int64_t SeasonMinutesLeft(int64_t end_time, int64_t gameClock) { return SeasonCountdown(end_time, gameClock) / 60; }

int64_t SeasonCountdown(int64_t end_time, int64_t gameClock) { return std::max<int64_t>(end_time - gameClock, 0); }

const SprotoType::player::Season& SeasonOf(const SprotoType::player::Personal& personal, int64_t battleType) {
    // Static because a reference is returned: it must outlive the call. An entry holding a null
    // pointer also reads as this empty season.
    static const SprotoType::player::Season kEmpty;
    const auto& seasons = personal.seasons();
    auto it = seasons.find(battleType);
    return it != seasons.end() && it->second ? *it->second : kEmpty;
}

SeasonPushEffects ApplySeasonPush(SprotoType::player::Personal& personal, int64_t type, int64_t update_season,
                                  int64_t end_time) {
    auto& seasons = personal.mutable_seasons();
    // Taken by reference, so a season created below lands in the map itself. A missing entry and a
    // null one are filled the same way.
    auto& season = seasons[type];
    if (!season) {
        season = std::make_shared<SprotoType::player::Season>();
        season->type(type);
    }
    season->term(update_season);
    season->end_time(end_time);

    SeasonPushEffects fx;
    fx.clearEndlessRanks = type == 2;
    fx.resetEndlessCheckPoints = type == 2;
    fx.clearDungeonRank = type == 7;
    fx.clearLadderRank = type == 6;
    const auto& log = personal.unfinish_log();
    // The division leaves the battle type: mode 700012 gives 7 and matches a push of type 7.
    fx.dropUnfinishedLog = log && log->mode() / 100000 == type;
    return fx;
}

std::shared_ptr<SprotoType::player::ClimbingTower> LiveClimbingTower(SprotoType::player::Personal& personal) {
    if (!personal.climbing_tower()) {
        personal.climbing_tower(std::make_shared<SprotoType::player::ClimbingTower>());
    }
    return personal.climbing_tower();
}

std::string ClimbCheckTip(ClimbCheck check) {
    switch (check) {
        case ClimbCheck::NoClimbsLeft: return "UI_Dungeons_Tips3";
        case ClimbCheck::LevelTooHigh: return "UI_Dungeons_Tips2";
        case ClimbCheck::NotEnoughEnergy: return "UI_LiverNotEnough";
        case ClimbCheck::Ok: break;
    }
    return "";
}

ClimbCheck CheckClimb(const SprotoType::player::ClimbingTower& tower, int64_t level, int64_t energy, int64_t usePower) {
    // Tested first, so a cleared level can be replayed with no climbs or energy. With id 5, level
    // 5 passes here, 6 goes on to the count and energy tests, and 7 is refused as too high if a
    // climb is left.
    if (level <= tower.id()) {
        return ClimbCheck::Ok;
    }
    if (tower.count() < 1) {
        return ClimbCheck::NoClimbsLeft;
    }
    if (level > tower.id() + 1) {
        return ClimbCheck::LevelTooHigh;
    }
    if (energy < usePower) {
        return ClimbCheck::NotEnoughEnergy;
    }
    return ClimbCheck::Ok;
}

void ClimbBattleEnd(SprotoType::player::ClimbingTower& tower, int64_t level, int64_t stars) {
    if (stars >= 1 && level > tower.id()) {
        tower.count(tower.count() - 1);
        tower.id(level);
    }
}

void ClimbDailyReset(SprotoType::player::ClimbingTower& tower, SprotoType::player::Personal& personal,
                     const table::CommonDefine& common) {
    // The larger value keeps surplus climbs: with a maximum of 3, a count of 1 becomes 3 and a
    // count of 5 stays 5.
    tower.count(std::max<int64_t>(tower.count(), common.ClimbingTowerMaxCount));
    personal.buy_climb_count(0);
}

void BuyClimbTicket(SprotoType::player::ClimbingTower& tower, SprotoType::player::Personal& personal) {
    // Only purchases raise this counter; AddClimbTickets alone leaves it unchanged.
    personal.buy_climb_count(personal.buy_climb_count() + 1);
    AddClimbTickets(tower, 1);
}

void AddClimbTickets(SprotoType::player::ClimbingTower& tower, int64_t count) { tower.count(tower.count() + count); }

base::OrderedMap<int64_t, int64_t> LoadPveChallenges(const SprotoType::player::Personal& personal) {
    base::OrderedMap<int64_t, int64_t> counts;
    for (const auto& c : personal.pve_challenge()) {
        if (c) {
            // If an id is listed twice, the later count replaces the earlier one.
            counts[c->pve_id()] = c->count();
        }
    }
    return counts;
}

// Changes only the map passed in; the record that LoadPveChallenges read is not updated.
void CountPveChallenge(base::OrderedMap<int64_t, int64_t>& counts, int64_t pve_id) { counts[pve_id] += 1; }

}  // namespace modes
