#pragma once
// What the shop's cells and dialogs share: a sprite by name, an item's icon, the player's count
// of an item, and the texts of the key override of the summon goods.
#include <cstdint>
#include <memory>
#include <string>

#include "config/Config.h"
#include "core/ui/ItemPicture.h"
#include "core/ui/UIManager.h"
#include "engine/ui/Image.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "screens/heroes/ScreenParts.h"

namespace shopparts {

using screenparts::SetShown;
using screenparts::SetText;
using screenparts::TipsRedText;

inline void ShowSprite(engine::Image* image, const std::string& name) {
    if (!image) return;
    // A sprite the atlases lack still shows by its name (as a headless sprite is its name).
    std::shared_ptr<engine::Sprite> sprite =
        UIManager::Instance && !name.empty() ? UIManager::Instance->GetSprite(name) : nullptr;
    if (sprite)
        image->SetSprite(std::move(sprite));
    else
        image->SetSpriteName(name);
}

// The icon of an item's row (none without a row).
inline void ShowItemIcon(engine::Image* image, int32_t itemId) {
    const table::ItemDefine* row = ItemRowOf(itemId);
    ShowSprite(image, row ? row->Icon : std::string());
}

using accessors::Held;

// The summon goods paid with one key while the player holds one: the key's sprite ("Key2" for
// goods 5 and its key, "Key1" for goods 7 and its hero key); empty when the override does not
// apply.
std::string KeySprite(int32_t goodsId);

}  // namespace shopparts
