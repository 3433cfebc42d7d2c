#pragma once
// What the shop's tests on a booted client share: the red tips shown since a mark.
#include <string>
#include <vector>

#include "core/ui/Tips.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace shoptest {

inline std::vector<std::string> RedTipsSince(const TipsController& tips, size_t mark) {
    std::vector<std::string> out;
    for (size_t i = mark; i < tips.m_list_tips.size(); ++i)
        if (TipsInfo* line = tips.m_list_tips[i].Get())
            if (line->m_text_red && line->m_text_red->gameObject()->activeSelf())
                out.push_back(line->m_text_red->text());
    return out;
}

}  // namespace shoptest
