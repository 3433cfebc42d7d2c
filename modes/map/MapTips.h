#pragma once
// The red tip of the campaign map's parts and windows: the text of a key.
#include "player/Accessors.h"

namespace campaignmap {

using accessors::TipsRed;

}  // namespace campaignmap
