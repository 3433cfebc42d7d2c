#pragma once
// The battle screen's HUD pages, their widgets and the pause panel as scene objects under the
// paths their slots name (the battle screen's template builds them).
namespace engine {
class UINode;
}

namespace battlehud {

// "PvE", "PvP", "ReplayPvE", "ReplayPvP" with their widgets, the door card "Door" and its marker.
// The campaign page lays its widgets out in corners, the names the tutorial's steps find them by:
// "BottomLeft" (pause and speed, "FightNowRoot" the next-wave plate), "BottomRight" (the card
// bar: "ButtonHero", "GridSkill", "GridUnit"), "LootBar" ("HP", "MP", "TipsPower"), "TopLeft/
// EnemyBarRoot" (the wave list) and "TopRight" (the auto-play switch, on the PvP page too).
void BuildPages(engine::UINode& root);
// A page's pause-and-speed widget, "PauseSpeed" unless named otherwise: the fight-now button
// "ButtonStart" when asked, the pause button "ButtonStop" and the speed button "ButtonSpeed".
engine::UINode BuildPauseSpeed(engine::UINode page, bool fightNow, const char* name = "PauseSpeed");
// A page's counters "GoldText", "MovePointText" (and "LifeText" when asked), "TipsNoMP", the card
// bar "UnitSkill" and the wave list "WaveInfo".
void BuildCounters(engine::UINode page, bool life);
// The pause panel's buttons and icons on its node.
void BuildPause(engine::UINode& panel);

}  // namespace battlehud
