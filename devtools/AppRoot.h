#pragma once
// The devtools library's part of the application root: its managers by type name.
namespace devtoolsapp {

// Registers "GMSystem".
void RegisterComponents();

}  // namespace devtoolsapp
