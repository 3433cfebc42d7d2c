#pragma once
// What the museum manager hands to panels directly. A panel offers its view by declaration while
// its object lives; without one the manager does the least that keeps nothing lost.
#include <functional>

#include "protocol/meta/museum.h"
#include "protocol/player/museum.h"

// The tower info panel: a tech upgrade that raised the museum level hands it the opening of the
// level-up panel, which it runs after its own upgrade effect.
class MuseumTowerView {
public:
    virtual ~MuseumTowerView() = default;
    // While the panel is shown: what it takes only then is not handed to it otherwise (a view that
    // is no panel, a test's, is always shown).
    virtual bool IsShown() const { return true; }
    virtual void SetMuseumUpAction(std::function<void()> action) = 0;
};

// The museum screen: it takes a picked-up drop of a random chest (true: it opens it with 1409) and
// shows the chest of the reply.
class MuseumScreenView {
public:
    virtual ~MuseumScreenView() = default;
    virtual bool PickupItem(const SprotoType::player::Museum::DropItem& drop) = 0;
    virtual void HandleMuseumOpenRandomChest(const SprotoType::MuseumOpenRandomChest::response& response) = 0;
};
