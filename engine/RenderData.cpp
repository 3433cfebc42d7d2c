/*
 * Records rendering calls instead of drawing: blits, executed command buffers, debug lines and
 * shader support go into one set of records that belongs to the running engine. Command buffers
 * collect commands on their own and reach those records when executed. Without a running engine,
 * writes to the records are dropped and reads see an empty set, so callers need no check of their
 * own.
 */
#include "engine/RenderData.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Service.h"

namespace engine {

namespace {

// What the running engine drew, kept for the tests that read it.
class RenderRecords final : public EngineService {
public:
    std::vector<BlitRecord> blits;
    // Kept for identity, not ownership: an entry does not keep its buffer alive, so compare the
    // pointer but do not read through it.
    std::vector<const CommandBuffer*> executed;
    std::vector<CommandBuffer::Command> commands;
    std::vector<DebugLine> lines;
    std::vector<std::string> unsupported;
    int32_t temporaries = 0;
};

RenderRecords* Records() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetService<RenderRecords>() : nullptr;
}

// The static empty set gives the readers, which return references, something that outlives the
// call when no engine runs.
const RenderRecords& RecordsOrEmpty() {
    static const RenderRecords empty;
    const RenderRecords* r = Records();
    return r ? *r : empty;
}

}  // namespace

RenderTexture::RenderTexture(int32_t w, int32_t h, int32_t depthBits, RenderTextureFormat f)
    : Texture2D("RenderTexture"), width(w), height(h), depth(depthBits), format(f) {}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int32_t w, int32_t h, int32_t depthBits) {
    auto texture = std::make_shared<RenderTexture>(w, h, depthBits);
    texture->temporary = true;
    if (RenderRecords* r = Records()) ++r->temporaries;
    return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    // The released flag makes a second release a no-op, so one texture lowers the count once; null
    // and textures built directly are ignored too.
    if (!texture || !texture->temporary || texture->released) return;
    texture->released = true;
    if (RenderRecords* r = Records()) --r->temporaries;
}

int32_t RenderTexture::TemporaryCount() { return RecordsOrEmpty().temporaries; }

void CommandBuffer::SetRenderTarget(std::shared_ptr<RenderTexture> target) {
    Command c;
    c.kind = Kind::SetRenderTarget;
    c.target = std::move(target);
    commands.push_back(std::move(c));
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Color background) {
    Command c;
    c.kind = Kind::ClearRenderTarget;
    c.clearDepth = clearDepth;
    c.clearColor = clearColor;
    c.background = background;
    commands.push_back(std::move(c));
}

void CommandBuffer::DrawRenderer(const Renderer* renderer, std::shared_ptr<Material> material, int32_t pass) {
    Command c;
    c.kind = Kind::DrawRenderer;
    c.renderer = renderer;
    c.material = std::move(material);
    c.pass = pass;
    commands.push_back(std::move(c));
}

std::vector<const Renderer*> CommandBuffer::DrawnRenderers() const {
    std::vector<const Renderer*> out;
    for (const Command& c : commands)
        if (c.kind == Kind::DrawRenderer) out.push_back(c.renderer);
    return out;
}

void Graphics::Blit(std::shared_ptr<const Texture2D> source, std::shared_ptr<const Texture2D> dest) {
    RenderRecords* r = Records();
    if (!r) return;
    BlitRecord b;
    b.source = std::move(source);
    b.dest = std::move(dest);
    r->blits.push_back(std::move(b));
}

void Graphics::Blit(std::shared_ptr<const Texture2D> source, std::shared_ptr<const Texture2D> dest,
                    const Material& material, int32_t pass) {
    RenderRecords* r = Records();
    if (!r) return;
    BlitRecord b;
    b.source = std::move(source);
    b.dest = std::move(dest);
    b.shader = material.shader;
    b.pass = pass;
    // Copied by value, so changing the material after the blit leaves the record as it was; the
    // textures themselves are shared, not duplicated.
    b.vectors = material.vectors;
    b.floats = material.floats;
    b.textures = material.textures;
    r->blits.push_back(std::move(b));
}

void Graphics::ExecuteCommandBuffer(const CommandBuffer& buffer) {
    RenderRecords* r = Records();
    if (!r) return;
    r->executed.push_back(&buffer);
    // The commands are copied because the caller may clear or refill the buffer afterwards;
    // running a three-command buffer twice appends six. Unlike a blit record, a copied draw shares
    // its Material, so later changes to that material show here.
    r->commands.insert(r->commands.end(), buffer.commands.begin(), buffer.commands.end());
}

const std::vector<BlitRecord>& Graphics::Blits() { return RecordsOrEmpty().blits; }
const std::vector<const CommandBuffer*>& Graphics::Executed() { return RecordsOrEmpty().executed; }
const std::vector<CommandBuffer::Command>& Graphics::ExecutedCommands() { return RecordsOrEmpty().commands; }

// Leaves the temporaries count and the unsupported shaders alone, as they are current state rather
// than history: with one texture still lent, a zeroed count would fall to -1 on its release.
void Graphics::ClearRecords() {
    if (RenderRecords* r = Records()) {
        r->blits.clear();
        r->executed.clear();
        r->commands.clear();
        r->lines.clear();
    }
}

void Graphics::DrawLine(Vector3 start, Vector3 end, Color color) {
    if (RenderRecords* r = Records()) r->lines.push_back(DebugLine{start, end, color});
}

bool Graphics::IsShaderSupported(std::string_view shader) {
    const auto& u = RecordsOrEmpty().unsupported;
    return std::find(u.begin(), u.end(), shader) == u.end();
}

void Graphics::SetShaderSupported(std::string_view shader, bool supported) {
    RenderRecords* r = Records();
    if (!r) return;
    // Erasing first keeps a name listed at most once, however often it is marked unsupported.
    std::erase(r->unsupported, std::string(shader));
    if (!supported) r->unsupported.emplace_back(shader);
}

const std::vector<DebugLine>& Graphics::Lines() { return RecordsOrEmpty().lines; }

}  // namespace engine
