#pragma once
// The account manager (the saved log-in kinds, the account switch). So far it holds its place in
// the application root's creation order; the log-in features fill it in.
#include "core/ManagerComponent.h"

class AccountSystem : public ManagerComponent<AccountSystem> {};
