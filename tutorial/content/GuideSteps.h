#pragma once
// The guides of the built-in content, generated from guides/*.guide by tools/guidegen.
class GuideConfig;

namespace tutorial {

// Every guide of the guide files into the config, in ascending id: NewGuide, its triggers, its
// skip and its steps, as the files list them (a dialogue fold as its three steps).
void BuildGuideSteps(GuideConfig& config);

}  // namespace tutorial
