#pragma once
// The teams (card sets) of the player. So far it holds its place in the application root's creation order
// (GameApp); its feature fills it in here.
#include "core/ManagerComponent.h"

class CardSetSystem : public ManagerComponent<CardSetSystem> {};
