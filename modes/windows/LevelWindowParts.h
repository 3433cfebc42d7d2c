#pragma once
// What the level window reaches of neighbouring screens, as far as it needs them: the map preview
// factory (map files loaded by name and cached; the preview itself is not modelled headless), the
// replay page (its address is kept and it shows nothing), the replay detail card, the support-mail
// link of a replay (the replay detail card is the battle screen's `VideoReport`) and the
// encyclopedia button of a monster icon. The dungeon's block is modes/windows/PrepareDungen.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/session/panels/ReplayVideo.h"
#include "battle/view/hud/BattleScreenParts.h"
#include "core/ui/WidgetHooks.h"
#include "engine/Component.h"
#include "modes/windows/PrepareDungen.h"

namespace engine {
class Transform;
}  // namespace engine
class MapInfo;
class ModelTouch;
class BattleInfo;

// Each value appended to an address's query, percent-encoded (unreserved characters kept), so that
// a value holding "&" or "=" adds no field.
std::string UrlQueryValue(std::string_view value);
