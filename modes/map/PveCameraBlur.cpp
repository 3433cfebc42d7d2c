/*
 * Requests the blur when enabled; if the request fails, m_set_success stays false and OnDisable
 * leaves the blur alone.
 */
#include "modes/map/PveCameraBlur.h"

#include "modes/PveSystem.h"

void PveCameraBlur::OnEnable() { m_set_success = PveSystem::Instance && PveSystem::Instance->SetCameraBlur(m_blur); }

void PveCameraBlur::OnDisable() {
    if (m_blur && m_set_success && PveSystem::Instance) PveSystem::Instance->SetCameraBlur(false);
}
