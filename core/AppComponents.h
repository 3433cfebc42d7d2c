#pragma once
// The core library's part of the application root: its managers by type name.
namespace coreapp {

// Registers "ResManager", "UIManager", "Corvane.UILocalize", "LuaManager", "SaveManager" and
// "AudioManager". "UIAutoFree" and "UIPool" get a place-holder only while no class is registered
// under those names, so the UI pools' own registration wins whichever runs first.
void RegisterComponents();

}  // namespace coreapp
