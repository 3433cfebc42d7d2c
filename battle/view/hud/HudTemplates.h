#pragma once
// The battle screen's HUD pages, their widgets and the pause panel as scene objects under the
// paths their slots name (the battle screen's template builds them).
namespace engine {
class UINode;
}

namespace battlehud {

// "PvE", "PvP", "ReplayPvE", "ReplayPvP" with their widgets, the door card "Door" and its marker.
void BuildPages(engine::UINode& root);
// A page's pause-and-speed widget "PauseSpeed" (with the fight-now button when asked).
void BuildPauseSpeed(engine::UINode page, bool fightNow);
// A page's counters "GoldText", "MovePointText" (and "LifeText" when asked), "TipsNoMP", the card
// bar "UnitSkill" and the wave list "WaveInfo".
void BuildCounters(engine::UINode page, bool life);
// The pause panel's buttons and icons on its node.
void BuildPause(engine::UINode& panel);

}  // namespace battlehud
