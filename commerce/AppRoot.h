#pragma once
// The commerce library's part of the application root: its managers by type name.
namespace commerceapp {

// Registers "StorePurchaseBridge", "AchievementSystem", "SignSystem", "PaymentSystem", "DownloadTexture",
// "BattlePassSystem" and "TaskSystem".
void RegisterComponents();

}  // namespace commerceapp
