/*
 * Answers the static Screen calls from a single ScreenState, which belongs to the current engine
 * or, when there is none, to a fallback that lasts as long as the process. Setters write that
 * state and getters read it back; no display is asked. The calls that change the size also tell
 * Transform through NoteChange.
 */
#include "engine/Screen.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Service.h"
#include "engine/Transform.h"

namespace engine {

namespace {

struct ScreenState : EngineService {
    Screen::Size size{Screen::kDefaultWidth, Screen::kDefaultHeight};
    Resolution device{Screen::kDefaultWidth, Screen::kDefaultHeight, 60};
    float dpi = 320;
    bool fullScreen = true;
    bool safeAreaSet = false;
    Rect safeArea;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    int32_t sleepTimeout = -2;  // the system setting
};

// No engine: the defaults, and what was set meanwhile.
[[gnu::noinline]] ScreenState& Fallback() {
    static ScreenState fallback;
    return fallback;
}

// Looked up on each call, so values set before an engine runs stay in the fallback and are not
// carried over to the engine's state.
ScreenState& State() {
    Engine* e = Engine::Current();
    return e ? e->GetService<ScreenState>() : Fallback();
}

}  // namespace

int32_t Screen::width() { return State().size.width; }
int32_t Screen::height() { return State().size.height; }
const Screen::Size& Screen::size() { return State().size; }
float Screen::dpi() { return State().dpi; }
bool Screen::fullScreen() { return State().fullScreen; }

// Writes the size in place, so a reference held from size() shows the new values. The device's
// resolution is left alone.
void Screen::SetResolution(int32_t width, int32_t height, bool fullScreen) {
    ScreenState& s = State();
    s.size.width = std::max(width, 1);
    s.size.height = std::max(height, 1);
    s.fullScreen = fullScreen;
    Transform::NoteChange();
}

Resolution Screen::currentResolution() { return State().device; }
std::vector<Resolution> Screen::resolutions() { return {State().device}; }

// Replaces a resolution asked for earlier: after SetResolution(640, 360, true),
// SetDeviceSize(1920, 1080) leaves both sizes at 1920 x 1080.
void Screen::SetDeviceSize(int32_t width, int32_t height) {
    ScreenState& s = State();
    s.device.width = std::max(width, 1);
    s.device.height = std::max(height, 1);
    s.size.width = s.device.width;
    s.size.height = s.device.height;
    Transform::NoteChange();
}

void Screen::SetDpi(float dpi) { State().dpi = dpi; }

// Until an area is set, this follows the current size; once set, it stays as given through later
// size changes.
Rect Screen::safeArea() {
    const ScreenState& s = State();
    if (s.safeAreaSet) return s.safeArea;
    return {0, 0, static_cast<float>(s.size.width), static_cast<float>(s.size.height)};
}

void Screen::SetSafeArea(Rect area) {
    State().safeArea = area;
    State().safeAreaSet = true;
}

ScreenOrientation Screen::orientation() { return State().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }
int32_t Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int32_t value) { State().sleepTimeout = value; }

}  // namespace engine
