#pragma once
// The mail of the player. So far it holds its place in the application root's creation order
// (GameApp) and its incoming messages, as the empty defaults of its generated handler set; its
// feature fills them in here.
#include "net/BoundManager.h"
#include "net/dispatch/MailSystemHandlers.h"

class MailSystem : public BoundManager<MailSystem, netdispatch::MailSystemHandlers> {
public:
};
