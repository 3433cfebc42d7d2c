#pragma once
// Push messaging's registration token and local notifications of the phone. The token stays empty
// until the push SDK (its own feature) reports one.
#include <string>

#include "core/ManagerComponent.h"

class NotificationManager : public ManagerComponent<NotificationManager> {
public:
    static NotificationManager* Ins() { return Instance; }
    std::string m_token;
};
