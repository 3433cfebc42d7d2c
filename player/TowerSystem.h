#pragma once
// The towers of the player. So far it holds its place in the application root's creation order
// (GameApp); its feature fills it in here.
#include "core/ManagerComponent.h"

class TowerSystem : public ManagerComponent<TowerSystem> {};
