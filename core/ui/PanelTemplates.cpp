#include "core/ui/PanelTemplates.h"

#include <algorithm>

#include "base/Log.h"
#include "core/ui/SwitchSceneController.h"
#include "core/ui/Tips.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace {

std::vector<PanelTemplates::Entry>& List() {
    static std::vector<PanelTemplates::Entry> entries;
    return entries;
}

// A full-screen layer that stays where it is drawn.
engine::UINode Layer(engine::UINode& parent, std::string name) {
    engine::UINode node = parent.Child(std::move(name));
    node.Stretch();
    return node;
}

// A full-screen overlay that takes every press while shown.
void Overlay(engine::UINode& parent, std::string name) {
    engine::UINode node = parent.Image(std::move(name));
    node.Stretch().Tint(engine::Color{0, 0, 0, 0}).Active(false);
}

// The floating tips' controller and its template line: the line plays "in" (floating up for 1.5 s)
// and ends with the event that destroys it. Tips never take presses.
void FloatingTips(engine::UINode tips) {
    static const auto animation = std::make_shared<engine::AnimatorController>(engine::AnimatorController{
        "idle", {{"idle", "", 0, true, "", {}}, {"in", "in", 1.5f, false, "", {{1.5f, "OnPlayEnd"}}}}});
    engine::UINode line = tips.Child("TipsInfo").Size(800, 60);
    auto* info = line.Add<TipsInfo>();
    line.Add<engine::Animator>()->runtimeAnimatorController = animation;
    info->m_text_red = line.Text("Red").Size(800, 60).Tint({1, 0.2f, 0.2f, 1}).Raycast(false).Get<engine::Text>();
    info->m_text_normal = line.Text("Normal").Size(800, 60).Raycast(false).Get<engine::Text>();
    info->m_text_get_value = line.Text("Value").Size(200, 60).Pos(60, 0).Raycast(false).Get<engine::Text>();
    info->m_image_get = line.Image("Icon").Size(60, 60).Pos(-60, 0).Raycast(false).Get<engine::Image>();
    line.Active(false);
    tips.Add<TipsController>()->m_tips_info_model = info;
}

// The scene-switch curtain: "In" closes it and "Out" opens it again, each ending with the event
// its controller answers.
void SwitchCurtain(engine::UINode curtain) {
    static const auto animation = std::make_shared<engine::AnimatorController>(
        engine::AnimatorController{"idle",
                                   {{"idle", "", 0, true, "", {}},
                                    {"In", "In", 0.5f, false, "closed", {{0.5f, "OnFinishIn"}}},
                                    {"closed", "", 0, true, "", {}},
                                    {"Out", "Out", 0.5f, false, "idle", {{0.5f, "OnFinishOut"}}}}});
    curtain.Add<engine::Image>();
    curtain.Tint(engine::Color{0, 0, 0, 1});
    curtain.Add<engine::Animator>()->runtimeAnimatorController = animation;
    curtain.Add<SwitchSceneController>();
}

void BuildRoot(engine::UINode& root) {
    engine::UINode uipanel = Layer(root, "UIpanel");
    (void)uipanel;
    engine::UINode guide = Layer(root, "Guide");
    guide.Child("TipsEffect").Stretch().Active(false);
    guide.Child("HighLight").Stretch().Active(false);
    engine::UINode sorted = Layer(root, "SortedPanel");
    FloatingTips(Layer(sorted, "Tips"));
    Overlay(sorted, "Waiting");
    Overlay(sorted, "Waiting2");
    Overlay(sorted, "Masks");
    engine::UINode curtain = Layer(sorted, "SwitchScene");
    curtain.Active(false);
    SwitchCurtain(curtain);
}

}  // namespace

void PanelTemplates::Register(UIPanel panel, PanelRootKind root, Build build) {
    auto& entries = List();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [panel](const Entry& e) { return e.panel == panel; }),
                  entries.end());
    entries.push_back(Entry{panel, root, build});
    engine::RegisterUITemplate(std::string(UIPanelName(panel)), std::move(build));
}

const std::vector<PanelTemplates::Entry>& PanelTemplates::Entries() { return List(); }

void PanelTemplates::Clear() { List().clear(); }

void PanelTemplates::RegisterBuiltins() {
    // A copy of the template is an overlay canvas; BuildUIRoot gives the game's camera canvas.
    engine::RegisterUITemplate(kUIRootTemplate, [](engine::UINode& root) {
        if (!root.Get<engine::Canvas>()) {
            root.Add<engine::Canvas>();
            root.Add<engine::CanvasScaler>();
        }
        BuildRoot(root);
    });
    engine::SceneManager::RegisterScene(kPanelScene, [] {
        if (!PlacePanels()) base::LogError("uipanel: there is no UIRoot to place the panels under");
    });
}

engine::GameObject* PanelTemplates::BuildUIRoot() {
    engine::GameObject* cameraObject = engine::GameObject::Create("UICamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->clearFlags = engine::CameraClearFlags::Depth;
    camera->depth = 10;
    // The camera stays a root of its own: the canvas places itself in front of it.
    engine::Object::DontDestroyOnLoad(cameraObject);
    engine::UINode root = engine::MakeCanvas(kUIRootTemplate, engine::RenderMode::ScreenSpaceCamera, camera);
    BuildRoot(root);
    engine::Object::DontDestroyOnLoad(root.gameObject());
    return root.gameObject();
}

bool PanelTemplates::PlacePanels() {
    engine::GameObject* uipanel = engine::GameObject::Find("UIRoot/UIpanel");
    engine::GameObject* sorted = engine::GameObject::Find("UIRoot/SortedPanel");
    if (!uipanel || !sorted) return false;
    for (const Entry& entry : List()) {
        engine::GameObject* parent = entry.root == PanelRootKind::AutoSorted ? uipanel : sorted;
        const std::string name(UIPanelName(entry.panel));
        if (parent->transform()->Find(name)) continue;
        // Built hidden, as a panel of the scene waits: its components wake at its first open.
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        go->transform()->SetParent(parent->transform(), false);
        engine::UINode node(*go);
        node.Stretch();
        if (entry.build) entry.build(node);
        // The overlays stay above the sorted panels.
        if (entry.root == PanelRootKind::Sorted) {
            for (const char* overlay : {"Tips", "Waiting", "Waiting2", "Masks", "SwitchScene"})
                if (engine::Transform* t = parent->transform()->Find(overlay)) t->SetAsLastSibling();
        }
    }
    return true;
}
