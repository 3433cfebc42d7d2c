#include "commerce/ChestHelper.h"

#include <string>

#include "player/ItemSystem.h"
#include "services/ChannelSdks.h"

void ChestHelper::SetItems(std::vector<ItemModel> items, std::vector<ItemModel> extra, std::vector<Chest> chestList,
                           bool doubledShow) {
    allItems = std::move(items);
    extraItems = std::move(extra);
    chests = std::move(chestList);
    doubled = doubledShow;
}

void ChestHelper::UseNotInChestItems(bool showTips) {
    SdkTrace::Add("ChestHelper.UseNotInChestItems(" + std::to_string(allItems.size()) + ")");
    if (!ItemSystem::Instance) return;
    for (const ItemModel& item : allItems) ItemSystem::Instance->AddItem(item.m_id, item.m_count, showTips);
}

void ChestHelper::OpenChest(bool addToItems, std::function<void()> callback, bool showTips) {
    SdkTrace::Add("ChestHelper.OpenChest(" + std::to_string(chests.size()) + ")");
    if (addToItems && ItemSystem::Instance)
        for (const Chest& chest : chests)
            for (const ItemModel& item : chest.items) ItemSystem::Instance->AddItem(item.m_id, item.m_count, showTips);
    if (callback) callback();
}
