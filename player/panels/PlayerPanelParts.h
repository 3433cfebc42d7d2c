#pragma once
// What the player's panels share: the floating tips by key, showing or hiding an object or a
// component's object that may be absent, a text that may be absent, and the sprite of an item row.
#include <string>
#include <string_view>

#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/Accessors.h"
#include "screens/heroes/ScreenParts.h"

namespace playerpanels {

using accessors::Tables;

using accessors::Tips;
// A red or a normal tip of a text as it stands.
using accessors::TipsNormalText;
using accessors::TipsRedText;

// One with the other screens' steps, so that files reaching both namespaces see one function.
using screenparts::SetShown;
using screenparts::SetText;
// The row's icon; none (an empty picture) without a row.
inline void SetIcon(engine::Image* image, const table::ItemDefine* row) {
    if (image) image->SetSpriteName(row ? row->Icon : std::string());
}

}  // namespace playerpanels
