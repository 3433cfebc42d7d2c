#pragma once
// What the museum manager hands to panels directly. A panel registers its view
// (MuseumSystem::SetTowerView) and clears it again.
#include <functional>

// The tower info panel: a tech upgrade that raised the museum level hands it the opening of the
// level-up panel, which it runs after its own upgrade effect.
class MuseumTowerView {
public:
    virtual ~MuseumTowerView() = default;
    virtual void SetMuseumUpAction(std::function<void()> action) = 0;
};
