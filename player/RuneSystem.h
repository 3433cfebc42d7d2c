#pragma once
// The runes of the player. So far it holds its place in the application root's creation order
// (GameApp) and its incoming messages, as the empty defaults of its generated handler set; its
// feature fills them in here.
#include "net/BoundManager.h"
#include "net/dispatch/RuneSystemHandlers.h"

class RuneSystem : public BoundManager<RuneSystem, netdispatch::RuneSystemHandlers> {
public:
};
