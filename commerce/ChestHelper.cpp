/*
 * Splits a batch of items into chests and plain items, fills icon lists from them, hands out the
 * plain items and opens the chest screen. One SetItems looks the items up in the tables and leaves
 * random chests to be rolled through ItemSystem; the other takes chests whose contents are already
 * known. needServerOpen records which of them ran last and steers the later calls. In the rolled
 * case UseChest must run for OpenChest's wait to end, since its replies fill chests and raise
 * getChestsCount.
 */
#include "commerce/ChestHelper.h"

#include <algorithm>
#include <memory>
#include <string>

#include "commerce/CommercePanelArgs.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/LifeToken.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "player/ItemSystem.h"

namespace {

// Seconds between two checks of the reply count, so the screen may open about this long after the
// last reply.
constexpr float kRollPoll = 0.2f;

// Null stands for both an unloaded configuration and an unknown id; SetItems treats either as a
// plain item.
const table::ItemDefine* RowOf(int32_t itemId) {
    const table::Config* config = ResManager::Config.get();
    return config ? config->GetItemByid(itemId) : nullptr;
}

// Equal ids keep the order in which they came, so the list reads the same on every device.
void SortById(std::vector<ItemModel>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const ItemModel& a, const ItemModel& b) { return a.m_id < b.m_id; });
}

// Chests with the same id stay separate entries of count 1 and are not merged into a stack.
std::vector<ItemModel> OnePerChest(const std::vector<::Chest>& chests) {
    std::vector<ItemModel> out;
    out.reserve(chests.size());
    for (const ::Chest& chest : chests) out.emplace_back(chest.id, 1);
    return out;
}

// Doubling a count held at the top of its range keeps it there instead of wrapping into a loss.
int32_t Doubled(int32_t count) {
    // Widened before multiplying: 1,500,000,000 becomes 3,000,000,000 in 64 bits and is then held
    // at 2,147,483,647.
    const int64_t twice = int64_t{count} * 2;
    return static_cast<int32_t>(std::clamp<int64_t>(twice, INT32_MIN, INT32_MAX));
}

}  // namespace

std::vector<ItemModel> ChestHelper::FixedChestContents(const table::ItemDefine& row) {
    std::vector<ItemModel> out;
    const std::vector<int32_t>& list = row.param_int_list;
    // The list is read as id and count pairs: {11, 2, 12, 5, 13} gives 2 of item 11 and 5 of item
    // 12, and the unpaired 13 is dropped. Testing i + 1 also keeps an empty list out of the loop,
    // where size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < list.size(); i += 2) out.emplace_back(list[i], list[i + 1]);
    return out;
}

void ChestHelper::SetItems(std::vector<ItemModel> items) {
    needServerOpen = true;
    chests.clear();
    chestsRandom.clear();
    notInChestItems.clear();
    getChestsCount = 0;
    for (const ItemModel& item : items) {
        const table::ItemDefine* row = RowOf(item.m_id);
        const auto type = row ? static_cast<ItemType>(row->item_type) : ItemType::Other;
        if (type == ItemType::ChestRandom)
            chestsRandom.push_back(item);
        else if (type == ItemType::Chest)
            chests.push_back(::Chest{row->id, FixedChestContents(*row)});
        else
            notInChestItems.push_back(item);
    }
    SortById(notInChestItems);
    // Moved last because the loop above still reads items. This list keeps the order given; only
    // the plain items are sorted.
    allItems = std::move(items);
}

void ChestHelper::SetItems(std::vector<ItemModel> items, std::vector<ItemModel> extraItems,
                           std::vector<::Chest> chestList, bool isDouble) {
    needServerOpen = false;
    chestsRandom.clear();
    getChestsCount = 0;
    // Copied before items is doubled and moved away, which is why the doubling below has to treat
    // both lists.
    allItems = items;
    for (const ItemModel& one : OnePerChest(chestList)) allItems.push_back(one);
    if (isDouble) {
        for (ItemModel& item : allItems) item.m_count = Doubled(item.m_count);
        for (ItemModel& item : items) item.m_count = Doubled(item.m_count);
    }
    notInChestItems = std::move(items);
    chests = std::move(chestList);
    // Extras join after the doubling and only in this list: with isDouble, an item of 3 becomes 6
    // while an extra of 3 stays 3, and allItems does not show it.
    for (ItemModel& extra : extraItems) notInChestItems.push_back(extra);
    SortById(notInChestItems);
}

const std::vector<ItemModel>* ChestHelper::GetFirstChestContent() const {
    // The pointer leads into chests, so it must not be kept across a SetItems or a roll's reply,
    // both of which change that vector.
    return chests.empty() ? nullptr : &chests.front().items;
}

void ChestHelper::InitItemNodes(engine::GameObject* parent, engine::GameObject* iconTemplate,
                                const std::vector<ItemModel>& items) const {
    if (!parent || !iconTemplate) return;
    // The loop below relies on this leaving parent with a child for each item, in index order.
    UIManager::ClonePrefab(parent, iconTemplate, static_cast<int32_t>(items.size()));
    engine::Transform* slots = parent->transform();
    for (size_t i = 0; i < items.size(); ++i) {
        auto* cell = slots->GetChild(static_cast<int32_t>(i))->gameObject()->GetComponent<ItemIcon>();
        if (cell) cell->UpdateIcon(items[i]);
    }
}

void ChestHelper::InitAllItemNodes(engine::GameObject* parent, engine::GameObject* iconTemplate) const {
    InitItemNodes(parent, iconTemplate, allItems);
}

void ChestHelper::InitNotChestNodes(engine::GameObject* parent, engine::GameObject* iconTemplate) const {
    InitItemNodes(parent, iconTemplate, notInChestItems);
}

void ChestHelper::InitChestNodes(engine::GameObject* parent, engine::GameObject* iconTemplate) const {
    // Before the roll the random stacks are shown with their own counts; ready chests get one icon
    // each.
    InitItemNodes(parent, iconTemplate, needServerOpen ? chestsRandom : OnePerChest(chests));
}

void ChestHelper::UseNotInChestItems(bool showTips) {
    // The list is not emptied here, so each call adds the same items again.
    if (ItemSystem::Instance) ItemSystem::Instance->AddItems(notInChestItems, showTips);
}

void ChestHelper::UseChest() {
    if (!needServerOpen || !ItemSystem::Instance) return;
    // One request per stack, not per chest: stacks of 5 and 1 make two requests, and WaitAndOpen
    // waits for two replies.
    for (const ItemModel& stack : chestsRandom) {
        // A reply that comes after the helper's screen is gone lands nowhere.
        engine::Ref<ChestHelper> self(this);
        ItemSystem::Instance->UseChestRandom(stack.m_id, stack.m_count,
                                             [self](int32_t itemId, const std::vector<ItemModel>& rolled) {
                                                 if (ChestHelper* helper = self.Get())
                                                     helper->OnUseChestRandom(itemId, rolled);
                                             });
    }
}

void ChestHelper::OnUseChestRandom(int32_t itemId, const std::vector<ItemModel>& items) {
    chests.push_back(::Chest{itemId, items});
    // Raised even when the roll brought no items, since WaitAndOpen counts replies and not
    // contents.
    ++getChestsCount;
}

void ChestHelper::OpenChest(bool addToItemSys, std::function<void()> callback, bool showTips) {
    if (!HasChest()) return;
    if (!needServerOpen) {
        OpenChestScreen(addToItemSys, callback, &showTips);
        return;
    }
    StartCoroutine(WaitAndOpen(addToItemSys, std::move(callback)));
}

// A null showTips leaves the default of ChestArgs in force; WaitAndOpen passes null.
void ChestHelper::OpenChestScreen(bool addToItemSys, const std::function<void()>& callback,
                                  const bool* showTips) const {
    ChestArgs args{.chests = chests, .addToItemSys = addToItemSys, .callback = callback};
    if (showTips) args.showTips = *showTips;
    UIManager::Open(std::move(args));
}

// The callback is taken by value because the coroutine resumes after OpenChest has returned, when
// a reference to its parameter would dangle. Without random stacks the loop ends at once and the
// screen opens without a pause.
engine::Routine ChestHelper::WaitAndOpen(bool addToItemSys, std::function<void()> callback) {
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(true);
    while (getChestsCount < static_cast<int32_t>(chestsRandom.size())) co_await engine::WaitForSeconds(kRollPoll);
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(false);
    OpenChestScreen(addToItemSys, callback, nullptr);
}
