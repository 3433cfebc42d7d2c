/*
 * Sets up an orthographic light camera that draws the shadow casters into a texture, and gives the
 * projector on the same object the same view volume. Begin does the one-time set-up; Start and
 * Init both call it, so whichever comes first does the work. Init then places the light camera for
 * the map's box through ShadowUtils and copies the result to the projector. Both SetLightCamera
 * forms turn eight corners into the light camera's axes and leave the extents and clip planes to
 * Fit.
 */
#include "battle/view/render/ShadowProjector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Quaternion.h"
#include "engine/RenderData.h"
#include "engine/Transform.h"

namespace {

// The camera's world-to-local turn of a direction (its position does not enter).
engine::Vector3 ToLocalDirection(const engine::Transform& t, engine::Vector3 v) {
    // The rotation is undone first, then the scale per axis; an axis with scale 0 answers 0
    // instead of dividing by it.
    const engine::Vector3 r = engine::Quaternion::Inverse(t.rotation()) * v;
    const engine::Vector3 s = t.lossyScale();
    return engine::Vector3{s.x != 0 ? r.x / s.x : 0, s.y != 0 ? r.y / s.y : 0, s.z != 0 ? r.z / s.z : 0};
}

}  // namespace

// Takes corners in the light camera's own axes and needs at least one, since v[0] is read before
// the loop. The view is symmetric about its axis, so the largest distance from it counts: x values
// of -3 and 8 give a half width of 8.
void ShadowUtils::Fit(engine::Camera& camera, const engine::Vector3* v, int32_t count) {
    // Every extent over all corners, the first included.
    float halfWidth = 0, halfHeight = 0;
    float farZ = v[0].z, nearZ = v[0].z;
    for (int32_t i = 0; i < count; ++i) {
        halfWidth = std::max(halfWidth, std::fabs(v[i].x));
        halfHeight = std::max(halfHeight, std::fabs(v[i].y));
        farZ = std::max(farZ, v[i].z);
        nearZ = std::min(nearZ, v[i].z);
    }
    engine::Transform* t = camera.transform();
    // With corners from z -5 to 12 the camera moves back by 5 and the far plane becomes 17, so a
    // near plane of 0 still takes in the nearest corner.
    if (nearZ < 0) {
        t->SetPosition(t->position() - t->rotation() * engine::Vector3{0, 0, 1} * std::fabs(nearZ));
        farZ -= nearZ;
    }
    camera.orthographic = true;
    // Half extents of 20 by 10 give aspect 2; a flat set of corners (half height 0) falls back to
    // 1 rather than dividing by zero.
    camera.SetAspect(halfHeight > 0 ? halfWidth / halfHeight : 1.0f);
    camera.orthographicSize = halfHeight;
    camera.nearClipPlane = 0;
    camera.farClipPlane = std::fabs(farZ);
}

void ShadowUtils::SetLightCamera(const ShadowBox& box, engine::Camera& camera) {
    engine::Transform* t = camera.transform();
    t->SetPosition(box.center);
    const engine::Vector3 lo = box.center - box.size * 0.5f;
    const engine::Vector3 hi = box.center + box.size * 0.5f;
    engine::Vector3 v[8];
    int32_t n = 0;
    for (int32_t i = 0; i < 8; ++i) {
        // The corner as a direction (fourth component 0), turned into the camera's axes.
        const engine::Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        v[n++] = ToLocalDirection(*t, corner);
    }
    Fit(camera, v, n);
}

void ShadowUtils::SetLightCamera(const engine::Camera& main, engine::Camera& light) {
    // Half the view's height at distance 1. A field of view of 60 degrees gives about 0.577, so
    // the plane at distance 10 reaches 5.77 up and down.
    const float tanHalf = std::tan(main.fieldOfView / 180.0f * std::numbers::pi_v<float> * 0.5f);
    const float a = main.aspect();
    engine::Vector3 world[8];
    int32_t n = 0;
    for (const float d : {main.nearClipPlane, main.farClipPlane})
        for (const engine::Vector3 c :
             {engine::Vector3{-a * tanHalf * d, tanHalf * d, d}, engine::Vector3{a * tanHalf * d, tanHalf * d, d},
              engine::Vector3{-a * tanHalf * d, -tanHalf * d, d}, engine::Vector3{a * tanHalf * d, -tanHalf * d, d}})
            world[n++] = main.transform()->TransformPoint(c);
    // The corners were written near plane first, so 0 to 3 are the near ones and 4 to 7 the far
    // ones. The light goes midway between the two planes' centres.
    engine::Vector3 nearSum, farSum;
    for (int32_t i = 0; i < 4; ++i) nearSum = nearSum + world[i];
    for (int32_t i = 4; i < 8; ++i) farSum = farSum + world[i];
    light.transform()->SetPosition((nearSum / 4 + farSum / 4) / 2);
    engine::Vector3 local[8];
    // Only after the light has been moved: these local corners depend on its position.
    for (int32_t i = 0; i < 8; ++i) local[i] = light.transform()->InverseTransformPoint(world[i]);
    Fit(light, local, 8);
}

// A copy makes its own light camera and texture when it starts.
ShadowProjector::ShadowProjector(const ShadowProjector& other)
    : engine::MonoBehaviour(other), lightCamera(other.lightCamera), shadowReplaceShader(other.shadowReplaceShader) {}

engine::Projector* ShadowProjector::projector() const { return m_projector.Get(); }

void ShadowProjector::Start() { Begin(); }

void ShadowProjector::Begin() {
    if (m_begun) return;
    m_begun = true;
    m_casterLayer = engine::LayerMask::GetMask({"Hero", "Tower", "Monster", "ShadowCast"});
    m_projector = GetComponent<engine::Projector>();
    // A light camera set in the template is used as it is: no texture is made then, and
    // shadowTex() stays null. The projector is looked up before this return because Init needs it
    // in both cases.
    if (lightCamera) return;
    auto* camera = gameObject()->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->cullingMask = m_casterLayer;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color{0, 0, 0, 0};
    m_shadowTex =
        std::make_shared<engine::RenderTexture>(TextureSize, TextureSize, 0, engine::RenderTextureFormat::ARGB32);
    m_shadowTex->filterMode = engine::FilterMode::Bilinear;
    camera->targetTexture = m_shadowTex;
    camera->SetReplacementShader(shadowReplaceShader, "RenderType");
    if (engine::Projector* p = m_projector.Get(); p && p->material) p->material->SetTexture("_ShadowTex", m_shadowTex);
    lightCamera = camera;
}

void ShadowProjector::Init(engine::Vector2 c, float x, float y) {
    Begin();
    center = c;
    sizeX = x;
    sizeY = y;
    initialised = true;
    // The map's y becomes the scene's z. A centre of (20, 15) with size 40 by 30 gives a box at
    // (20, 0, 15) sized (40, 10, 30).
    b = ShadowBox{engine::Vector3{c.x, 0, c.y}, engine::Vector3{x, 10, y}};
    engine::Camera* camera = lightCamera.Get();
    if (!camera) return;
    ShadowUtils::SetLightCamera(b, *camera);
    // Copied after the fit, which has just set these values on the camera; the projector has to
    // cover what the camera drew.
    if (engine::Projector* p = m_projector.Get()) {
        p->orthographic = true;
        p->aspectRatio = camera->aspect();
        p->orthographicSize = camera->orthographicSize;
        p->nearClipPlane = camera->nearClipPlane;
        p->farClipPlane = camera->farClipPlane;
    }
}
