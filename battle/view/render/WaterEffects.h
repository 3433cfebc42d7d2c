#pragma once
// The water's looks on the battle scene and its map pieces: caustics played through a projector
// (`causticsProjector`), the volume fog's material fed with its object's place and size
// (`WaterFog`), and a reflection probe kept at the main camera's mirror image below the water and
// rendered again at a fixed interval (`ReflectionProbeHelper`). All cosmetic, per rendered frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/LifeToken.h"

namespace engine {
struct Material;
class MeshRenderer;
class Projector;
class ReflectionProbe;
class Texture2D;
}  // namespace engine

class causticsProjector : public engine::MonoBehaviour {
public:
    static constexpr const char* ShaderName = "TD/WaterCaustics";
    static constexpr const char* MaterialName = "Caustics Material";

    causticsProjector() = default;
    causticsProjector(const causticsProjector&) = default;

    std::vector<std::shared_ptr<const engine::Texture2D>> images;
    float Delay = 0.05f;
    int32_t curImage = 0;
    float curTime = 0;
    bool setParameters = true;
    float CausticIntensity = 1;
    float HeightCut = 0;
    float UnderWaterCut = 0;
    float CausticsSize = 0.33f;
    bool UpdateProjector = false;

    // One frame with frame time dt.
    void Step(float dt);

protected:
    void Update() override;

private:
    engine::Ref<engine::Projector> p;
};

class WaterFog : public engine::MonoBehaviour {
public:
    WaterFog() = default;
    WaterFog(const WaterFog&) = default;

    std::shared_ptr<engine::Material> FogMaterial;
    float scaleFactor = 1;
    engine::MeshRenderer* waterFogObj() const { return m_renderer.Get(); }

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Ref<engine::MeshRenderer> m_renderer;
    // What the fog's value was last worked out from: the material it went into, the change
    // clock's tick and the factor.
    std::weak_ptr<engine::Material> m_setMaterial;
    uint64_t m_setTick = 0;
    float m_setFactor = 0;
};

class ReflectionProbeHelper : public engine::MonoBehaviour {
public:
    ReflectionProbeHelper() = default;
    ReflectionProbeHelper(const ReflectionProbeHelper&) = default;

    bool RenderProbe = false;
    float RayLength = 100;
    float RenderDelay = 0.1f;
    float curTime = 0;

    // One frame with frame time dt.
    void Step(float dt);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::ReflectionProbe> probe;
};
