#pragma once
// battlerun's modes over set-up files: play, replay and mutate (usage in main.cpp).
#include <string>
#include <string_view>
#include <vector>

namespace battlerun {

// Exit codes: 0 done, 1 a replay or verification diverged, 2 bad input, 3 a battle still open at
// --max-frames.
int PlayMode(const std::vector<std::string_view>& args, const std::string& defaultData);
int ReplayMode(const std::vector<std::string_view>& args, const std::string& defaultData);
int MutateMode(const std::vector<std::string_view>& args, const std::string& defaultData);

}  // namespace battlerun
