#pragma once
// Achievements. So far it holds its place in the application root's creation order
// (GameApp); its feature fills it in here.
#include "core/ManagerComponent.h"

class AchievementSystem : public ManagerComponent<AchievementSystem> {};
