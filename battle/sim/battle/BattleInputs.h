#pragma once
// The input step of one battle side, the third step of every logic frame: it takes the inputs that
// belong to the current frame from the side's input log and applies them one after another, before
// the timer wheel, the units and the spawner run. Live play, resumed battles, replays, the
// server's verification and lock-step all feed the same inputs to the same frames here.
//
// An input that would crash the battle (a row or set-up entry that does not exist, a skill the hero
// lacks, a cell the map lacks, fewer arguments than its type reads, a broken route) is skipped
// with an error line before anything changes; every other refusal of the rules is silent.
#include <cstdint>
#include <vector>

#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/setup/BattleRuleSlots.h"

class Battle;

class BattleInputs final : public IBattleInputs {
public:
    explicit BattleInputs(Battle& battle) : battle(battle) {}

    // False only for a live player-versus-player key frame whose inputs have not arrived.
    bool CheckInput() override;
    // One input, as the frame applies it.
    void Apply(const BattleRecord::Input& input);

private:
    void BuildingTower(const std::vector<int32_t>& args);
    void UseSkill(const std::vector<int32_t>& args);
    void MoveHero(const std::vector<int32_t>& args);
    void SpawnWave();
    void Quit();
    void PlaceDoor(const std::vector<int32_t>& args);
    void BuildingGodTower(const std::vector<int32_t>& args);

    Battle& battle;
};
