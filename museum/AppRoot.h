#pragma once
// The museum library's part of the application root: its managers by type name.
namespace museumapp {

// Registers "MuseumSystem".
void RegisterComponents();

}  // namespace museumapp
