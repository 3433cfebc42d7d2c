/*
 * Provides the help page and the object that makes its canvas. HelpObj::Awake instantiates the
 * registered template once, keeps it across scene loads and hides the page; afterwards
 * HelpController only loads addresses and switches the page's object on and off.
 */
#include "screens/help/HelpController.h"

#include <string>

#include "base/Log.h"
#include "engine/Asset.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"

// ---- the page ---------------------------------------------------------------------------------

void HelpController::Awake() {
    if (Button_Close) Button_Close->onClick.AddListener([this] { gameObject()->SetActive(false); }, Life());
}

void HelpController::Open() { gameObject()->SetActive(true); }

void HelpController::Close() { gameObject()->SetActive(false); }

void HelpController::OnClickEscape() {
    base::LogInfo("!!!!!!!!!!!!!!!!");
    // Named with its class on purpose: a plain Close() would reach the override, which only hides
    // the page and skips the base's closing work.
    UIController::Close();
    gameObject()->SetActive(false);
}

// Only loads the address; showing the page takes a separate Open.
void HelpController::openUrl(const std::string& url) {
    if (TempView) TempView->LoadURL(url);
}

// ---- the canvas ---------------------------------------------------------------------------------

void HelpObj::BuildCanvas(engine::UINode& root) {
    auto* canvas = root.Add<engine::Canvas>();
    // Over every panel.
    canvas->sortingOrder = 100;
    // The names "Help", "WebView" and "ButtonClose" are looked up elsewhere: the first by
    // HelpObj::Awake, the others by the controller's slots.
    engine::UINode page = root.Image("Help").Stretch().Tint({1, 1, 1, 1});
    page.Child("WebView").Stretch().Add<engine::WebView>();
    page.Button("ButtonClose", "btn_close").Size(80, 80).Anchors({1, 1}, {1, 1}).Pos(-50, -50);
    page.Add<HelpController>();
}

void HelpObj::RegisterTemplate() {
    engine::RegisterUITemplate(kTemplateBuilder, [](engine::UINode& root) { BuildCanvas(root); });
}

// The root must carry kObjectName, because Awake searches for an existing canvas under that name.
HelpObj* HelpObj::PlaceInScene() { return engine::GameObject::Create(kObjectName)->AddComponent<HelpObj>(); }

void HelpObj::Awake() {
    // 1. Phones below the web view's level have no help canvas.
    if (SystemVersion::getOSBuildVersion() < kWebViewLevel) return;
    // 2. An earlier start-up in this process made it; it is kept.
    if (engine::GameObject* made = engine::GameObject::Find(std::string(kObjectName) + "/" + kCanvasName)) {
        // Only the reference is taken; this object is not itself kept across scene loads.
        helpCanvas = made;
        return;
    }
    // 3. The template.
    auto asset = engine::Resources::Load<engine::PrefabAsset>(kTemplatePath);
    engine::GameObject* look = asset ? asset->gameObject() : nullptr;
    if (!look) {
        base::LogWarning("HelpCanvas is null");
        return;
    }
    // 4. The canvas under this root, which outlives scene loads from now on; the page hidden.
    helpCanvas = engine::Object::Instantiate(look, transform());
    // Gives the copy the name that step 2 searches for; under another name a later start-up would
    // make a second canvas.
    helpCanvas->SetName(kCanvasName);
    engine::Object::DontDestroyOnLoad(gameObject());
    // Only the page is switched off; the canvas object stays active.
    if (engine::Transform* page = helpCanvas->transform()->Find("Help")) page->gameObject()->SetActive(false);
}
