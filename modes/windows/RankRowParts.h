#pragma once
// What every rank and record row of the PvE windows draws the same way: the player's head and
// frame, the main hero of the recorded run with its skin picture and quality, "how long ago",
// the replay after the version check and the visit with the waiting overlay. The rows show other
// players' records, input from outside: an item or skin without a row leaves its picture empty
// (logged), a run whose log names no main hero hides the hero's pictures.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/LifeToken.h"
#include "engine/Routine.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/pve_rank.h"
#include "protocol/battle/rep.h"
#include "protocol/player/social.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class PveRank;
class RankUnit;

namespace rankrow {

// The sprite of the item row's Icon (head or frame); empty, logged, for an item without a row.
void ShowItemIcon(engine::Image* image, int64_t itemId);
// The first hero of the log with main 1; nullptr when none (or no log).
const SprotoType::rep::Hero* MainHero(const SprotoType::battle::BattleLog* log);
// The skin row's Picture of the hero's skin item; hidden without a main hero or a skin row.
void ShowHeroSkin(engine::Image* image, const SprotoType::rep::Hero* hero);
// The quality sprite of the main hero (its own skin, as the log recorded it); "" without one.
std::string QualityName(const SprotoType::rep::Hero* hero);
// The picture of the quality; hidden without a main hero.
void ShowQuality(engine::Image* image, const SprotoType::rep::Hero* hero);
// "Time_Ago" with the duration since `ts` (minutes only from one minute up), clamped to 0..INT32_MAX.
std::string AgoText(int64_t now, int64_t ts);
// Seconds between two 64-bit times as a duration text takes them: 0..INT32_MAX, never cut.
int32_t ClampSeconds(int64_t seconds);
// The seconds from `ts` to `now`, saturated at both ends of 64 bits, then held as ClampSeconds does.
int32_t SecondsSince(int64_t now, int64_t ts);
// Another replay version: the red tip "Battle_Error_Version_Video", nothing requested; else the
// stored log is asked for (its reply starts the replay).
void Replay(const SprotoType::battle::BattleLog* log, int32_t battleType);
bool SameReplayVersion(const SprotoType::battle::BattleLog* log);
// The waiting overlay, then the visit; its reply hides the overlay.
void Visit(const SprotoType::player::BasicPlayer* player);
// The run's line-up: the main hero's icon and level, then one copy of the unit template per god
// tower and then per tower (the copies of the previous call, kept in `made`, are destroyed first).
void ShowLineUp(const SprotoType::battle::BattleLog* log, engine::Image* heroIcon, engine::Text* heroLevel,
                RankUnit* unit, std::vector<engine::GameObject*>& made);
// A stage's recorded runs (the level window's and the result screen's replay lists).
using StageRanks = std::vector<std::shared_ptr<SprotoType::pvp::PveRank>>;
// The runs newest first (empty entries dropped; equal times keep their order).
StageRanks NewestFirst(const StageRanks* rows);
// The runs of a campaign stage or a climbing floor: from the PvE manager's cache at once, else
// asked for (GetPveRank or GetClimbingTowerBattleLog) with the manager's one-shot callback, which
// answers only for this stage, even when it comes late. `onRows` gets the list, or nullptr for a
// reply without one; it must check that its owner still lives.
void FetchStageRanks(bool climbing, int32_t stageId, std::function<void(const StageRanks*)> onRows);

// A frame after a replay list is filled: its first row's detail toggle on, the others' off (the
// owner starts it, so it ends with the owner; nothing when the first row is gone).
engine::Routine SelectFirstRank(std::vector<PveRank*> rows, engine::Ref<PveRank> first);

// "top1" to "top3" for places 1 to 3; "" for any other.
std::string TopSprite(int64_t place);

}  // namespace rankrow
