#pragma once
// The help page: a web view on the child "Help" of the help canvas, outside the panel registry
// and the window stack. The panel manager's help call (UIManager::OpenHelp) loads an address into
// it and shows it; its close button and the back key hide it again. The view keeps the last page.
//
// HelpObj, on a root object "HelpObj" that the game scene places, makes the help canvas once per
// process from its template, on phones whose Android level has the embedded web view (21 and up);
// below that every help entry opens in the browser.
#include <cstdint>
#include <string>

#include "core/ui/UIController.h"
#include "core/ui/UIHooks.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WebView.h"

namespace engine {
class UINode;
}

class HelpController : public UIController, public HelpWindow {
public:
    HelpController() = default;
    HelpController(const HelpController&) = default;

    engine::Slot<engine::Button> Button_Close{this, "ButtonClose"};
    // Empty at construction; not read.
    std::string Str_Url;
    engine::Slot<engine::WebView> TempView{this, "WebView"};

    // Show and hide the page's object only: the page takes no place in the window stack.
    void Open() override;
    void Close() override;
    // Logs, runs the base's close (its closed callback and the blur) and hides the page.
    void OnClickEscape() override;
    void openUrl(const std::string& url) override;

protected:
    void Awake() override;
};

class HelpObj : public engine::MonoBehaviour {
public:
    static constexpr const char* kObjectName = "HelpObj";
    static constexpr const char* kCanvasName = "HelpCanvas";
    // The template's path among the packaged resources and its builder.
    static constexpr const char* kTemplatePath = "UI/HelpCanvas";
    static constexpr const char* kTemplateBuilder = "HelpCanvas";
    // The first Android level with the embedded web view.
    static constexpr int32_t kWebViewLevel = 21;

    HelpObj() = default;
    HelpObj(const HelpObj&) = default;

    // "HelpObj/HelpCanvas"; nullptr on phones without it or without its template.
    engine::GameObject* helpCanvas = nullptr;

    // A new root "HelpObj" with this component (the game scene's).
    static HelpObj* PlaceInScene();
    // The canvas template's builder: "Help" (hidden by the maker) with the page, its close button
    // and its web view.
    static void RegisterTemplate();
    static void BuildCanvas(engine::UINode& root);

protected:
    void Awake() override;
};
