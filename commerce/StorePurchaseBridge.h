#pragma once
// The adapter of the channel's store purchase service. So far it holds its place in the application root's creation
// order (GameApp); its feature fills it in here.
#include "core/ManagerComponent.h"

class StorePurchaseBridge : public ManagerComponent<StorePurchaseBridge> {};
