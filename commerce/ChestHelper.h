#pragma once
// The reward presenter: a reply's plain items and server-opened chests, credited to the player.
// So far the crediting is built; the chest panel that shows the chests one by one comes with the
// shops' feature, and until then a chest's contents are credited at once.
#include <functional>
#include <vector>

#include "core/ItemModel.h"
#include "engine/Component.h"

class ChestHelper : public engine::MonoBehaviour {
public:
    // Takes a reward: plain items, extra items (shown, never credited here), chests the server
    // opened, and whether the reward is shown doubled.
    void SetItems(std::vector<ItemModel> items, std::vector<ItemModel> extraItems, std::vector<Chest> chests,
                  bool doubled);

    std::vector<ItemModel> allItems;
    std::vector<ItemModel> extraItems;
    std::vector<Chest> chests;
    bool doubled = false;

    bool HasNotInChestItem() const { return !allItems.empty(); }
    // Credits the plain items through the item manager, in order.
    void UseNotInChestItems(bool showTips);
    bool HasChest() const { return !chests.empty(); }
    // Opens the chests: with addToItems their contents are credited through the item manager;
    // then the callback, if any, runs.
    void OpenChest(bool addToItems, std::function<void()> callback, bool showTips);
};
