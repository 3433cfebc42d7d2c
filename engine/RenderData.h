#pragma once
// Rendering as recorded data, for the views that draw off-screen: render textures (and the
// temporary ones taken and given back within a frame), command buffers as lists of recorded
// commands, blits that record their pass and the material's values at that moment, projectors,
// reflection probes that count their renders, and debug lines. Headless nothing is drawn; the
// views are tested on what they recorded.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Asset.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Vector3.h"

namespace engine {

class Renderer;

enum class RenderTextureFormat : int32_t { Default = 0, ARGB32 = 1 };
enum class FilterMode : int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };

// A texture a camera or a blit draws into; usable as a material's texture.
class RenderTexture : public Texture2D {
public:
    RenderTexture(int32_t w, int32_t h, int32_t depthBits, RenderTextureFormat f = RenderTextureFormat::Default);
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    RenderTextureFormat format = RenderTextureFormat::Default;
    FilterMode filterMode = FilterMode::Bilinear;
    bool temporary = false;
    bool released = false;

    // A texture lent for a while (made anew headless); each must be given back.
    static std::shared_ptr<RenderTexture> GetTemporary(int32_t w, int32_t h, int32_t depthBits = 0);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // Temporaries lent out and not given back, in the running engine.
    static int32_t TemporaryCount();
};

// A recorded list of drawing commands, run when executed.
class CommandBuffer {
public:
    enum class Kind : int32_t { SetRenderTarget, ClearRenderTarget, DrawRenderer };
    struct Command {
        Kind kind = Kind::DrawRenderer;
        std::shared_ptr<RenderTexture> target;
        bool clearDepth = false;
        bool clearColor = false;
        Color background;
        const Renderer* renderer = nullptr;
        std::shared_ptr<Material> material;
        int32_t pass = 0;
    };

    std::string name;
    std::vector<Command> commands;
    bool released = false;

    void Clear() { commands.clear(); }
    void SetRenderTarget(std::shared_ptr<RenderTexture> target);
    void ClearRenderTarget(bool clearDepth, bool clearColor, Color background);
    void DrawRenderer(const Renderer* renderer, std::shared_ptr<Material> material, int32_t pass = 0);
    void Release() {
        commands.clear();
        released = true;
    }
    // The draws recorded, in order.
    std::vector<const Renderer*> DrawnRenderers() const;
};

// One blit as it ran: its ends, the material's shader and values then, and the pass.
struct BlitRecord {
    std::shared_ptr<const Texture2D> source;
    std::shared_ptr<const Texture2D> dest;
    std::string shader;
    int32_t pass = -1;
    std::vector<std::pair<std::string, Vector4>> vectors;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, std::shared_ptr<const Texture2D>>> textures;
};

// A debug line in the world.
struct DebugLine {
    Vector3 start;
    Vector3 end;
    Color color;
};

class Graphics {
public:
    // A plain copy without a material (pass -1), or the material's pass.
    static void Blit(std::shared_ptr<const Texture2D> source, std::shared_ptr<const Texture2D> dest);
    static void Blit(std::shared_ptr<const Texture2D> source, std::shared_ptr<const Texture2D> dest,
                     const Material& material, int32_t pass);
    static void ExecuteCommandBuffer(const CommandBuffer& buffer);

    // What ran in the running engine, in order; cleared by ClearRecords.
    static const std::vector<BlitRecord>& Blits();
    static const std::vector<const CommandBuffer*>& Executed();
    // The draws of the buffers executed, in order (kept as they were when run).
    static const std::vector<CommandBuffer::Command>& ExecutedCommands();
    static void ClearRecords();

    // Whether the device runs a shader (all do, unless a test says otherwise).
    static bool IsShaderSupported(std::string_view shader);
    static void SetShaderSupported(std::string_view shader, bool supported);

    // Debug lines drawn since the last ClearRecords.
    static void DrawLine(Vector3 start, Vector3 end, Color color);
    static const std::vector<DebugLine>& Lines();
};

// A step on a camera's finished image: reads the source, writes the destination (a plain copy
// when it has nothing to add). The camera's drawing runs each enabled one on its object.
class ImageEffectPass : public MonoBehaviour {
public:
    ImageEffectPass() = default;
    ImageEffectPass(const ImageEffectPass&) = default;
    virtual void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                               const std::shared_ptr<RenderTexture>& destination) = 0;
};

// Lays a material over what lies in its view volume (shadows, caustics).
class Projector : public MonoBehaviour {
public:
    Projector() = default;
    Projector(const Projector&) = default;
    std::shared_ptr<Material> material;
    bool orthographic = false;
    float orthographicSize = 10;
    float aspectRatio = 1;
    float nearClipPlane = 0.1f;
    float farClipPlane = 100;
    float fieldOfView = 60;
};

// Captures its surroundings for reflections; renders when told to.
class ReflectionProbe : public MonoBehaviour {
public:
    ReflectionProbe() = default;
    ReflectionProbe(const ReflectionProbe&) = default;
    int32_t RenderProbe() { return ++m_renders; }
    int32_t renderCount() const { return m_renders; }

private:
    int32_t m_renders = 0;
};

}  // namespace engine
