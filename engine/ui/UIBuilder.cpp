/*
 * Builds UI objects and wires their components together in code. Child creates and parents each
 * object; the widget methods start from it, directly or through Image or Scroll, then add
 * components and link them to the parts they made. A node is only a pointer to its object, so
 * copies act on the same object and the modifiers return the node for chaining. MakeCanvas makes a
 * root to build under, while RegisterUITemplate stores a build function that runs when its
 * template is built.
 */
#include "engine/ui/UIBuilder.h"

#include <stdexcept>

#include "engine/Asset.h"
#include "engine/LayerMask.h"
#include "engine/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

UINode::UINode(GameObject& go) : m_go(&go) {
    if (!go.GetComponent<RectTransform>()) go.AddComponent<RectTransform>();
}

RectTransform* UINode::rect() const { return m_go->GetComponent<RectTransform>(); }

// Wrapping the result runs the constructor, so a found object without a RectTransform gains one,
// even though this method is const.
UINode UINode::Find(std::string_view path) const {
    if (path.empty()) return *this;
    Transform* t = m_go->transform()->Find(path);
    if (!t) throw std::out_of_range("UINode: no '" + std::string(path) + "' under '" + m_go->name() + "'");
    return UINode(*t->gameObject());
}

UINode UINode::Child(std::string name) {
    GameObject* go = GameObject::Create(std::move(name));
    go->transform()->SetParent(m_go->transform(), false);
    go->SetLayer(m_go->layer());
    go->SetLayerByName("UI");
    return UINode(*go);
}

UINode UINode::Image(std::string name, std::string sprite) {
    UINode n = Child(std::move(name));
    // Inside UINode the plain name Image means this method, so the component type needs the
    // engine:: prefix. The same holds for Text, Button, Toggle, Slider and Dropdown.
    auto* img = n.Add<engine::Image>();
    img->SetSpriteName(sprite);
    return n;
}

UINode UINode::Text(std::string name, std::string text, int32_t fontSize) {
    UINode n = Child(std::move(name));
    auto* t = n.Add<engine::Text>();
    t->fontSize = fontSize;
    t->SetText(std::move(text));
    // The box is two lines high at line spacing 1: font size 24 gives 200 by 48, and a wrapped
    // line holds eight 24-wide characters (192).
    n.Size(200, static_cast<float>(fontSize) * 2);
    return n;
}

UINode UINode::Button(std::string name, std::string sprite, std::string label) {
    UINode n = Image(std::move(name), std::move(sprite));
    n.Size(160, 60);
    auto* b = n.Add<engine::Button>();
    b->targetGraphic = n.Get<engine::Image>();
    if (!label.empty()) {
        UINode t = n.Text("Text", std::move(label));
        t.Stretch();
        t.Get<engine::Text>()->alignment = TextAnchor::MiddleCenter;
        // The label covers the whole button, so it must not take pointer hits meant for the image
        // behind it.
        t.Get<engine::Text>()->raycastTarget = false;
    }
    return n;
}

UINode UINode::Toggle(std::string name, bool isOn) {
    UINode n = Child(std::move(name));
    n.Size(160, 40);
    UINode bg = n.Image("Background");
    bg.Size(40, 40);
    UINode check = bg.Image("Checkmark");
    check.Stretch();
    auto* t = n.Add<engine::Toggle>();
    t->targetGraphic = bg.Get<engine::Image>();
    t->graphic = check.Get<engine::Image>();
    // Set after the check mark is linked, because a new toggle starts on: with isOn false this
    // call is the change that hides the mark. With isOn true it returns early.
    t->SetIsOnWithoutNotify(isOn);
    return n;
}

UINode UINode::Slider(std::string name, float minValue, float maxValue, float value) {
    UINode n = Child(std::move(name));
    n.Size(300, 30);
    n.Image("Background").Stretch();
    UINode area = n.Child("Fill Area");
    area.Stretch();
    UINode fill = area.Image("Fill");
    fill.Size(0, 0);
    UINode handleArea = n.Child("Handle Slide Area");
    handleArea.Stretch();
    UINode handle = handleArea.Image("Handle");
    handle.Size(30, 0);
    auto* s = n.Add<engine::Slider>();
    s->fillRect = fill.rect();
    s->handleRect = handle.rect();
    s->targetGraphic = handle.Get<engine::Image>();
    // The range comes before the value. A new slider spans 0 to 1, so a value of 50 meant for 0 to
    // 100 needs the new limits in place first.
    s->SetMinValue(minValue);
    s->SetMaxValue(maxValue);
    s->SetValueWithoutNotify(value);
    return n;
}

UINode UINode::Input(std::string name, std::string placeholder) {
    UINode n = Image(std::move(name));
    n.Size(300, 50);
    UINode ph = n.Text("Placeholder", std::move(placeholder));
    ph.Stretch();
    ph.Get<engine::Text>()->raycastTarget = false;
    UINode text = n.Text("Text");
    text.Stretch();
    text.Get<engine::Text>()->raycastTarget = false;
    // With rich text off, typed tags stay visible: "<b>" is laid out as three ordinary characters
    // instead of vanishing.
    text.Get<engine::Text>()->supportRichText = false;
    auto* f = n.Add<InputField>();
    f->targetGraphic = n.Get<engine::Image>();
    f->textComponent = text.Get<engine::Text>();
    f->placeholder = ph.Get<engine::Text>();
    return n;
}

UINode UINode::Dropdown(std::string name, std::vector<std::string> options) {
    UINode n = Image(std::move(name));
    n.Size(300, 50);
    UINode label = n.Text("Label");
    label.Stretch();
    label.Get<engine::Text>()->raycastTarget = false;
    auto* d = n.Add<engine::Dropdown>();
    d->targetGraphic = n.Get<engine::Image>();
    d->captionText = label.Get<engine::Text>();
    d->AddOptions(options);
    return n;
}

UINode UINode::Scroll(std::string name, bool vertical) {
    UINode n = Image(std::move(name));
    n.Size(400, 600);
    UINode viewport = n.Image("Viewport");
    viewport.Stretch();
    viewport.Pivot({0, 1});
    viewport.Add<RectMask2D>();
    UINode content = viewport.Child("Content");
    // The content is pinned to the edge where scrolling starts and spans the viewport across the
    // scroll direction. Vertically that is the top edge with a height of 600; horizontally it is
    // the left edge with a width of 400.
    if (vertical) {
        content.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 600);
    } else {
        content.Anchors({0, 0}, {0, 1}).Pivot({0, 0.5f}).Size(400, 0);
    }
    content.Pos(0, 0);
    auto* s = n.Add<ScrollRect>();
    s->viewport = viewport.rect();
    s->content = content.rect();
    s->horizontal = !vertical;
    s->vertical = vertical;
    return n;
}

UINode UINode::List(std::string name, bool vertical) {
    UINode n = Scroll(std::move(name), vertical);
    auto* l = n.Add<RecycleListView>();
    // Must match the scroll direction chosen in Scroll, since ListTemplate sizes its rows by the
    // ScrollRect and not by this setting.
    l->arrangeType = vertical ? ListArrangement::TopToBottom : ListArrangement::LeftToRight;
    return n;
}

// Call it on the node returned by List, not on its content, because the ScrollRect is looked up on
// this object. A plain Scroll node is accepted too, but then the row is just an inactive child.
// The returned row can still be given children.
UINode UINode::ListTemplate(std::string name, float size) {
    auto* scroll = m_go->GetComponent<ScrollRect>();
    if (!scroll || !scroll->content) throw std::logic_error("UINode::ListTemplate on a node without a list");
    UINode content(*scroll->content->gameObject());
    UINode row = content.Child(std::move(name));
    // The size runs along the scroll direction: 80 makes a row 80 high and as wide as the content
    // in a vertical list, or 80 wide and as high as the content in a horizontal one.
    if (scroll->vertical)
        row.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, size);
    else
        row.Anchors({0, 0}, {0, 1}).Pivot({0, 0.5f}).Size(size, 0);
    row.Active(false);
    if (auto* list = m_go->GetComponent<RecycleListView>())
        list->itemPrefabs.push_back({Ref<GameObject>(row.gameObject())});
    return row;
}

// Sets the size delta, which is relative to the anchors: along a stretched axis 0 means the full
// span, as for the content in Scroll.
UINode& UINode::Size(float width, float height) {
    rect()->SetSizeDelta({width, height});
    return *this;
}

UINode& UINode::Pos(float x, float y) {
    rect()->SetAnchoredPosition({x, y});
    return *this;
}

UINode& UINode::Anchors(Vector2 min, Vector2 max) {
    rect()->SetAnchorMin(min);
    rect()->SetAnchorMax(max);
    return *this;
}

UINode& UINode::Pivot(Vector2 pivot) {
    rect()->SetPivot(pivot);
    return *this;
}

UINode& UINode::Stretch() {
    rect()->StretchToParent();
    return *this;
}

UINode& UINode::Active(bool active) {
    m_go->SetActive(active);
    return *this;
}

UINode& UINode::Tint(engine::Color color) {
    if (auto* g = m_go->GetComponent<Graphic>()) {
        g->color = color;
        // The color is a plain field and is baked into the vertices, as GenerateText does for
        // text, so the geometry has to be marked for rebuilding.
        g->SetVerticesDirty();
    }
    return *this;
}

UINode& UINode::Raycast(bool on) {
    if (auto* g = m_go->GetComponent<Graphic>()) g->raycastTarget = on;
    return *this;
}

// Repeated calls reuse one CanvasGroup and overwrite all three values. Group(0, false) followed by
// Group(1) therefore makes the node interactable again through the default argument.
UINode& UINode::Group(float alpha, bool interactable, bool blocksRaycasts) {
    auto* g = m_go->GetOrAddComponent<CanvasGroup>();
    g->alpha = alpha;
    g->interactable = interactable;
    g->blocksRaycasts = blocksRaycasts;
    return *this;
}

UINode MakeCanvas(std::string name, RenderMode mode, Camera* camera, Vector2 referenceResolution) {
    GameObject* go = GameObject::Create(std::move(name));
    go->SetLayerByName("UI");
    // Wrapping the object first gives it a RectTransform before the canvas is added.
    UINode n(*go);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = mode;
    canvas->worldCamera = camera;
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = referenceResolution;
    // Runs last, when the render mode, camera and scaler settings are all in place.
    canvas->UpdatePlacement();
    return n;
}

void RegisterUITemplate(std::string name, std::function<void(UINode& root)> build) {
    // The build function is moved into the stored lambda and runs later, so whatever it captures
    // by reference must outlive the registration.
    TemplateBuilders::Register(std::move(name), [build = std::move(build)](GameObject& root) {
        UINode node(root);
        // Stretched before build runs, so the builder can still change the root's placement.
        node.Stretch();
        build(node);
    });
}

}  // namespace engine
