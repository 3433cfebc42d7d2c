#pragma once
// The replay-video overlay: a canvas with an embedded web view under the scene object
// "ReplayVideoObj", made once per process on phones whose Android level has the web view (21 and
// up) and kept across scene loads, its "VideoRoot" hidden. The web view is configured and never
// navigated: the level window's video button reaches `openUrl` and `Open`, which, like `Close`
// and the back key, do nothing.
#include <cstdint>
#include <string>

#include "core/ui/UIController.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WebView.h"

namespace engine {
class UINode;
}

class ReplayVideoController : public UIController {
public:
    ReplayVideoController() = default;
    ReplayVideoController(const ReplayVideoController&) = default;

    // Empty at creation; not read.
    std::string Str_Url;
    engine::Slot<engine::Button> Button_Close{this, "ButtonClose"};
    engine::Slot<engine::WebView> TempView{this, "WebView"};

    void openUrl(const std::string& /*url*/) {}
    void Open() override {}
    void Close() override {}
    void OnClickEscape() override {}

protected:
    // The close button to Close; the web view's settings.
    void Awake() override;
};

class ReplayVideoObj : public engine::MonoBehaviour {
public:
    static constexpr const char* kObjectName = "ReplayVideoObj";
    static constexpr const char* kCanvasName = "ReplayVideoCanvas";
    // The two templates among the packaged resources (the notched form on a notched iOS screen)
    // and their builders.
    static constexpr const char* kTemplatePath = "UI/ReplayVideoCanvas";
    static constexpr const char* kNotchTemplatePath = "UI/ReplayVideoCanvasNotch";
    static constexpr const char* kTemplateBuilder = "ReplayVideoCanvas";
    static constexpr const char* kNotchTemplateBuilder = "ReplayVideoCanvasNotch";
    // The first Android level with the embedded web view.
    static constexpr int32_t kWebViewLevel = 21;
    // The alert shown when the template is missing.
    static constexpr const char* kAlertTitle = "警告";
    static constexpr const char* kAlertMessage = "游戏文件已损坏，请卸载游戏后从商店重新下载。";

    ReplayVideoObj() = default;
    ReplayVideoObj(const ReplayVideoObj&) = default;

    // "ReplayVideoObj/ReplayVideoCanvas"; nullptr below the level or without a template.
    engine::GameObject* replayVideoCanvas = nullptr;

    // A new root "ReplayVideoObj" with this component (the game scene's).
    static ReplayVideoObj* PlaceInScene();
    static void RegisterTemplates();
    // "VideoRoot" with the controller, its close button and its web view; `notch` insets it.
    static void BuildCanvas(engine::UINode& root, bool notch);

protected:
    void Awake() override;
};
