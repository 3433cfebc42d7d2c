#pragma once
// The client program's start: every library's components by type name and the two scenes the
// client boots through, "main" (the splash, MainLoad, with its own save manager) and "game" (the
// UI root with the loading panel, and the root object with GameApp).
namespace clientapp {

// Calls each library's registration (core, net, services, player, modes, pvp, battle sessions,
// commerce, museum, tutorial, developer tools); net/ installs the loading panel's stage hooks.
void RegisterComponents();
// Registers the scenes "main" and "game".
void RegisterScenes();

}  // namespace clientapp
