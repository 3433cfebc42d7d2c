#pragma once
// The operations manager (server-driven events). So far it holds its place in the application
// root's creation order; its features fill it in.
#include "core/ManagerComponent.h"

class OperationSystem : public ManagerComponent<OperationSystem> {};
