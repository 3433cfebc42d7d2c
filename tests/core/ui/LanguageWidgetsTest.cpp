// The components that bind texts, fonts and logos to the language, and the toggle's sound.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/UILocalize.h"
#include "core/ui/LocalizeWidgets.h"
#include "engine/AudioSource.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/core/CoreFixture.h"

namespace {

using engine::GameObject;

class Widgets : public CoreTest {
protected:
    // The text component exists from the start but holds no texts until LoadTexts runs, which lets
    // a test look at a widget before the texts arrive.
    Widgets() { texts = Add<Corvane::UILocalize>(); }
    void LoadTexts() {
        // A failed assertion leaves only this helper, not the calling test; the test would go on
        // and fail at its own checks.
        ASSERT_TRUE(texts->Load(R"({"content":[{"key":"UI_OK","value":"OK"},{"key":"UI_Gold","value":"{0} gold"}]})"));
    }
    // An inactive object with a text, so components added to it wake when it is shown.
    GameObject* TextObject(const std::string& shown) {
        GameObject* g = GameObject::Create("Label");
        // Switched off before any component is added, so that a test can set a component's fields
        // before it wakes on SetActive(true).
        g->SetActive(false);
        g->AddComponent<engine::Text>()->SetText(shown);
        return g;
    }
    static std::string Shown(GameObject* g) { return g->GetComponent<engine::Text>()->text(); }
    Corvane::UILocalize* texts = nullptr;
};

TEST_F(Widgets, ALocalizationWaitsForTheTextsAndTakesTheWidgetsTextAsItsKey) {
    GameObject* label = TextObject("UI_OK");
    // No key is set here, so the widget must take the text already on the label, UI_OK, as its
    // key.
    auto* loc = label->AddComponent<Corvane::UILocalization>();
    label->SetActive(true);
    EXPECT_EQ(Shown(label), "UI_OK");
    EXPECT_FALSE(loc->localized());
    LoadTexts();
    // Three ticks make 0.75 s, short of the one-second retry. The two ticks further down bring it
    // to 1.25 s, which is past it.
    for (int i = 0; i < 3; ++i) Tick(0.25);
    EXPECT_FALSE(loc->localized());  // tried once a second
    for (int i = 0; i < 2; ++i) Tick(0.25);
    EXPECT_TRUE(loc->localized());
    EXPECT_EQ(loc->key, "UI_OK");
    EXPECT_EQ(Shown(label), "OK");

    // The argument fills the placeholder: {0} gold with 5 becomes 5 gold, at once and without
    // another tick.
    loc->SetKey("UI_Gold", {5});
    EXPECT_EQ(Shown(label), "5 gold");
    // An unknown key is shown as it stands, so a missing text is visible on screen instead of
    // blank.
    loc->SetKey("NoSuchKey");
    EXPECT_EQ(Shown(label), "NoSuchKey");
    loc->m_uppercase = true;
    loc->SetValue("Victory");
    EXPECT_EQ(Shown(label), "VICTORY");
}

TEST_F(Widgets, FontsFollowTheDeviceLanguage) {
    GameObject* panel = TextObject("a");
    GameObject* child = TextObject("b");
    // The child has no font component of its own, so its font can only come from the parent's
    // ChangeChildren flag.
    child->transform()->SetParent(panel->transform(), false);
    auto* change = panel->AddComponent<TextFontChange>();
    change->FontText_CN = "NotoSansSC";
    change->FontText_Other = "Roboto";
    change->ChangeChildren = true;
    panel->SetActive(true);  // no save manager yet: English
    EXPECT_EQ(panel->GetComponent<engine::Text>()->font, "Roboto");
    // The child was created inactive and is never switched on, so the change has to reach inactive
    // children too.
    EXPECT_EQ(child->GetComponent<engine::Text>()->font, "Roboto");
}

TEST_F(Widgets, EnglishCaptionsAreUpperCasedAndTheLogoFollowsTheLanguage) {
    GameObject* title = TextObject("Start game");
    auto* upper = title->AddComponent<XTextUpper>();
    upper->ChangeList = {title->GetComponent<engine::Text>()};
    upper->Symbol = true;
    title->SetActive(true);
    Tick();
    EXPECT_EQ(Shown(title), "START GAME");

    Setting::ChannelType = ChannelType::Lan;
    // Two languages are tried on the Lan channel: hk shares the tw logo, while cn has its own.
    Setting::Language = LanguageType::hk;
    EXPECT_EQ(SwitchByLanguage::LogoName(), "tw");
    Setting::Language = LanguageType::cn;
    EXPECT_EQ(SwitchByLanguage::LogoName(), "cn");
    // The texture key is logo_ followed by the logo name, here logo_cn.
    engine::Resources::Add("UI/Texture/logo_cn", std::make_shared<engine::Texture2D>("logo_cn"));
    GameObject* logo = GameObject::Create("Logo");
    auto* image = logo->AddComponent<engine::RawImage>();
    logo->AddComponent<SwitchByLanguage>();
    Tick();
    ASSERT_NE(image->texture, nullptr);
    EXPECT_EQ(image->texture->name(), "logo_cn");
    // The language is still cn, yet the logo becomes en: on this channel the language does not
    // decide.
    Setting::ChannelType = ChannelType::Tavro_Android;
    EXPECT_EQ(SwitchByLanguage::LogoName(), "en");
}

TEST_F(Widgets, AToggleSwitchedOnPlaysItsSound) {
    GameObject* go = GameObject::Create("Tab");
    auto* toggle = go->AddComponent<engine::Toggle>();
    // Off before the sound component is added, so that the later switch to on is a real change.
    toggle->SetIsOn(false);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->clip = std::make_shared<engine::AudioClip>("tab", 0.2f);
    go->AddComponent<ToggleExpand>()->AudioSource = source;
    Tick();
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    // Two changes but one sound: switching on plays the clip, switching off does not.
    EXPECT_EQ(source->history().size(), 1u);
}

}  // namespace
