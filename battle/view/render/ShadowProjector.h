#pragma once
// The battle map's real-time shadows: a light camera draws the heroes, towers, monsters and
// "ShadowCast" objects into a texture that the projector on the same object lays over the map,
// the camera fitted around the map's box (`ShadowUtils`). The loading calls Init with the map's
// centre and size once per battle; nothing here runs per frame.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Camera;
class Projector;
class RenderTexture;
}  // namespace engine

// A box by centre and size.
struct ShadowBox {
    engine::Vector3 center;
    engine::Vector3 size;
};

class ShadowUtils {
public:
    // Fits an orthographic light camera around a box, keeping its rotation: the camera at the box's
    // centre, moved back when a corner lies behind it, near plane 0.
    static void SetLightCamera(const ShadowBox& box, engine::Camera& lightCamera);
    // The same around a perspective main camera's view volume.
    static void SetLightCamera(const engine::Camera& mainCamera, engine::Camera& lightCamera);

private:
    static void Fit(engine::Camera& lightCamera, const engine::Vector3* local, int32_t count);
};

class ShadowProjector : public engine::MonoBehaviour {
public:
    static constexpr int32_t TextureSize = 1024;

    ShadowProjector() = default;
    ShadowProjector(const ShadowProjector& other);

    // Template values: the light camera (none: one is made at start) and the shader that draws
    // the casters as shadow.
    engine::Ref<engine::Camera> lightCamera;
    std::string shadowReplaceShader = "TD/ShadowReplace";

    // What Init was given.
    engine::Vector2 center;
    float sizeX = 0;
    float sizeY = 0;
    bool initialised = false;
    ShadowBox b;

    void Init(engine::Vector2 c, float x, float y);
    int32_t casterLayers() const { return m_casterLayer; }
    const std::shared_ptr<engine::RenderTexture>& shadowTex() const { return m_shadowTex; }
    engine::Projector* projector() const;

protected:
    void Start() override;

private:
    void Begin();
    bool m_begun = false;
    int32_t m_casterLayer = 0;
    engine::Ref<engine::Projector> m_projector;
    std::shared_ptr<engine::RenderTexture> m_shadowTex;
};
