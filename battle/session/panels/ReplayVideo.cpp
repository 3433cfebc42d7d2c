/*
 * Registers the two overlay templates and puts one of them under a scene object that outlives
 * scene changes. RegisterTemplates ties both builder names to BuildCanvas, which differs only in
 * the `notch` flag. PlaceInScene creates the object, whose Awake loads the template by path and
 * instantiates it. The controller that BuildCanvas adds sets up the web view in its own Awake.
 */
#include "battle/session/panels/ReplayVideo.h"

#include <string>

#include "base/Log.h"
#include "core/DeviceManager.h"
#include "core/ui/UIHooks.h"
#include "engine/Asset.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"
#include "services/android/AndroidJava.h"
#include "services/android/AndroidProxyUtils.h"

void ReplayVideoController::Awake() {
    if (Button_Close) Button_Close->onClick.AddListener([this] { Close(); }, Life());
    // The close button is wired first, so it does not depend on the web view being there.
    if (!TempView) return;
    engine::WebViewSettings& web = TempView->settings;
    web.javaScriptEnabled = true;
    web.javaScriptCanOpenWindowsAutomatically = true;
    web.allowsInlineMediaPlayback = true;
    web.mediaPlaybackRequiresUserAction = false;
    web.urlSchemes = {"bilibili"};
    web.spinnerText = "加载中,请稍后..";
    web.zoomEnabled = true;
    web.loadWithOverviewMode = true;
    web.useWideViewPort = true;
    web.backButtonEnabled = false;
}

void ReplayVideoObj::BuildCanvas(engine::UINode& root, bool notch) {
    auto* canvas = root.Add<engine::Canvas>();
    canvas->sortingOrder = 100;
    engine::UINode video = root.Image("VideoRoot").Stretch().Tint({0, 0, 0, 1});
    // The notched form keeps the page below the notch.
    engine::UINode page = video.Child("WebView").Stretch();
    // On a stretched node the size is relative to the parent: 88 units shorter, then moved down
    // 44, which leaves the bottom edge in place and the whole gap at the top.
    if (notch) page.Size(0, -88).Pos(0, -44);
    page.Add<engine::WebView>();
    video.Button("ButtonClose", "btn_close").Size(80, 80).Anchors({1, 1}, {1, 1}).Pos(-50, -50);
    video.Add<ReplayVideoController>();
}

void ReplayVideoObj::RegisterTemplates() {
    engine::RegisterUITemplate(kTemplateBuilder, [](engine::UINode& root) { BuildCanvas(root, false); });
    engine::RegisterUITemplate(kNotchTemplateBuilder, [](engine::UINode& root) { BuildCanvas(root, true); });
}

ReplayVideoObj* ReplayVideoObj::PlaceInScene() {
    return engine::GameObject::Create(kObjectName)->AddComponent<ReplayVideoObj>();
}

void ReplayVideoObj::Awake() {
    if (SystemVersion::getOSBuildVersion() < kWebViewLevel) return;
    // A canvas already in the scene is reused, so a second object does not build another.
    if (engine::GameObject* made = engine::GameObject::Find(std::string(kObjectName) + "/" + kCanvasName)) {
        replayVideoCanvas = made;
        return;
    }
    const char* path = DeviceManager::isIosNotchScreen() ? kNotchTemplatePath : kTemplatePath;
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    engine::GameObject* look = asset ? asset->gameObject() : nullptr;
    if (!look) {
        AndroidProxyUtils::CallStatic(android::kShareUtilClass, "ShowAlertDialog",
                                      {std::string(kAlertTitle), std::string(kAlertMessage)});
        base::LogWarning("replayVideoCanvas is null");
        return;
    }
    replayVideoCanvas = engine::Object::Instantiate(look, transform());
    // The lookup above finds the canvas by this name, so the two must match.
    replayVideoCanvas->SetName(kCanvasName);
    // Applied to the parent object; the canvas is kept along with it as its child.
    engine::Object::DontDestroyOnLoad(gameObject());
    if (engine::Transform* video = replayVideoCanvas->transform()->Find("VideoRoot"))
        video->gameObject()->SetActive(false);
}
