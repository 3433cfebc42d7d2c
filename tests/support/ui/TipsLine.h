#pragma once
// The tips panel's line template as its prefab has it, for the tests that show tips: the red,
// normal and value texts, the reward icon and the animator, hidden until a tip copies it. Like the
// real template, no part of a tip takes presses.
#include <cstddef>
#include <string>
#include <vector>

#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "support/ui/PanelKit.h"

namespace testsupport {

// Fills `line` (the template's node under the tips object) and returns its TipsInfo.
inline TipsInfo* MakeTipsLine(engine::UINode line) {
    auto* info = line.Add<TipsInfo>();
    line.Add<engine::Animator>();
    info->m_text_red = line.Text("Red").Raycast(false).Get<engine::Text>();
    info->m_text_normal = line.Text("Normal").Raycast(false).Get<engine::Text>();
    info->m_text_get_value = line.Text("Value").Raycast(false).Get<engine::Text>();
    info->m_image_get = line.Image("Icon").Raycast(false).Get<engine::Image>();
    line.Active(false);
    return info;
}

// The tips bar of the kit's UI root ("UIRoot/SortedPanel/Tips") with its line template, for the
// fixtures whose managers show tips. The kit's tips object may carry its controller already.
inline TipsController* MakeTipsBar(PanelKit& kit) {
    engine::UINode tips(kit.Find("UIRoot/SortedPanel/Tips"));
    TipsInfo* line = MakeTipsLine(tips.Child("Line"));
    auto* controller = tips.gameObject()->GetComponent<TipsController>();
    if (!controller) controller = tips.Add<TipsController>();
    controller->m_tips_info_model = line;
    return controller;
}

// Which lines a reader takes: those showing now, or every line the bar made (a line hides when its
// tip's time is up, and the bar reuses nothing while a test reads it).
enum class TipLines { Showing, Made };

// The red texts of the bar's lines from index `from` on, oldest first. A line of another kind (its
// red text empty) is not a red tip.
inline std::vector<std::string> RedTipsOf(const TipsController& tips, TipLines which = TipLines::Showing,
                                          size_t from = 0) {
    std::vector<std::string> out;
    for (size_t i = from; i < tips.m_list_tips.size(); ++i) {
        const TipsInfo* line = tips.m_list_tips[i].Get();
        if (!line || !line->m_text_red || line->m_text_red->text().empty()) continue;
        if (which == TipLines::Showing && !line->m_text_red->gameObject()->activeSelf()) continue;
        out.push_back(line->m_text_red->text());
    }
    return out;
}

// The plain texts of the bar's lines showing now, oldest first (red and got-item lines are not
// plain tips).
inline std::vector<std::string> NormalTipsOf(const TipsController& tips) {
    std::vector<std::string> out;
    for (const auto& ref : tips.m_list_tips) {
        const TipsInfo* line = ref.Get();
        if (!line || !line->m_text_normal || !line->m_text_normal->gameObject()->activeSelf()) continue;
        if (line->m_text_normal->text().empty()) continue;
        out.push_back(line->m_text_normal->text());
    }
    return out;
}

// The UI root's tips bar; nullptr while there is none.
inline TipsController* RootTips() {
    return UIManager::Instance && UIManager::Instance->Tips ? UIManager::Instance->Tips->GetComponent<TipsController>()
                                                            : nullptr;
}

// The root bar's red tips (none without a bar).
inline std::vector<std::string> RootRedTips(TipLines which = TipLines::Showing) {
    const TipsController* tips = RootTips();
    return tips ? RedTipsOf(*tips, which) : std::vector<std::string>{};
}

// The red text of the bar's newest line while it shows; empty otherwise.
inline std::string LastRedTip(const TipsController& tips) {
    const TipsInfo* line = tips.m_list_tips.empty() ? nullptr : tips.m_list_tips.back().Get();
    return line && line->m_text_red && line->m_text_red->gameObject()->activeSelf() ? line->m_text_red->text() : "";
}

}  // namespace testsupport
