/*
 * Gathers the paths from four parts of the guide config into one list, keeping the first
 * appearance of each and dropping empty ones.
 */
#include "tutorial/content/GuidePaths.h"

#include <algorithm>

#include "tutorial/model/GuideConfig.h"

namespace tutorial {

std::vector<std::string> GuideContentPaths(const GuideConfig& config) {
    std::vector<std::string> paths;
    auto add = [&](const std::string& path) {
        if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
    };
    if (config.names)
        for (const std::string& name : *config.names) add(name);
    // The two lists are read in step up to the shorter one, so a trigger without a parameter is
    // passed over.
    for (const GuideModel& g : config.guides)
        for (size_t i = 0; i < g.triggers.size() && i < g.triggers_p.size(); ++i)
            if (g.triggers[i] == static_cast<int32_t>(GuideTrigger::ButtonClick)) add(g.triggers_p[i]);
    for (const GuideUnlocking& u : config.unlockings) {
        add(u.b_unlock);
        add(u.b_lock);
    }
    // "a,b,path": the path is what follows the second comma.
    for (const GuideTiping& t : config.tipings) {
        const size_t first = t.tips_p.find(',');
        // For "6,11,UIRoot/X" the commas are at 1 and 4, so the path starts at 5. Text with fewer
        // than two commas adds nothing.
        const size_t second = first == std::string::npos ? first : t.tips_p.find(',', first + 1);
        if (second != std::string::npos) add(t.tips_p.substr(second + 1));
    }
    return paths;
}

}  // namespace tutorial
