#pragma once
// What a run of the client reached: each panel that a panel manager opened, once, in the order of
// its first open, kept from the manager's Awake to its OnDestroy. Nothing in the client decides by
// it; a test that drives the client along a player's routes reads it.
#include <vector>

#include "core/ui/UIPanel.h"

class UIManager;

const std::vector<UIPanel>& PanelsOpenedBy(const UIManager& manager);
