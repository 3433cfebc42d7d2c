/*
 * Copies the stored parameters into the particle system on request, so changing them later needs
 * another call to show.
 */
#include "battle/view/render/MapWeatherController.h"

#include "engine/ParticleSystem.h"

void MapWeatherController::UpdateInitInfo(bool flag) {
    (void)flag;
    if (!Ps) return;
    Ps->main.maxParticles = Para1;
    Ps->emission.rateOverTime = static_cast<float>(Para2);
    Ps->shape.scale = engine::Vector3(static_cast<float>(Para3), static_cast<float>(Para4), Ps->shape.scale.z);
}
