#pragma once
// What the checks over the declared ties of live panels allow for.
#include <string>
#include <vector>

#include "core/ui/PanelLinks.h"

namespace testsupport {

// A panel closed and made again can leave its closed copy alive until the panel manager frees it:
// the manager's view slot holds the copy that woke last, so the older copy's offer is superseded,
// not lost. True for a view offer that another live declaration of the same tie reaches.
inline bool SupersededOffer(const PanelLink* link, const std::vector<PanelLink*>& links) {
    const std::string tie = link->Describe();
    if (tie.find(" offers ") == std::string::npos) return false;
    for (const PanelLink* other : links)
        if (other != link && other->Describe() == tie && other->Reaches()) return true;
    return false;
}

}  // namespace testsupport
