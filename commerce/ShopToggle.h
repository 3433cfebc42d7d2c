#pragma once
// The page the shop panel (UIPanel::Shop) opens on, its open argument.
#include <cstdint>

enum class ShopToggle : int32_t { Chest = 0, Other = 1, BlackShop = 2, PupleShop = 3, Card = 4, Crystal = 5 };
