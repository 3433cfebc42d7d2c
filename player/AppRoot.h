#pragma once
// The player library's part of the application root: its managers by type name and the root's
// per-frame energy step over them.
namespace playerapp {

// Registers "PlayerSystem", "CardSetSystem", "ItemSystem", "TechSystem", "HeroSystem",
// "TowerSystem", "RuneSystem" and "WorkerSysten", gives the root the energy of the loaded
// player (GameApp::SetEnergy) and the account manager its way to the player load
// (AccountSystem::SetPlayerSide).
void RegisterComponents();

}  // namespace playerapp
