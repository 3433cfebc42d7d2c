#pragma once
// The workers of the player. So far it holds its place in the application root's creation order
// (GameApp); its feature fills it in here.
#include "core/ManagerComponent.h"

class WorkerSysten : public ManagerComponent<WorkerSysten> {};
