/*
 * Fits texts, fonts and the logo to the language. Keyed texts depend on the text table being
 * loaded, so Update retries until one attempt gets through and then stays idle. The font follows
 * the saved device language, while captions and logo follow the language in Setting.
 */
#include "core/ui/LocalizeWidgets.h"

#include "base/AsciiCase.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Corvane {

void UILocalization::OnEnable() { OnLocalize(); }

void UILocalization::Update() {
    if (m_localized) return;
    m_timeUpdate -= engine::Time::deltaTime();
    if (m_timeUpdate > 0) return;
    m_timeUpdate = 1;
    OnLocalize();
}

void UILocalization::OnLocalize() {
    if (m_localized) return;
    UILocalize* texts = UILocalize::Instance;
    if (!texts || texts->load != LoadStat::LoadFinish) return;
    // Set before the widget is looked up, so an object without a text widget stops trying as well.
    m_localized = true;
    auto* text = GetComponent<engine::Text>();
    // The widget's text must be read as the key before the next line overwrites it.
    if (key.empty() && text) key = text->text();
    if (!key.empty() && text) text->SetText(UILocalize::Get(key));
}

void UILocalization::SetKey(std::string newKey, const std::vector<base::FormatArg>& args) {
    key = std::move(newKey);
    if (auto* text = GetComponent<engine::Text>()) text->SetText(UILocalize::Get(key, args));
}

void UILocalization::SetValue(const std::string& value) {
    if (auto* text = GetComponent<engine::Text>()) text->SetText(m_uppercase ? base::AsciiUpper(value) : value);
}

}  // namespace Corvane

void TextFontChange::OnEnable() {
    // Without a SaveManager the language counts as English, which selects FontText_Other.
    const LanguageType language = SaveManager::Instance ? SaveManager::Instance->m_device.Language : LanguageType::en;
    const bool chinese = language == LanguageType::cn || language == LanguageType::tw || language == LanguageType::hk;
    const std::string& font = chinese ? FontText_CN : FontText_Other;
    if (auto* own = GetComponent<engine::Text>()) own->font = font;
    if (!ChangeChildren) return;
    for (engine::Text* text : gameObject()->GetComponentsInChildren<engine::Text>(true)) text->font = font;
}

void XTextUpper::Start() {
    if (!Symbol || ChangeList.empty() || Setting::Language != LanguageType::en) return;
    for (engine::Text* text : ChangeList)
        if (text) text->SetText(base::AsciiUpper(text->text()));
}

std::string SwitchByLanguage::LogoName() {
    // Tested before the language, so these channels get "en" even when the language is cn.
    if (Setting::ChannelType == ChannelType::Tavro_Android || Setting::ChannelType == ChannelType::Tavro_Ios)
        return "en";
    switch (Setting::Language) {
        case LanguageType::tw:
        case LanguageType::hk: return "tw";
        case LanguageType::cn: return "cn";
        default: return "en";
    }
}

void SwitchByLanguage::Start() {
    auto* image = GetComponent<engine::RawImage>();
    if (!image) return;
    // For hk this loads "UI/Texture/logo_tw", as hk shares the name with tw.
    image->texture = engine::Resources::Load<engine::Texture2D>("UI/Texture/logo_" + LogoName());
}

void ToggleExpand::Start() {
    auto* toggle = GetComponent<engine::Toggle>();
    if (!toggle) return;
    toggle->onValueChanged.AddListener(
        [this](bool on) {
            // The source is looked at on each switch, so it may be assigned after Start.
            if (on && AudioSource) AudioSource->Play();
        },
        Life());
}
