#pragma once
// Rules of the campaign progress over the check point rows: the chapter gate that decides how far
// the player may go, the wave rewards an endless run newly reaches, the tutorial's wait for a
// passed level, the crystal grades, and the line-up a PvE start request carries.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/OrderedMap.h"
#include "battle/convert/BattleRequests.h"
#include "config/Config.h"
#include "core/ItemModel.h"
#include "player/CardSetModel.h"
#include "player/TechModel.h"

namespace modes {

// ---- the chapter gate ----

// Rows the walk steps over: endless levels (0), crystal check points (5) and side-mode entrances
// (7 to 10).
bool IsSteppedOver(const table::CheckPointDefine& row);

// What a new chapter asks of the player.
struct ChapterProgress {
    int32_t stars = 0;        // the campaign star total
    int64_t museumLevel = 0;  // the account level
};

// The furthest row the player may reach, walking from `start` (the base row of the last passed
// level): special rows are stepped over; the first other row of the same chapter is the answer;
// a row opening a chapter is the answer only when the chapter is open (at most PveOpenChapter) and
// its star and museum needs are met, else the walk stops at the row before it. A chapter past the
// end of the need lists stays closed (logged). Without a next level the current row answers.
const table::CheckPointDefine& LastReachRow(const table::Config& config, const table::CheckPointDefine& start,
                                            const ChapterProgress& progress);

// ---- endless and ladder results ----

// The wave rewards of waves fromWave + 1 to toWave inclusive that the row lists, counts added up
// per item id in the order the ids first appear. Nothing when toWave is not above fromWave.
base::OrderedMap<int32_t, ItemModel> NewWaveRewards(const table::CheckPointDefine& row, int32_t fromWave,
                                                    int32_t toWave);
// The greatest wave that carries rewards; none for a row without wave rewards.
std::optional<int32_t> LastRewardWave(const table::CheckPointDefine& row);

// The wave a campaign end request carries: the level's wave count on a win, else the wave reached
// (the spawner's current index + 1) held within 0 .. the wave count.
int32_t CampaignEndWave(bool win, int32_t currentWaveIndex, int32_t waveCount);

// ---- the tutorial's wait ----

// A wait for difficulty 2 needs the cup difficulty (4); any other waited difficulty a first win.
inline bool WaitPassed(int32_t bestDifficulty, int32_t waitedDifficulty) {
    return bestDifficulty >= (waitedDifficulty == 2 ? 4 : 1);
}

// ---- crystal grades ----

// Grades count from 1; grade g is bit g - 1 of the received set. Grades outside 1..32 name no bit.
inline bool IsCrystalGrade(int32_t grade) { return grade >= 1 && grade <= 32; }
inline uint32_t CrystalBit(int32_t grade) { return IsCrystalGrade(grade) ? (1u << (grade - 1)) : 0u; }

// ---- the line-up of a start request ----

// The player's hero of an id as its start record ({id, level, star, skin}); nullptr when the
// player has no such hero.
using HeroRecordLookup = std::function<std::shared_ptr<SprotoType::rep::Hero>(int32_t heroId)>;
// The level of a rune the player owns; none when the rune is not found.
using RuneLevelLookup = std::function<std::optional<int32_t>(int32_t runeId)>;

// The level-1 tower ids of the line-up's tower types, in list order. A type without a level-1
// row is left out (logged): the starters refuse such line-ups, so one arriving here is a fault.
std::vector<int64_t> LineUpTowers(const table::Config& config, const std::vector<int32_t>& towerTypes);

// The payload of a start from the player's own line-up: towers, the heroes in line-up order with
// main 1 for the first one sent (a hero the player lacks is left out, logged), the runes in use
// that the rune lookup finds (with their levels), and every tech in map order with the sum of its
// forge values.
BattleRequests::Team OwnLineUp(const table::Config& config, const CardSetModel& lineUp, const HeroRecordLookup& heroes,
                               const std::vector<int32_t>& runesInUse, const RuneLevelLookup& runes,
                               const base::OrderedMap<int32_t, TechModel>& techs);

// The payload of a start on a fixed battle configuration: the branch line-up's towers, the
// configuration's hero of each of the line-up's hero ids (main 1 for the first one sent; an id the
// configuration lacks is left out, logged), the configuration's techs, and no runes.
BattleRequests::Team FixedLineUp(const table::Config& config, const CardSetModel& branchLineUp,
                                 const table::BattleConfig& fixed);

}  // namespace modes
