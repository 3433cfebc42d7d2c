/*
 * Applies the rules of energy, seasons, the climbing tower and the chest grooves to values and
 * records passed in. The energy and countdown functions only compute, while the tower, season and
 * groove functions change shared objects in place. LoadGrooves fills a table with the record's own
 * groove objects, so a status set by a win, an unlock or a server reply shows in the record too.
 * What remains for the caller to do comes back as a return value, such as SeasonPushEffects.
 */
#include "protocol/player/ModeRules.h"

#include <algorithm>

#include "base/Log.h"

namespace protocol::player {

int64_t EnergyRegen::Tick(int64_t energy, int64_t regen_time, int64_t gameClock, double unscaledDelta,
                          const EnergyTable& table) {
    if (energy >= table.PowerMax) {
        return 0;
    }
    if (!m_started) {
        // The first frame below the cap only sets the countdown; a regeneration that is already
        // overdue happens on the next frame.
        m_started = true;
        // With regen_time 1000, AutoPowerTime 300 and a clock of 1100, 200 seconds remain. An
        // overdue regeneration gives zero or less here.
        m_countdown = static_cast<double>(regen_time + table.AutoPowerTime - gameClock);
        return 0;
    }
    m_countdown -= unscaledDelta;
    if (m_countdown <= 0) {
        // The countdown restarts at the full period, so one call pays AutoPower at most once,
        // however long the frame was.
        m_countdown = static_cast<double>(table.AutoPowerTime);
        return table.AutoPower;
    }
    return 0;
}

int64_t ReconcileEnergy(int64_t clientCount, int64_t serverCount) {
    if (clientCount != serverCount) {
        base::LogInfo("服务器体力和客户端不一致用服务器下放体力，客户端:" + std::to_string(clientCount) + "服务器：" +
                      std::to_string(serverCount));
    }
    return serverCount;
}

std::optional<int64_t> NextEnergyPrice(const std::vector<int64_t>& prices, int64_t left_buy_count) {
    if (left_buy_count < 1 || prices.empty()) {
        return std::nullopt;
    }
    // With 5 prices, 5 purchases left give index 0 and 2 left give index 3. With 7 left the index
    // is -2, which the max below raises to 0.
    int64_t index = static_cast<int64_t>(prices.size()) - left_buy_count;
    return prices[static_cast<size_t>(std::max<int64_t>(index, 0))];
}

// Strictly after: with start_ads_time 500 the first clock value that passes is 501.
bool EnergyAdOffered(int64_t start_ads_time, int64_t gameClock) { return gameClock > start_ads_time; }

bool TryWatchEnergyAd(int64_t start_ads_time, int64_t gameClock) {
    if (!EnergyAdOffered(start_ads_time, gameClock)) {
        base::LogError("time error" + std::to_string(start_ads_time) + "time:" + std::to_string(gameClock));
        return false;
    }
    return true;
}

bool FirstGuideFinished(const std::shared_ptr<sp::GuideProgress>& progress) {
    if (!progress) {
        return true;
    }
    const auto& ids = progress->excuted_ids();
    return std::find(ids.begin(), ids.end(), kFirstGuideId) != ids.end();
}

int64_t SeasonMapIndex(int64_t term, int64_t mapCount) {
    if (mapCount <= 0) {
        return -1;
    }
    // The remainder takes the sign of term: -1 % 4 is -1, which becomes map 3.
    int64_t m = term % mapCount;
    return m < 0 ? m + mapCount : m;
}

// The countdown is clamped before the division, so a past season gives 0; 119 seconds give 1
// minute.
int64_t SeasonMinutesLeft(int64_t end_time, int64_t gameClock) { return SeasonCountdown(end_time, gameClock) / 60; }

int64_t SeasonCountdown(int64_t end_time, int64_t gameClock) { return std::max<int64_t>(end_time - gameClock, 0); }

const sp::Season& SeasonOf(const sp::Personal& personal, int64_t battleType) {
    // Static, because the function returns a reference that must outlive the call when the season
    // is missing.
    static const sp::Season kEmpty;
    const auto& seasons = personal.seasons();
    auto it = seasons.find(battleType);
    return it != seasons.end() && it->second ? *it->second : kEmpty;
}

SeasonPushEffects ApplySeasonPush(sp::Personal& personal, int64_t type, int64_t update_season, int64_t end_time) {
    auto& seasons = personal.mutable_seasons();
    // Indexing adds an empty pointer for an unknown type, so the one null test below covers both a
    // missing and a null season. Being a reference, it also puts the new object into the record.
    auto& season = seasons[type];
    if (!season) {
        season = std::make_shared<sp::Season>();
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
    // The battle type is the mode's part above the last five digits: 200013 / 100000 = 2.
    fx.dropUnfinishedLog = log && log->mode() / 100000 == type;
    return fx;
}

std::shared_ptr<sp::ClimbingTower> LiveClimbingTower(sp::Personal& personal) {
    if (!personal.climbing_tower()) {
        personal.climbing_tower(std::make_shared<sp::ClimbingTower>());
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

ClimbCheck CheckClimb(const sp::ClimbingTower& tower, int64_t level, int64_t energy, int64_t usePower) {
    // Cleared levels pass before any count or energy is looked at. After that the first failing
    // test decides the tip: with id 5, count 0 and level 9 the answer is NoClimbsLeft, not
    // LevelTooHigh.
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

void ClimbBattleEnd(sp::ClimbingTower& tower, int64_t level, int64_t stars) {
    // Once id has moved up to level, a repeated call for the same win changes nothing and costs no
    // second climb.
    if (stars >= 1 && level > tower.id()) {
        tower.count(tower.count() - 1);
        tower.id(level);
    }
}

void ClimbDailyReset(sp::ClimbingTower& tower, sp::Personal& personal, int64_t maxCount) {
    // Climbs above the maximum survive the day change: with a maximum of 3, a count of 7 stays 7
    // and a count of 1 becomes 3.
    tower.count(std::max(tower.count(), maxCount));
    personal.buy_climb_count(0);
}

void BuyClimbTicket(sp::ClimbingTower& tower, sp::Personal& personal) {
    personal.buy_climb_count(personal.buy_climb_count() + 1);
    AddClimbTickets(tower, 1);
}

void AddClimbTickets(sp::ClimbingTower& tower, int64_t count) { tower.count(tower.count() + count); }

base::OrderedMap<int64_t, int64_t> LoadPveChallenges(const sp::Personal& personal) {
    base::OrderedMap<int64_t, int64_t> counts;
    for (const auto& c : personal.pve_challenge()) {
        if (c) {
            // If a pve_id occurs twice in the list, the later count stands.
            counts[c->pve_id()] = c->count();
        }
    }
    return counts;
}

void CountPveChallenge(base::OrderedMap<int64_t, int64_t>& counts, int64_t pve_id) { counts[pve_id] += 1; }

GrooveTable LoadGrooves(const sp::Personal& personal) {
    GrooveTable table;
    for (const auto& g : personal.pvp_chest_groove()) {
        if (g) {
            table[g->idx()] = g;
        }
    }
    return table;
}

namespace {

// The groove with the lowest idx in the given state. Grooves are numbered 1 to n without gaps,
// but a gap or a stray number must not stop the search.
std::shared_ptr<sp::PvpChestGroove> LowestWithStatus(GrooveTable& grooves, int64_t status) {
    std::shared_ptr<sp::PvpChestGroove> best;
    for (auto& [idx, g] : grooves) {
        // Compares the table key with the idx of the best groove so far, which works because
        // LoadGrooves and ApplyServerGrooves file each groove under its own idx. Table order does
        // not matter: locked grooves met as 6, then 4, give 4.
        if (g && g->status() == status && (!best || idx < best->idx())) {
            best = g;
        }
    }
    return best;
}

}  // namespace

bool TakeChestOnWin(GrooveTable& grooves) {
    auto g = LowestWithStatus(grooves, kGrooveOpen);
    if (!g) {
        return false;
    }
    g->status(kGrooveTaken);
    return true;
}

bool OpenLockedGroove(GrooveTable& grooves) {
    auto g = LowestWithStatus(grooves, kGrooveLocked);
    if (!g) {
        return false;
    }
    g->status(kGrooveOpen);
    return true;
}

void OpenMonthlyCardGrooves(GrooveTable& grooves, int64_t baseCount, int64_t extraCount) {
    // With baseCount 4 and extraCount 2 this visits grooves 5 and 6.
    for (int64_t idx = baseCount + 1; idx <= baseCount + extraCount; ++idx) {
        auto it = grooves.find(idx);
        if (it == grooves.end()) {
            break;  // no further than the last groove
        }
        // Only locked grooves change, so a taken one keeps its chest.
        if (it->second && it->second->status() == kGrooveLocked) {
            it.value()->status(kGrooveOpen);
        }
    }
}

void ApplyServerGrooves(GrooveTable& grooves, const std::vector<std::shared_ptr<sp::PvpChestGroove>>& reply) {
    for (const auto& g : reply) {
        if (!g) {
            continue;
        }
        auto it = grooves.find(g->idx());
        // A null pointer under the idx counts as missing and is filled by the branch below, after
        // which the table shares the reply's object.
        if (it != grooves.end() && it->second) {
            // Replace the state, keep the object: the player record shares it.
            it.value()->status(g->status());
        } else {
            grooves[g->idx()] = g;
        }
    }
}

int64_t GrooveBoxesShown(const GrooveTable& grooves) {
    int64_t n = 0;
    for (const auto& [idx, g] : grooves) {
        // Locked grooves, and any status other than these two, are not counted.
        if (g && (g->status() == kGrooveOpen || g->status() == kGrooveTaken)) {
            ++n;
        }
    }
    return n;
}

bool GrooveRedPoint(const GrooveTable& grooves) {
    for (const auto& [idx, g] : grooves) {
        if (g && g->status() == kGrooveOpen) {
            return true;
        }
    }
    return false;
}

}  // namespace protocol::player
