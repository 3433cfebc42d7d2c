#pragma once
// The platform's services of the channel (reviews, links). So far it holds its place in the application root's creation
// order (GameApp); its feature fills it in here.
#include "core/ManagerComponent.h"

class PlatformServiceManager : public ManagerComponent<PlatformServiceManager> {};
