/*
 * Shows the localized text of a key as a red tip, and does nothing while the tips object or its
 * controller is missing.
 */
#include "modes/map/MapTips.h"

#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"

namespace campaignmap {

void TipsRed(std::string_view key) {
    if (!UIManager::Instance || !UIManager::Instance->Tips) return;
    if (auto* tips = UIManager::Instance->Tips->GetComponent<TipsController>())
        tips->TipsRed(Corvane::UILocalize::Get(key));
}

}  // namespace campaignmap
