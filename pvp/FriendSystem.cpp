#include "pvp/FriendSystem.h"

#include "services/ChannelSdks.h"

void FriendSystem::LoadFriends() { SdkTrace::Add("FriendSystem.LoadFriends()"); }
