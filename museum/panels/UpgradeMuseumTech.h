#pragma once
// The facility upgrade pop-up of the line-up editor's locked cells.
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/Component.h"

class UpgradeMuseumTech : public engine::MonoBehaviour {
public:
    UpgradeMuseumTech() = default;
    UpgradeMuseumTech(const UpgradeMuseumTech&) = default;

    // ---- stand-in until the museum pop-ups land: the pop-up is not drawn; the type and the
    // action are kept, so that an upgrade made there can tell the caller.
    int32_t facilityUpgradeType_ = 0;
    std::function<void()> upgradeAction_;
    void OpenFacilityUpgradePanel(int32_t type, std::function<void()> upgradeAction) {
        facilityUpgradeType_ = type;
        upgradeAction_ = std::move(upgradeAction);
    }
};
