#pragma once
// The scores of a finished battle side and what it adds to the museum's achievements and the
// battle pass's challenges. Read once the battle is over (the end requests, the statistics, the
// result screen); the in-battle score also while it runs (the campaign HUD). Nothing here is part
// of the logic frame: the scores run in single floats and in the configuration script.
//
// A score the script cannot give (no script, no such function, an error, the instruction budget,
// a result that is not a whole 32-bit number) is 0 and logged; the end request goes out with it.
#include <cstdint>
#include <functional>

#include "commerce/BattlePassSystem.h"
#include "museum/MuseumAchievementHandle.h"

class Battle;

class BattleScores {
public:
    // ceil(TimeC x time + AllKillC x all-kill score) in single floats, with the common row's
    // constants; 0 without the tables.
    static int32_t BattleBasicScore(float time, float allKillScore);
    // The running score of a campaign battle: the basic score of the kill time and the killed
    // monsters' score while the battle starter's current type is Pve, else 0.
    static int32_t InBattleScore(const Battle& battle);
    // 100 before the battle finished initialising; else "PveCampaignScore" (1, the stage level,
    // wave reached, waves, kill time, kill score, stars, gold spent, gold gained).
    static int32_t PveCampaignScore(const Battle& battle);
    // 10 without waves; else "PveEndlessScore" (wave reached, waves, kill time, kill score).
    static int32_t PveEndlessScore(const Battle& battle);
    // 10 without waves; else "DungeonsScore" with the endless score's arguments.
    static int32_t DungenScore(const Battle& battle);

    // An achievement progress: type, key, value, true to add (false raises to the value).
    using AchieveCall = std::function<void(MuseumAchievementType type, int32_t key, int32_t value, bool add)>;
    using ChallengeCall = std::function<void(EnumChallengeTask type, int32_t amount)>;
    // The museum's achievement progress of this battle (MuseumSystem::UpdateAchievement when no
    // call is given); nothing for a replay.
    static void CommitAchieve(const Battle& battle, const AchieveCall& call = {});
    // The battle pass's challenges of this battle (BattlePassSystem::AddChallengeTaskPoint when
    // no call is given); nothing for a replay, nor for a battle that was not won outside the
    // endless, ladder and dungeon modes.
    static void CommitBattlePass(const Battle& battle, const ChallengeCall& call = {});
};
