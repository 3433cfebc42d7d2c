#pragma once
// The standard rules of a battle side, assembled in one place: every rule slot gets its real
// system (a system built later joins here as battle/run/README.md says). The facade
// makes every side with them; a test that needs another system names it in the slot first.
#include <memory>

#include "battle/ai/DefenseAI.h"
#include "battle/sim/battle/BattleMap.h"
#include "battle/sim/battle/BattleSystems.h"

class MapInfo;

// Fills each empty rule slot of `rules` with its standard system; slots already filled stay.
// `map` is the side's own parsed map (the battle changes it, so each side has its own); `ai` the
// developer switches of the side's automatic player; `shown` how a screen shows the side's map.
void FillStandardRules(BattleRules& rules, std::shared_ptr<MapInfo> map, DefenseAISwitches ai = {},
                       MapPresentation shown = {});
