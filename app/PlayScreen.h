#pragma once
// What a player sees, as text (the play mode's "show"): the open panels top to bottom with their
// widgets (core/ui/PanelScreen.h); in a battle the field summary under its HUD panel:
//
//     field: frame 812, gold 340, life 10/10, wave 3/12, units: Hero 1, Tower 4, Monster 7
//
// and the world objects a tap can reach behind the panels (the campaign map's levels, the
// museum's statues, a battle's units), by name with their screen points and their distance from
// the camera (a map takes taps only so far away), "covered" where a panel takes the touch there:
//
//     world: 101/checkpoint/Collider at (606.3, 366), 109.8 away
#include <string>
#include <vector>

namespace clientapp {

std::vector<std::string> DescribeScreen();
// The field summary alone ("" outside a battle).
std::string DescribeField();

}  // namespace clientapp
