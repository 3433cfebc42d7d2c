#pragma once
// Small components that bind the UI to the current language: a key's text into a text widget,
// the Chinese or the other font, upper-cased English captions, the logo picture by language.
#include <string>
#include <vector>

#include "base/Format.h"
#include "engine/Component.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace Corvane {

// Puts a key's text into the text widget beside it once the texts have loaded (tried when
// enabled and then once a second until it succeeds). Without a key the widget's own text is the
// key.
class UILocalization : public engine::MonoBehaviour {
public:
    std::string key;
    bool m_uppercase = false;

    // Tries now; nothing once done, or while the texts are not loaded.
    void OnLocalize();
    // Shows the key's text formatted with the arguments (the key itself, formatted, without one).
    void SetKey(std::string newKey, const std::vector<base::FormatArg>& args = {});
    // Shows the text, upper-cased first with m_uppercase.
    void SetValue(const std::string& text);
    bool localized() const { return m_localized; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool m_localized = false;
    float m_timeUpdate = 1;
};

}  // namespace Corvane

// The font of the device language: FontText_CN for cn, tw and hk, FontText_Other otherwise; on
// the object's own text and, with ChangeChildren, on every text below it (inactive ones too).
class TextFontChange : public engine::MonoBehaviour {
public:
    std::string FontText_CN;
    std::string FontText_Other;
    bool ChangeChildren = false;

protected:
    void OnEnable() override;
};

// Upper-cases the listed captions once at start when Symbol is set and the language is English.
class XTextUpper : public engine::MonoBehaviour {
public:
    std::vector<engine::Text*> ChangeList;
    bool Symbol = false;

protected:
    void Start() override;
};

// Shows the logo of the language ("UI/Texture/logo_en", "logo_cn", "logo_tw") in the raw image
// beside it, once at start; channels 10 and 11 always show "en".
class SwitchByLanguage : public engine::MonoBehaviour {
public:
    // The logo name the language chooses.
    static std::string LogoName();

protected:
    void Start() override;
};

// Plays its audio source whenever the toggle on the same object switches on.
class ToggleExpand : public engine::MonoBehaviour {
public:
    engine::AudioSource* AudioSource = nullptr;

protected:
    void Start() override;
};
