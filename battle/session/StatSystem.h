#pragma once
// Battle statistics. So far it holds its place in the application root's creation order
// (GameApp); its feature fills it in here.
#include "core/ManagerComponent.h"

class StatSystem : public ManagerComponent<StatSystem> {};
