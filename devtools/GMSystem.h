#pragma once
// The developer console's commands. So far it holds its place in the application root's creation order
// (GameApp); its feature fills it in here.
#include "core/ManagerComponent.h"

class GMSystem : public ManagerComponent<GMSystem> {};
