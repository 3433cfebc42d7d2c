/*
 * Keeps three water visuals up to date frame by frame. The caustics step a projector's texture
 * through a list of images on a timer, building the projector's material when it has none. The fog
 * writes its place and size into its material only when one of them, the factor or the material
 * has changed. The reflection probe is held at the camera's mirror point below the surface and
 * rendered at intervals.
 */
#include "battle/view/render/WaterEffects.h"

#include <string>

#include "base/Log.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Physics.h"
#include "engine/RenderData.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {

// Made once: the material's keys are strings, and the caustics set four of them every frame.
const std::string kCausticsScale = "_CausticsScale";
const std::string kCausticIntensity = "_CausticIntensity";
const std::string kCausticsIntensity = "_CausticsIntensity";
const std::string kHeightCut = "_HeightCut";
const std::string kUnderwaterCut = "_UnderwaterCut";
const std::string kCaustic = "_Caustic";
const std::string kFogParam = "FogParam";

}  // namespace

// ---- caustics -------------------------------------------------------------------------------

void causticsProjector::Update() { Step(engine::Time::deltaTime()); }

void causticsProjector::Step(float dt) {
    // A one-time request: the flag is cleared and the material dropped, so the block further down
    // builds a new one from the current fields in this same call.
    if (UpdateProjector) {
        UpdateProjector = false;
        if (engine::Projector* projector = p.Get()) projector->material = nullptr;
        base::LogInfo("Projector updated !");
    }
    engine::Projector* projector = p.Get();
    if (!projector) {
        // The call that looks the projector up does nothing more; the work starts with the next
        // one, and the search repeats while none is found.
        p = GetComponent<engine::Projector>();
        return;
    }
    if (!projector->material) {
        auto m = std::make_shared<engine::Material>();
        m->shader = ShaderName;
        m->name = MaterialName;
        // The new material starts with the first image, or no texture for an empty list. curImage
        // is left alone, so the next change continues the running sequence.
        m->SetTexture(kCaustic, images.empty() ? nullptr : images.front());
        m->SetFloat(kCausticsScale, CausticsSize);
        m->SetFloat(kCausticIntensity, CausticIntensity);
        m->SetColor("_CausticColor", engine::Color{1, 1, 1, 1});
        m->SetFloat(kHeightCut, HeightCut);
        m->SetFloat(kUnderwaterCut, UnderWaterCut);
        projector->material = std::move(m);
    }
    engine::Material& m = *projector->material;
    if (setParameters) {
        m.SetFloat(kHeightCut, HeightCut);
        m.SetFloat(kUnderwaterCut, UnderWaterCut);
        m.SetFloat(kCausticsScale, CausticsSize);
        // The per-frame intensity goes under the other spelling; which one the shader reads is
        // the shader's.
        m.SetFloat(kCausticsIntensity, CausticIntensity);
    }
    curTime += dt;
    if (curTime >= Delay) {
        // The timer restarts from zero, so one call moves on by at most one image however long the
        // frame was.
        curTime = 0;
        if (!images.empty()) {
            // The list may have become shorter since the last change, so the index is checked
            // before use. With three images it runs 0, 1, 2, 0.
            if (curImage >= static_cast<int32_t>(images.size())) curImage = 0;
            m.SetTexture(kCaustic, images[static_cast<size_t>(curImage)]);
            curImage = curImage + 1 < static_cast<int32_t>(images.size()) ? curImage + 1 : 0;
        }
    }
}

// ---- volume fog -----------------------------------------------------------------------------

void WaterFog::OnEnable() {
    m_renderer = GetComponent<engine::MeshRenderer>();
    if (!m_renderer) base::LogError("the volume fog object must have a mesh renderer");
    // Only a camera without a depth texture is switched to Depth; a mode already chosen stays.
    if (engine::Camera* main = engine::Camera::main();
        main && main->depthTextureMode == engine::Camera::DepthTextureMode::None)
        main->depthTextureMode = engine::Camera::DepthTextureMode::Depth;
    if (engine::MeshRenderer* r = m_renderer.Get(); r && FogMaterial) r->SetSharedMaterial(FogMaterial);
}

void WaterFog::Update() {
    engine::MeshRenderer* r = m_renderer.Get();
    std::shared_ptr<engine::Material> m = r && r->sharedMaterial() ? r->material() : nullptr;
    if (!m) return;
    // The fog stands still on the scene: while its material, its factor and its place and size
    // (its transform and those above it) are those of the last setting, the value stands.
    const bool sameMaterial = !m_setMaterial.owner_before(m) && !m.owner_before(m_setMaterial);
    if (sameMaterial && !m_setMaterial.expired() && scaleFactor == m_setFactor && !transform()->ChangedSince(m_setTick))
        return;
    m_setTick = engine::Transform::ChangeClock();
    m_setMaterial = m;
    m_setFactor = scaleFactor;
    const engine::Vector3 s = transform()->lossyScale();
    const engine::Vector3 p = transform()->position();
    // The fourth value is half the mean of the three scales, times the factor: scales 2, 4 and 6
    // with factor 1 give 12 / 6 = 2.
    m->SetVector(kFogParam, engine::Vector4{p.x, p.y, p.z, (s.x + s.y + s.z) / 6 * scaleFactor});
}

// ---- reflection probe -----------------------------------------------------------------------

void ReflectionProbeHelper::Awake() { probe = GetComponent<engine::ReflectionProbe>(); }

void ReflectionProbeHelper::Update() { Step(engine::Time::deltaTime()); }

void ReflectionProbeHelper::Step(float dt) {
    if (!RenderProbe) return;
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    const engine::Vector3 c = main->transform()->position();
    engine::RaycastHit hit;
    const float h =
        engine::Physics::Raycast(engine::Ray(c, engine::Vector3{0, -1, 0}), hit, RayLength) ? hit.point.y : 0;
    // Mirrors the camera's height at the point hit below it: camera at 10 and hit at 2 give 2 - 8
    // = -6. With no hit the mirror plane is height 0.
    transform()->SetPosition(engine::Vector3{c.x, h - (c.y - h), c.z});
    if (engine::ReflectionProbe* p = probe.Get()) {
        // The probe follows the camera in each step, but renders only once more than RenderDelay
        // has gathered, from the position just set.
        curTime += dt;
        if (curTime > RenderDelay) {
            p->RenderProbe();
            curTime = 0;
        }
    }
}
