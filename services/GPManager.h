#pragma once
// The phone store's game services (sign-in, achievements). So far it holds its place in the application root's creation
// order (GameApp); its feature fills it in here.
#include "core/ManagerComponent.h"

class GPManager : public ManagerComponent<GPManager> {
public:
    // After the player load: signs in again when the saved settings say the service was used. So
    // far one line of the stand-ins' trace (SdkTrace), "GPManager.OnPlayerLoad()".
    void OnPlayerLoad();
};
