/*
 * Drives the UI like a single finger: it finds objects by path, works out their screen centres,
 * queues touches and steps frames so that they are handled. Touches go to a screen point, not to
 * an object, so whatever lies on top there takes them. Click, Hold and Drag therefore return
 * whether the target, or a child of it, was on top before the touch; they touch the point either
 * way. Calls that need an object throw std::out_of_range when the path finds none.
 */
#include "engine/ui/Finger.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Touch.h"
#include "engine/Transform.h"
#include "engine/WorldTaps.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

Vector2 ScreenCenterOf(const GameObject& go) {
    auto* rect = go.GetComponent<RectTransform>();
    if (!rect) throw std::out_of_range("Finger: " + go.name() + " has no rectangle");
    Canvas* canvas = rect->canvas();
    // Places the root canvas before the corners are read, so the centre does not come from an
    // outdated layout.
    if (canvas) canvas->rootCanvas()->UpdatePlacement();
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are opposite each other, so their mean is the centre: (0, 0) and (200, 100)
    // give (100, 50).
    const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const Camera* camera = canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
    return RectTransformUtility::WorldToScreenPoint(camera, centre);
}

void Finger::Step(int32_t frames, double seconds) {
    for (int32_t i = 0; i < frames; ++i) StepFrame(seconds);
}

void Finger::StepSeconds(double seconds, double frame) {
    // Whole frames, the last one shortened so the clock lands on the sum.
    double left = seconds;
    // The small tolerance keeps a rounding remainder from costing an extra frame. 0.05 seconds at
    // 0.02 a frame runs 0.02, 0.02 and 0.01. frame must be positive, or left would not shrink and
    // the loop would not end.
    while (left > 1e-9) {
        const double step = left < frame ? left : frame;
        Step(1, step);
        left -= step;
    }
}

// The first path segment is looked up among all objects, the rest below that object:
// "Menu/Panel/Ok" finds Menu, then "Panel/Ok" under it. Returns nullptr if either part is missing.
GameObject* Finger::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    GameObject* root = GameObject::Find(std::string(path.substr(0, slash)));
    if (!root || slash == std::string_view::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

GameObject* Finger::Require(std::string_view path) const {
    GameObject* go = Find(path);
    if (!go) throw std::out_of_range("Finger: no UI object at " + std::string(path));
    return go;
}

Vector2 Finger::ScreenCenter(std::string_view path) const { return ScreenCenterOf(*Require(path)); }

Vector2 Finger::ScreenCenter(const GameObject& go) const { return ScreenCenterOf(go); }

GameObject* Finger::TopAt(Vector2 screen) const {
    EventSystem* events = EventSystem::current();
    if (!events) return nullptr;
    auto hits = events->RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool Finger::Reaches(const GameObject& target) const {
    // ScreenCenterOf throws without a rectangle, so that case is answered with false first.
    if (!target.activeInHierarchy() || !target.GetComponent<RectTransform>()) return false;
    const GameObject* hit = TopAt(ScreenCenterOf(target));
    // The top hit is often a child of the target, such as a button's label, so its parents are
    // searched for the target.
    for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == &target) return true;
    return false;
}

bool Finger::Click(std::string_view path) { return Click(*Require(path)); }

bool Finger::Click(GameObject& object) {
    const Vector2 at = ScreenCenter(object);
    // Asked before the click, since a handler may close, move or destroy the object.
    const bool reached = Reaches(object);
    ClickAt(at);
    return reached;
}

// Both touches are queued for the same frame, so press and release are handled in a single step.
void Finger::ClickAt(Vector2 screen) {
    Touches::Down(screen);
    Touches::Up(screen);
    Step();
}

bool Finger::Hold(std::string_view path, float seconds) {
    GameObject* target = Require(path);
    const Vector2 at = ScreenCenter(*target);
    const bool reached = Reaches(*target);
    Touches::Down(at);
    // The press gets a frame of its own before the hold time starts, and the release another after
    // it.
    Step();
    StepSeconds(seconds);
    Touches::Up(at);
    Step();
    return reached;
}

bool Finger::Drag(std::string_view path, Vector2 delta, int32_t steps) {
    GameObject* target = Require(path);
    const Vector2 at = ScreenCenter(*target);
    const bool reached = Reaches(*target);
    DragAt(at, delta, steps);
    return reached;
}

void Finger::DragAt(Vector2 at, Vector2 delta, int32_t steps) {
    // At least one step, since the fraction below divides by steps.
    if (steps < 1) steps = 1;
    Touches::Down(at);
    Step();
    for (int32_t i = 1; i <= steps; ++i) {
        // Each point is computed from the start, so rounding does not add up. A delta of 100 in 4
        // steps visits 25, 50, 75 and 100.
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        Touches::Move(Vector2{at.x + delta.x * f, at.y + delta.y * f});
        Step();
    }
    Touches::Up(Vector2{at.x + delta.x, at.y + delta.y});
    Step();
}

void Finger::DragBetween(Vector2 from, Vector2 to, int32_t frames, bool liftFrame) {
    if (frames < 1) frames = 1;
    const Vector2 way{to.x - from.x, to.y - from.y};
    // At least 1, so that equal end points do not divide by zero.
    const float length = std::max(1.0f, std::sqrt(way.x * way.x + way.y * way.y));
    // 12 px: past the UI's drag threshold, short of the gesture recogniser's swipe.
    const float lead = std::min(12.0f, length) / length;
    Touches::Down(from);
    Step();
    // A first move of up to 12 px starts the drag before the even steps follow. On a way of 120 px
    // lead is 0.1; on one of 6 px it is 1, which goes straight to the end.
    Touches::Move(Vector2{from.x + way.x * lead, from.y + way.y * lead});
    Step();
    for (int32_t i = 1; i <= frames; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(frames);
        Touches::Move(Vector2{from.x + way.x * f, from.y + way.y * f});
        Step();
    }
    Touches::Up(to);
    // Without the lift frame the release stays queued until the caller steps the next frame.
    if (liftFrame) Step();
}

bool Finger::TapObject(std::string_view name) {
    const std::vector<WorldTap> taps = TappableObjects();
    const WorldTap* tap = FindTap(taps, name);
    // An unknown name returns false without a touch or a frame.
    if (!tap) return false;
    ClickAt(tap->screen);
    return true;
}

int32_t Finger::Type(std::string_view path, std::string_view text) { return Type(*Require(path), text); }

int32_t Finger::Type(GameObject& object, std::string_view text) {
    auto* field = object.GetComponent<InputField>();
    if (!field) throw std::out_of_range("Finger: " + object.name() + " has no input field");
    // The field is activated directly, not by a click, so this works even if something covers it.
    field->ActivateInputField();
    const int32_t taken = field->TypeText(text);
    Step();
    return taken;
}

void Finger::BackKey() {
    Input::PressKey(KeyCode::Escape);
    Step();
}

std::string Finger::TextOf(std::string_view path) const {
    GameObject* go = Require(path);
    // The object's own text wins over one found among its children.
    if (auto* text = go->GetComponent<Text>()) return text->text();
    if (auto* text = go->GetComponentInChildren<Text>(true)) return text->text();
    throw std::out_of_range("Finger: " + std::string(path) + " shows no text");
}

// A missing object counts as inactive instead of throwing, so this can also check that something
// is gone.
bool Finger::IsActive(std::string_view path) const {
    GameObject* go = Find(path);
    return go && go->activeInHierarchy();
}

int32_t Finger::SiblingIndex(std::string_view path) const { return Require(path)->transform()->GetSiblingIndex(); }

}  // namespace engine
