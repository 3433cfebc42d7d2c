#pragma once
// The red tip of the campaign map's parts and windows: the text of a key.
#include <string_view>

namespace campaignmap {

void TipsRed(std::string_view key);

}  // namespace campaignmap
