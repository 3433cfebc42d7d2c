#pragma once
// The audit of the guide content's object paths against the running client: every path the
// content names (tutorial/content/GuidePaths.h) is looked up as the guide manager looks its
// objects up (XUtility::FindObjectByPath: shown objects first, else hidden ones below the shown
// first segment), once the panels are placed and the guide layer is built.
//
// A path under "UIRoot/Guide" or under a panel whose screen is built (a PANEL line of
// core/ui/UIPanelList.h) must resolve; a path under a panel not built yet is listed against that
// panel for the screen that will build it; scene paths ("MuseumRoot/...", "PveMap(Clone)/...")
// are left to the runs over the scenes.
//
// A cell that a screen's list makes when it fills (a hero of the hero list, a book of the
// experience window) is not there while the screen is only placed: such a path is checked by its
// list, the parent, which must resolve like any other; the cell itself is left to the runs over
// filled screens.
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace clientapp {

struct GuidePathAudit {
    size_t checked = 0;
    size_t found = 0;
    // Missing paths by owner: the panel's name, "Guide" for the guide layer, or the path's first
    // segments when no panel of the list bears that name.
    std::map<std::string, std::vector<std::string>> missing;
    // The owners among them that must have their paths now: the guide layer and built panels.
    std::vector<std::string> failing;
    std::vector<std::string> scenePaths;
    // List cells whose list resolved.
    std::vector<std::string> listCells;

    bool Passed() const { return failing.empty(); }
};

// The cells of the built-in content's paths that lists make when they fill.
std::span<const std::string_view> GuideListCells();

GuidePathAudit AuditGuidePaths(const std::vector<std::string>& paths,
                               std::span<const std::string_view> listCells = GuideListCells());
// The paths of the built-in content.
GuidePathAudit AuditBuiltInGuidePaths();

// The audit in lines: the counts, then per owner its missing paths ("must exist" for a failing
// owner, "not built yet" otherwise), then the numbers of list cells and scene paths left to the
// runs.
std::vector<std::string> DescribeGuidePathAudit(const GuidePathAudit& audit);

}  // namespace clientapp
