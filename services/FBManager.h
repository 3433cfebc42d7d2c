#pragma once
// The social network log-in and sharing bridge. So far it holds its place in the application root's creation order
// (GameApp); its feature fills it in here.
#include "core/ManagerComponent.h"

class FBManager : public ManagerComponent<FBManager> {
public:
    // After the player load: signs in again when the saved settings say the service was used. So
    // far one line of the stand-ins' trace (SdkTrace), "FBManager.OnPlayerLoad()".
    void OnPlayerLoad();
};
