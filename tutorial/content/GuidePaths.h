#pragma once
// Every object path the guide content names: the names list (the empty parent left out), the
// ButtonClick triggers' buttons, the unlockings' real and lock buttons and the hint objects, each
// once, in that order. The path audit resolves them against the client's panels and guide layer.
#include <string>
#include <vector>

class GuideConfig;

namespace tutorial {

std::vector<std::string> GuideContentPaths(const GuideConfig& config);

}  // namespace tutorial
