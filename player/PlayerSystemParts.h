#pragma once
// What the player manager's source files share (PlayerSystem.cpp and its families in
// PlayerSystemEnergy.cpp, PlayerSystemSocial.cpp and PlayerSystemPokedex.cpp): the send path, the
// tables, the red tips and a 32-bit value of a reply.
#include <cstdint>
#include <string_view>

#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"

namespace playersystem {

using accessors::Send;

using accessors::Tables;

// A red tip of a text as it stands, and of a localisation key.
using accessors::TipsRed;
using accessors::TipsRedText;

// A reply's 64-bit value for a 32-bit field: held at the range's ends (logged), never cut.
inline int32_t Held(int64_t value, std::string_view what) { return ItemSystem::HeldCount(value, what); }

}  // namespace playersystem
