#pragma once
// The tips panel's line template as its prefab has it, for the tests that show tips: the red,
// normal and value texts, the reward icon and the animator, hidden until a tip copies it. Like the
// real template, no part of a tip takes presses.
#include "core/ui/Tips.h"
#include "engine/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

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

}  // namespace testsupport
