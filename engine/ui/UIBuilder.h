#pragma once
// Building UI trees in code, for templates and tests: a node wraps a UI object and makes named
// children with the usual widget parts, so a panel template takes a few lines:
//
//   engine::RegisterUITemplate("WinOneButton", [](engine::UINode& root) {
//       root.Image("Bg", "common_bg").Stretch();
//       root.Text("Title", "UI_Tips").Pos(0, 120);
//       root.Button("ButtonOK", "btn_yellow", "UI_OK").Size(200, 80).Pos(0, -100);
//   });
//
// Widgets get the children the toolkit's widgets expect (a button's "Text", a toggle's
// "Background/Checkmark", a slider's "Fill Area/Fill" and "Handle Slide Area/Handle", an input
// field's "Text" and "Placeholder", a scroll view's "Viewport/Content"), already linked.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Text;
class Image;
class Button;
class Toggle;
class Slider;
class InputField;
class Dropdown;
class ScrollRect;
class RecycleListView;

class UINode {
public:
    // Gives the object a RectTransform when it has none.
    explicit UINode(GameObject& go);
    explicit UINode(GameObject* go) : UINode(*go) {}

    GameObject* gameObject() const { return m_go; }
    RectTransform* rect() const;
    Transform* transform() const { return m_go->transform(); }
    // A descendant by path; the node itself for "" (throws std::out_of_range when missing).
    UINode Find(std::string_view path) const;

    // Children (each made active, last sibling, layer "UI").
    UINode Child(std::string name);
    UINode Image(std::string name, std::string sprite = "");
    UINode Text(std::string name, std::string text = "", int32_t fontSize = 24);
    // An image with a button and, with a label, a child "Text".
    UINode Button(std::string name, std::string sprite = "", std::string label = "");
    // "Background" image with a "Checkmark" image as the toggle's graphic.
    UINode Toggle(std::string name, bool isOn = false);
    UINode Slider(std::string name, float minValue = 0, float maxValue = 1, float value = 0);
    UINode Input(std::string name, std::string placeholder = "");
    UINode Dropdown(std::string name, std::vector<std::string> options = {});
    // A scroll view with "Viewport" (masked) and "Viewport/Content" (anchored at the top for a
    // vertical view, at the left for a horizontal one).
    UINode Scroll(std::string name, bool vertical = true);
    // A scroll view with a recycling list view; its row templates are children of the content,
    // named after them (add them with ListTemplate).
    UINode List(std::string name, bool vertical = true);
    // An inactive row template under a list's content, sized for the list's direction.
    UINode ListTemplate(std::string name, float size);

    // Modifiers of this node.
    UINode& Size(float width, float height);
    UINode& Pos(float x, float y);
    UINode& Anchors(Vector2 min, Vector2 max);
    UINode& Pivot(Vector2 pivot);
    // Fills the parent.
    UINode& Stretch();
    UINode& Active(bool active);
    UINode& Tint(engine::Color color);
    // raycastTarget of its graphic.
    UINode& Raycast(bool on);
    UINode& Group(float alpha = 1, bool interactable = true, bool blocksRaycasts = true);

    template <class T, class... Args>
    T* Add(Args&&... args) {
        return m_go->AddComponent<T>(std::forward<Args>(args)...);
    }
    template <class T>
    T* Get() const {
        return m_go->GetComponent<T>();
    }

private:
    GameObject* m_go;
};

// A root canvas object with its scaler (and the camera for a camera canvas).
UINode MakeCanvas(std::string name, RenderMode mode = RenderMode::ScreenSpaceOverlay, Camera* camera = nullptr,
                  Vector2 referenceResolution = {1280, 720});

// Registers a template builder that gets its root as a full-screen UI node.
void RegisterUITemplate(std::string name, std::function<void(UINode& root)> build);

}  // namespace engine
