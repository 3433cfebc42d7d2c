#pragma once
// The modes library's part of the application root: its managers by type name.
namespace modesapp {

// Registers "PveSystem" and "DailyInstanceZoneSystem".
void RegisterComponents();

}  // namespace modesapp
