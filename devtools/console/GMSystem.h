#pragma once
// The developer console's commands. So far it holds its place in the application root's creation
// order (GameApp) and its incoming messages, as the empty defaults of its generated handler set;
// its feature fills them in here.
#include "net/BoundManager.h"
#include "net/dispatch/GMSystemHandlers.h"

class Battle;

class GMSystem : public BoundManager<GMSystem, netdispatch::GMSystemHandlers> {
public:
    // ---- stand-ins until the developer console's feature ----
    // The battle sides loading has made (the opponent none in a one-sided battle).
    void InitBattle(Battle* battle, Battle* opponentBattle) {
        (void)battle;
        (void)opponentBattle;
    }
};
