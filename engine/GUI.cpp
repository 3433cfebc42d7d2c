/*
 * Keeps the drawn controls of an overlay pass and feeds a driver's button presses into it.
 * RunOverlay empties the record, moves the waiting presses into the running pass and then calls
 * OnGUI on the components, whose Label and Button calls fill the record again.
 */
#include "engine/GUI.h"

#include <algorithm>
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
    std::vector<GUILabel> buttons;
    std::vector<std::string> pressed;  // for the running pass
    std::vector<std::string> pending;  // for the next pass
};

// Labels and Buttons return references, so with no engine they need an object that outlives the
// call.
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

bool GUI::Button(std::string text) {
    Engine* engine = Engine::Current();
    if (!engine || engine->phase() != FramePhase::Overlay) return false;
    GUIRecord& record = engine->GetService<GUIRecord>();
    // The third button of a pass, "Start", has two before it: top 40, width 5 * 8 = 40.
    const float top = static_cast<float>(record.buttons.size()) * kButtonHeight;
    const Rect area{0, top, static_cast<float>(text.size()) * kButtonCharWidth, kButtonHeight};
    const auto press = std::find(record.pressed.begin(), record.pressed.end(), text);
    const bool pressed = press != record.pressed.end();
    // One press serves one button: of two with the same text only the first returns true, unless
    // the text was pressed twice.
    if (pressed) record.pressed.erase(press);
    record.buttons.push_back(GUILabel{area, std::move(text)});
    return pressed;
}

const std::vector<GUILabel>& GUI::Buttons() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetService<GUIRecord>().buttons : kNoLabels;
}

void GUI::PressButton(std::string text) {
    if (Engine* engine = Engine::Current()) engine->GetService<GUIRecord>().pending.push_back(std::move(text));
}

void Engine::RunOverlay() {
    GUIRecord& record = GetService<GUIRecord>();
    record.labels.clear();
    record.buttons.clear();
    // A press not taken by this pass's buttons is dropped with it.
    record.pressed = std::exchange(record.pending, {});
    // The phase is not set here; Label and Button record only if it is already Overlay.
    WalkFrameCallback(kOnGUIWalk, Component::kDefaultOnGUI, "OnGUI", [](Component* c) { c->OnGUI(); });
}

}  // namespace engine
