#pragma once
// The readable guide files and their check. A file holds guide blocks:
//
//   # a comment, to the end of the line
//   guide 24
//   trigger FinishGuide 6
//   trigger ButtonClick "UIRoot/UIpanel/PvePrepare/Window/Hor/ButtonFight"
//   skip PassPve 102, 1
//   1 SavePoint
//   2 Start EnableBackKey, false
//   3-5 Say "", "", "Story_Player", "Guide_Say_53", (0, 0, 0), (0, 0, 0), (1, 1, 1)
//   9 Show "UIRoot/Guide/TipsEffect/FollowTips", "UIRoot/UIpanel/Pve/Window/Team/Mask2/Grid/EditTeamTower201"
//
// A step line is its number, its kind and the building call's values in order: texts in double
// quotes (\" and \\ the only escapes), numbers plain (a decimal has a point), true and false,
// vectors (x, y) or (x, y, z), enumeration values by name (the Wait, Start and StartWhile
// sub-kind first, panels by their UIPanel name). A line numbered a-(a+2) showing a Say or Say2
// is a dialogue box's "In", that line and the box's "Out".
#include <cstdint>
#include <string>
#include <vector>

#include "base/Result.h"
#include "tutorial/model/GuideValue.h"

namespace guidegen {

// One building call, in the order the content makes them.
struct GuideCall {
    enum class Op : uint8_t { NewGuide, Trigger, Skip, Event };
    Op op = Op::NewGuide;
    int32_t number = 0;  // the guide id, or the trigger / skip / step kind
    std::vector<GuideValue> values;
};

struct GuideSource {
    std::string file;
    std::string text;
};

// The calls of every guide of the files, guides in ascending id; a fault is refused as
// "FILE:LINE: reason".
base::Result<std::vector<GuideCall>> ParseGuides(const std::vector<GuideSource>& sources);

}  // namespace guidegen
