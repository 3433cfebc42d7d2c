#pragma once
// Waking a registered panel without showing it. A panel binds its slots and tells the managers
// about itself when its object is first active; a manager that must read or fill a panel the
// player may not have opened yet (the entry's event tab, a notice reply) wakes it through here
// instead of waiting for that first opening.
#include "core/ui/UIPanel.h"

class UIController;

// The registered controller of the panel after its object was active for a moment and put back
// as it was: the first time its slots bind and it wakes, each time it is enabled and disabled
// again. An object that is active already is left alone. nullptr when the panel is not
// registered, or (logged) when one of its slots found nothing.
UIController* WakePanel(UIPanel panel);
