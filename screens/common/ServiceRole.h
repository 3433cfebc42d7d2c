#pragma once
// The role record the channel aggregator's customer-service centre is opened with (the rating
// prompt's thank-you view and the settings' customer service): the player's id, name, museum
// level, server and creation time; balance "0", VIP level "1" and "无" for the fields the game
// does not have.
#include "services/ChannelSdks.h"

namespace servicerole {

ChannelAggregatorSdk::RoleInfo Current();

}  // namespace servicerole
