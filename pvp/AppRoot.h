#pragma once
// The pvp library's part of the application root: its managers by type name.
namespace pvpapp {

// Registers "PvpSystem", "MailSystem", "FriendSystem" and "NoticeSystem".
void RegisterComponents();

}  // namespace pvpapp
