#pragma once
// The battle/session library's part of the application root: its managers by type name.
namespace sessionapp {

// Registers "BattleSystem", "StatSystem" and "PropSystem".
void RegisterComponents();

}  // namespace sessionapp
