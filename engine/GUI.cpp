#include "engine/GUI.h"

#include <utility>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/EngineCall.h"
#include "engine/Service.h"

namespace engine {

namespace {

// The engine's record of the overlay: the labels of the latest pass.
struct GUIRecord : EngineService {
    std::vector<GUILabel> labels;
};

const std::vector<GUILabel> kNoLabels;

}  // namespace

void GUI::Label(const Rect& area, std::string text) {
    Engine* engine = Engine::Current();
    if (!engine || engine->phase() != FramePhase::Overlay) return;
    engine->GetService<GUIRecord>().labels.push_back(GUILabel{area, std::move(text)});
}

const std::vector<GUILabel>& GUI::Labels() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetService<GUIRecord>().labels : kNoLabels;
}

void Engine::RunOverlay() {
    GetService<GUIRecord>().labels.clear();
    ++m_walkDepth;
    const size_t n = m_behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_behaviours[i];
        if (!c || !c->m_started || !c->m_enableNotified) continue;
        Call(c, "OnGUI", [c] { c->OnGUI(); });
    }
    --m_walkDepth;
}

}  // namespace engine
