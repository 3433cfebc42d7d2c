/*
 * Builds a small cell of icon and count, and fills it from an item and its config row.
 */
#include "pvp/panels/ArenaItemIcon.h"

#include <string>

#include "config/Config.h"
#include "core/ResManager.h"
#include "engine/ui/UIBuilder.h"

void ArenaItemIcon::Build(engine::UINode& node) {
    node.Image("Icon").Size(90, 90).Raycast(false);
    node.Text("Number", "", 22).Size(120, 30).Pos(0, -50).Raycast(false);
    node.Add<ArenaItemIcon>();
}

void ArenaItemIcon::Init(const ItemModel& item) {
    const table::Config* config = ResManager::Config.get();
    const table::ItemDefine* row = config ? config->GetItemByid(item.m_id) : nullptr;
    // Without a row the name is set to empty, so a reused cell does not keep its previous icon.
    if (Image_Icon) Image_Icon->SetSpriteName(row ? row->Icon : std::string());
    if (Text_Number) Text_Number->SetText(" x " + std::to_string(item.m_count));
}
