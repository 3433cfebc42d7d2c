#pragma once
// The other phone store's game centre. So far it holds its place in the application root's creation order
// (GameApp); its feature fills it in here.
#include "core/ManagerComponent.h"

class GCManager : public ManagerComponent<GCManager> {
public:
    // After the player load: signs in again when the saved settings say the service was used. So
    // far one line of the stand-ins' trace (SdkTrace), "GCManager.OnPlayerLoad()".
    void OnPlayerLoad();
};
