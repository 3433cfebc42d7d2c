#pragma once
// The one rule by which an item cell shows what an item looks like, shared by every cell that
// shows items (ItemIcon, the chest screen's slots, the notice-shop cells, the sign-in and gift
// cells): a hero item (StarHero) shows the hero's portrait with one star per star of the item and
// the hero's quality frame, a head or a frame shows the head picture, anything else its icon.
// The quality frame comes from the hero manager's looks (UIHeroLookSource); without them the
// frame shows no sprite.
#include <cstdint>

// The item types whose cells show something other than the normal picture.
enum class ItemIconType : int32_t { StarHero = 13, Head = 14, Frame = 15 };

namespace engine {
class Component;
class GameObject;
class Image;
}  // namespace engine

namespace table {
struct ItemDefine;
}

// The parts a cell has; any may be missing. A part missing for the item's kind falls through to
// the next kind (a hero item without a portrait shows its icon).
struct ItemPictureParts {
    engine::Image* icon = nullptr;     // the plain picture
    engine::Image* hero = nullptr;     // the hero portrait
    engine::Image* quality = nullptr;  // the hero's quality frame
    // One star, with its copies beside it under their own parent.
    engine::GameObject* star = nullptr;
    engine::Image* head = nullptr;  // heads and frames
};

// Hides every picture part, then shows the one the item's row asks for (nothing without a row).
// `headPicture` off shows heads and frames with their plain icon (the sign-in days do). A picture
// on the cell's own object is switched by its graphic, so hiding it never hides the whole cell.
// Stars are hidden for items that are not heroes, so a reused cell keeps no stars of the hero it
// showed before.
void ShowItemPicture(const engine::Component& cell, const ItemPictureParts& parts, const table::ItemDefine* row,
                     bool headPicture = true);

// The item's row in the running configuration; nullptr without one (the lookup logs a miss).
const table::ItemDefine* ItemRowOf(int32_t itemId);
