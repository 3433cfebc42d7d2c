/*
 * Turns a test's gestures into engine touches and runs frames around them, so the UI answers as it
 * would in play. A path is resolved to an object, its rectangle to a screen point, and a ray cast
 * there tells whether the object is the one under the press. Frames all pass through StepFrame,
 * which the derived kit supplies. Find and IsActive tolerate a missing object; the calls that go
 * through Require throw instead.
 */
#include "support/ui/Finger.h"

#include <stdexcept>

#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Touch.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace testsupport {

void Finger::Step(int32_t frames, double seconds) {
    for (int32_t i = 0; i < frames; ++i) StepFrame(seconds);
}

void Finger::StepSeconds(double seconds, double frame) {
    // Whole frames, the last one shortened so the clock lands on the sum.
    double left = seconds;
    // The tolerance absorbs rounding left by repeated subtraction, which could otherwise add a
    // nearly empty frame. With 0.12 s and 0.05 s frames the steps are 0.05, 0.05 and about 0.02.
    // `frame` must be positive, or `left` would never shrink.
    while (left > 1e-9) {
        const double step = left < frame ? left : frame;
        Step(1, step);
        left -= step;
    }
}

engine::GameObject* Finger::Find(std::string_view path) const {
    engine::GameObject* uiRoot = engine::GameObject::Find("UIRoot");
    if (!uiRoot) return nullptr;
    engine::Transform* top = uiRoot->transform();
    if (path == "UIRoot") return uiRoot;
    if (path.starts_with("UIRoot/")) {
        engine::Transform* t = top->Find(path.substr(7));
        return t ? t->gameObject() : nullptr;
    }
    // The first layer holding the path wins, so an object of the same path in a later layer needs
    // its full "UIRoot/" path.
    for (const char* layer : {"UIpanel/", "SortedPanel/", "Guide/"}) {
        engine::Transform* t = top->Find(std::string(layer) + std::string(path));
        if (t) return t->gameObject();
    }
    return nullptr;
}

engine::GameObject* Finger::Require(std::string_view path) const {
    engine::GameObject* go = Find(path);
    if (!go) throw std::out_of_range("Finger: no UI object at " + std::string(path));
    return go;
}

engine::Vector2 Finger::ScreenCenter(std::string_view path) const { return ScreenCenter(*Require(path)); }

engine::Vector2 Finger::ScreenCenter(const engine::GameObject& go) const {
    auto* rect = go.GetComponent<engine::RectTransform>();
    if (!rect) throw std::out_of_range("Finger: " + go.name() + " has no rectangle");
    engine::Canvas* canvas = rect->canvas();
    // Placement is refreshed before the corners are read, so the centre matches the canvas as it
    // stands now.
    if (canvas) canvas->rootCanvas()->UpdatePlacement();
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre even of a rotated
    // rectangle.
    const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const engine::Camera* camera = canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
    return engine::RectTransformUtility::WorldToScreenPoint(camera, centre);
}

engine::GameObject* Finger::TopAt(engine::Vector2 screen) const {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return nullptr;
    auto hits = events->RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

namespace {

// Climbs from the hit towards the root, so a hit on a button's label counts as the button. No hit
// gives false.
bool IsInside(const engine::GameObject* hit, const engine::GameObject* target) {
    for (const engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == target) return true;
    return false;
}

}  // namespace

bool Finger::Click(std::string_view path) { return Click(*Require(path)); }

bool Finger::Click(engine::GameObject& object) {
    engine::GameObject* target = &object;
    const engine::Vector2 at = ScreenCenter(object);
    // Decided before the press, because handling the press may hide, move or destroy the object.
    // The press is sent even when this is false, so whatever covers the object receives it.
    const bool reached = target->activeInHierarchy() && IsInside(TopAt(at), target);
    ClickAt(at);
    return reached;
}

void Finger::ClickAt(engine::Vector2 screen) {
    engine::Touches::Down(screen);
    engine::Touches::Up(screen);
    Step();
}

bool Finger::Hold(std::string_view path, float seconds) {
    engine::GameObject* target = Require(path);
    const engine::Vector2 at = ScreenCenter(path);
    const bool reached = target->activeInHierarchy() && IsInside(TopAt(at), target);
    engine::Touches::Down(at);
    // The touch gets a frame of its own before the timed wait, so a hold of 1 s spans about 1.05 s
    // of frame time.
    Step();
    StepSeconds(seconds);
    engine::Touches::Up(at);
    Step();
    return reached;
}

bool Finger::Drag(std::string_view path, engine::Vector2 delta, int32_t steps) {
    engine::GameObject* target = Require(path);
    const engine::Vector2 at = ScreenCenter(path);
    const bool reached = target->activeInHierarchy() && IsInside(TopAt(at), target);
    DragAt(at, delta, steps);
    return reached;
}

void Finger::DragAt(engine::Vector2 at, engine::Vector2 delta, int32_t steps) {
    // Keeps the division below away from zero; a drag always has at least one move.
    if (steps < 1) steps = 1;
    engine::Touches::Down(at);
    Step();
    for (int32_t i = 1; i <= steps; ++i) {
        // Each point is computed from the start, so rounding does not build up: a delta of 100 in
        // 5 steps moves to 20, 40, 60, 80 and 100.
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        engine::Touches::Move(engine::Vector2{at.x + delta.x * f, at.y + delta.y * f});
        Step();
    }
    engine::Touches::Up(engine::Vector2{at.x + delta.x, at.y + delta.y});
    Step();
}

int32_t Finger::Type(std::string_view path, std::string_view text) { return Type(*Require(path), text); }

int32_t Finger::Type(engine::GameObject& object, std::string_view text) {
    auto* field = object.GetComponent<engine::InputField>();
    if (!field) throw std::out_of_range("Finger: " + object.name() + " has no input field");
    field->ActivateInputField();
    const int32_t taken = field->TypeText(text);
    Step();
    return taken;
}

void Finger::BackKey() {
    engine::Input::PressKey(engine::KeyCode::Escape);
    Step();
}

std::string Finger::TextOf(std::string_view path) const {
    engine::GameObject* go = Require(path);
    // The object's own text comes first, then one found below it, so a button's path reads its
    // label.
    if (auto* text = go->GetComponent<engine::Text>()) return text->text();
    if (auto* text = go->GetComponentInChildren<engine::Text>(true)) return text->text();
    throw std::out_of_range("Finger: " + std::string(path) + " shows no text");
}

bool Finger::IsActive(std::string_view path) const {
    engine::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
}

int32_t Finger::SiblingIndex(std::string_view path) const { return Require(path)->transform()->GetSiblingIndex(); }

std::vector<UIPanel> Finger::Stack() const {
    return UIManager::Instance ? UIManager::Instance->opentable : std::vector<UIPanel>{};
}

}  // namespace testsupport
