#pragma once
// The phone store's game services (sign-in, achievements). So far it holds its place in the application root's creation
// order (GameApp); its feature fills it in here.
#include "core/ManagerComponent.h"

class GPManager : public ManagerComponent<GPManager> {};
