#pragma once
// The red tip of a localisation key that the battle's small panels show (the records box, the
// invasion's continue panel); without the tips bar the key goes to the log.
#include <string>
#include <string_view>

#include "base/Log.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "player/Accessors.h"

namespace battlepanels {

inline void TipRed(std::string_view key) {
    if (!accessors::TipsRed(key)) base::LogInfo("tip: " + std::string(key));
}

}  // namespace battlepanels
