#pragma once
// On a window that opens over the campaign map: while the window is shown the map camera's blur is
// on. With windows stacked only the one that switched the blur on switches it off again.
#include "engine/Component.h"

class PveCameraBlur : public engine::MonoBehaviour {
public:
    PveCameraBlur() = default;
    PveCameraBlur(const PveCameraBlur&) = default;

    // Scene data: whether the window wants the blur.
    bool m_blur = true;
    // This component switched the blur on.
    bool m_set_success = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
