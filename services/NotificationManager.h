#pragma once
// Local notifications of the phone. So far it holds its place in the application root's creation order
// (GameApp); its feature fills it in here.
#include "core/ManagerComponent.h"

class NotificationManager : public ManagerComponent<NotificationManager> {};
