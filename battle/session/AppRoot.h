#pragma once
// The battle/session library's part of the application root: its managers by type name.
namespace sessionapp {

// Registers "BattleSystem", "StatSystem", "PropSystem" and "EnterBattleTips" (the loading stage
// machine adds the last once the configuration is loaded).
void RegisterComponents();

}  // namespace sessionapp
