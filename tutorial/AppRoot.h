#pragma once
// The tutorial library's part of the application root: its managers by type name.
namespace tutorialapp {

// Registers "GuideManager".
void RegisterComponents();

}  // namespace tutorialapp
