// Every label key that a placed screen shows has a text in the sample set's localisation: a whole
// client booted against the local test server places every built panel, and each text of the UI
// tree (hidden ones too) that has the form of a key ("UI_Rate_Now", "Common_Tips_Quit": words of
// letters and digits joined by underscores, the first a capital) must be one of the loaded keys.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>

#include "core/UILocalize.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "support/screens/ScreenKit.h"

namespace {

bool LooksLikeKey(std::string_view text) {
    if (text.size() < 3 || !std::isupper(static_cast<unsigned char>(text.front()))) return false;
    bool underscore = false;
    char last = '\0';
    for (char c : text) {
        if (c == '_') {
            if (last == '_') return false;
            underscore = true;
        } else if (!std::isalnum(static_cast<unsigned char>(c))) {
            return false;
        }
        last = c;
    }
    return underscore && last != '_';
}

TEST(LabelKeys, EveryKeyAPlacedScreenShowsHasASampleText) {
    testsupport::ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    ASSERT_NE(Corvane::UILocalize::Instance, nullptr);
    engine::GameObject* root = engine::GameObject::Find("UIRoot");
    ASSERT_NE(root, nullptr);
    std::set<std::string> missing;
    size_t keys = 0;
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(true)) {
        const std::string& shown = text->text();
        if (!LooksLikeKey(shown)) continue;
        ++keys;
        if (!Corvane::UILocalize::Instance->ContainsKey(shown)) missing.insert(shown);
    }
    EXPECT_GT(keys, 0u) << "the placed screens show their labels as keys";
    std::string list;
    for (const std::string& key : missing) list += "\n  " + key;
    EXPECT_TRUE(missing.empty()) << "keys without a sample text:" << list;
}

}  // namespace
