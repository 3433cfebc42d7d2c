#pragma once
// The UI tree as the game and the tests build it. "UIRoot" is the root canvas with its camera and
// the fixed layers:
//
//   UIRoot (canvas seen by the camera of the root object "UICamera")
//     UIpanel                  auto-sorted panels (brought to the front when they open)
//     Guide                    TipsEffect, HighLight (inactive until LoadGuide)
//     SortedPanel              panels in authored order, then the overlays:
//       Tips, Waiting, Waiting2, Masks, SwitchScene
//
// Panels are templates registered by their UIPanel value: the "uipanel" scene places an object
// of each registered panel, named after the value and inactive, under its root; the panel
// manager's registration pass then finds it there. A panel of the list (core/ui/UIPanelList.h)
// registers by its controller class, which the template gets and whose Build makes the children
// its slots name:
//
//     PanelTemplates::Register<WinOneButtonController>();   // the list's value and root
//
//     void WinOneButtonController::Build(engine::UINode& root) {
//         root.Text("Content");
//         root.Button("ButtonOK", "btn_yellow", "UI_OK");
//     }
#include <functional>
#include <string>
#include <vector>

#include "core/ui/UIPanel.h"
#include "engine/ui/UIBuilder.h"

namespace engine {
class GameObject;
}  // namespace engine

class PanelTemplates {
public:
    using Build = std::function<void(engine::UINode& root)>;
    struct Entry {
        UIPanel panel;
        PanelRootKind root;
        Build build;
    };
    static constexpr const char* kUIRootTemplate = "UIRoot";
    static constexpr const char* kPanelScene = "uipanel";

    // Lists the panel for the "uipanel" scene (a later registration of a value replaces the
    // earlier) and registers its builder as the template named after the value.
    static void Register(UIPanel panel, PanelRootKind root, Build build);
    // A panel of the list by its controller class: the template's object carries the controller,
    // and C::Build(root) makes the rest.
    template <class C>
    static void Register() {
        Register(PanelOf<C>::value, PanelOf<C>::root, [](engine::UINode& root) {
            root.Add<C>();
            C::Build(root);
        });
    }
    static const std::vector<Entry>& Entries();
    // Forgets the listed panels (tests).
    static void Clear();

    // Registers the "UIRoot" template and the "uipanel" scene (again is harmless).
    static void RegisterBuiltins();
    // A new "UIRoot" tree, kept through scene loads.
    static engine::GameObject* BuildUIRoot();
    // What the "uipanel" scene does: each listed panel's object, inactive, under its root of the
    // existing "UIRoot"; a panel already there is left as it is. False without "UIRoot".
    static bool PlacePanels();
};
