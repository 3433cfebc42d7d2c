#pragma once
// An item stack of the player: the plain record every layer passes around (rewards, costs, item
// cells). The player systems keep them; the conversions from protocol records are in Common.
#include <cstdint>
#include <vector>

struct ItemModel {
    int32_t m_id = 0;
    int32_t m_count = 0;

    ItemModel() = default;
    ItemModel(int32_t id, int32_t count) : m_id(id), m_count(count) {}
    bool operator==(const ItemModel&) const = default;
};

// A chest of a server reply: its id and the items in it.
struct Chest {
    int32_t id = 0;
    std::vector<ItemModel> items;
};
