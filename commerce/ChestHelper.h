#pragma once
// The reward presenter: every screen that grants a reward list hands it to its own ChestHelper (a
// component on the screen's object, added when missing and kept for the screen's life). It splits
// the list into chests and plain items, credits the plain items to the player at once, fills item
// cells for a result screen and opens the chests on the chest screen (UIPanel::Chest), whose OK
// credits their contents. It sends nothing itself but the optional roll of random chests through
// the item manager.
//
//   helper->SetItems(items, extra, chests, isDouble);   // a reply whose chests the server opened
//   helper->UseNotInChestItems(true);
//   helper->OpenChest(true, nullptr, true);
//
// The helper keeps copies of what it is given: the counts it credits and shows are those of the
// reward (doubled where the reward says so), and the caller's lists are never changed.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/ItemModel.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
}
namespace table {
struct ItemDefine;
}

class ChestHelper : public engine::MonoBehaviour {
public:
    ChestHelper() = default;
    ChestHelper(const ChestHelper&) = default;

    // What a result screen shows.
    std::vector<ItemModel> allItems;
    // The chests to open.
    std::vector<::Chest> chests;
    // The plain items, by item id ascending (equal ids in the order given).
    std::vector<ItemModel> notInChestItems;
    // Random-chest stacks still to be rolled by the server.
    std::vector<ItemModel> chestsRandom;
    // Random-chest rolls that came back.
    int32_t getChestsCount = 0;
    // True after the local split (chests opened here, random ones rolled on request), false after a
    // reward whose chests the server opened.
    bool needServerOpen = false;

    // The local split: by each item's row, a random chest (ChestRandom) waits to be rolled, a fixed
    // chest (Chest) becomes one chest per stack with its row's contents, anything else is plain (an
    // item without a row too: it is credited as given). An empty list clears the helper.
    void SetItems(std::vector<ItemModel> items);
    // A reward the server opened: `allItems` is the items followed by one (chest id, 1) per chest;
    // with `isDouble` every entry of it and every plain item counts twice (chest contents do not);
    // the extras are plain items, never doubled and never in `allItems`.
    void SetItems(std::vector<ItemModel> items, std::vector<ItemModel> extraItems, std::vector<::Chest> chestList,
                  bool isDouble);

    bool HasChest() const { return !chests.empty() || !chestsRandom.empty(); }
    bool HasNotInChestItem() const { return !notInChestItems.empty(); }
    // The contents of the first chest; nullptr without a chest.
    const std::vector<ItemModel>* GetFirstChestContent() const;

    // The parent holds exactly as many active item cells (ItemIcon) as there are items, the missing
    // ones copied from the template, the surplus hidden; cell i shows item i.
    void InitItemNodes(engine::GameObject* parent, engine::GameObject* iconTemplate,
                       const std::vector<ItemModel>& items) const;
    void InitAllItemNodes(engine::GameObject* parent, engine::GameObject* iconTemplate) const;
    void InitNotChestNodes(engine::GameObject* parent, engine::GameObject* iconTemplate) const;
    // The random-chest stacks in the local split, else one (chest id, 1) per chest.
    void InitChestNodes(engine::GameObject* parent, engine::GameObject* iconTemplate) const;

    // Credits the plain items through the item manager (its gain tips with `showTips`).
    void UseNotInChestItems(bool showTips);
    // In the local split: asks the server to roll each random-chest stack; each roll that comes
    // back becomes a chest (OnUseChestRandom).
    void UseChest();
    void OnUseChestRandom(int32_t itemId, const std::vector<ItemModel>& items);
    // Opens the chest screen with the chests; nothing (and no callback) without a chest. In the
    // local split it first waits, under the waiting overlay, for every random-chest roll.
    void OpenChest(bool addToItemSys, std::function<void()> callback, bool showTips);

    // A fixed chest's contents: its row's param_int_list read as (item id, count) pairs in order,
    // an odd last value ignored, a repeated id giving two entries.
    static std::vector<ItemModel> FixedChestContents(const table::ItemDefine& row);

private:
    void OpenChestScreen(bool addToItemSys, const std::function<void()>& callback, const bool* showTips) const;
    engine::Routine WaitAndOpen(bool addToItemSys, std::function<void()> callback);
};
