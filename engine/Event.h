#pragma once
// The engine's events are the project's one event type (base/Event.h).
#include "base/Event.h"
#include "engine/LifeToken.h"

namespace engine {

using base::Event;
using base::EventToken;
using base::Subscription;

}  // namespace engine
