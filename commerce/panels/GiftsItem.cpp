/*
 * Lays out a gift cell and fills it from an item model. Build creates the children under the names
 * the header's slots look up, and UpdateShow chooses the picture from the item's table row and
 * then writes the count.
 */
#include "commerce/panels/GiftsItem.h"

#include <string>

#include "core/ui/ItemPicture.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"

void GiftsItem::Build(engine::UINode& cell) {
    cell.Size(120, 120);
    cell.Image("God").Size(100, 100).Raycast(false);
    cell.Image("Icon").Size(100, 100).Raycast(false);
    cell.Image("Head").Size(100, 100).Raycast(false);
    cell.Child("Stars").Size(100, 20).Pos(0, -40).Image("Star").Size(20, 20).Raycast(false);
    cell.Text("Num").Size(100, 26).Pos(20, -50).Raycast(false);
    cell.Add<GiftsItem>();
}

void GiftsItem::UpdateShow(const ItemModel& item) {
    ShowItemPicture(*this, {Image_Icon, Image_God, nullptr, HeroStarGo, HeadImage}, ItemRowOf(item.m_id));
    if (Text_Num) Text_Num->SetText(std::to_string(item.m_count));
}
