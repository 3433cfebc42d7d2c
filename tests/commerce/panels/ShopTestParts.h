#pragma once
// What the shop's tests on a booted client share: the red tips shown since a mark.
#include <string>
#include <vector>

#include "core/ui/Tips.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "support/ui/TipsLine.h"

namespace shoptest {

inline std::vector<std::string> RedTipsSince(const TipsController& tips, size_t mark) {
    return testsupport::RedTipsOf(tips, testsupport::TipLines::Showing, mark);
}

}  // namespace shoptest
