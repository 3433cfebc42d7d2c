#pragma once
// Whether the game server was lost while the client program plays a battle or a match: the
// connection's network error, raised once its last reconnect attempt has failed (or a resume was
// refused), before the client restarts itself. The client program ends its run there instead of
// reading the restart's screens as the battle's.
#include <memory>

#include "base/Event.h"

namespace clientapp {

class ServerWatch {
public:
    // Watches the network manager's connection as it is now; without one the server counts as
    // lost at once.
    ServerWatch();
    bool Lost() const { return *m_lost; }

private:
    std::shared_ptr<bool> m_lost = std::make_shared<bool>(false);
    base::Subscription m_error;
};

}  // namespace clientapp
