#pragma once
// The guide content file "guide.dat": one JSON object with the keys "guides", "names",
// "unlockings" and "tipings", each record holding its fields under their names:
//
//   {"guides": [{"id": 1, "triggers": [0], "triggers_p": [""], "skip": 1, "skip_p": "101,1",
//                "steps": [{"s": 1, "t": 23, "p": "29"}]}],
//    "names": ["UIRoot/Guide/TipsEffect/OpenEye"],
//    "unlockings": [{"unlock_t": 0, "unlock_p": 306, "b_unlock": "...", "b_lock": "...", "tips": "..."}],
//    "tipings": [{"tips_t": 0, "tips_p": "6,11,UIRoot/..."}]}
//
// Step parameters are in their encoded form; their keys index "names". A guide's step_id and
// split_char are not in the file, nor the config's g and guide_ids.
#include <string>
#include <string_view>

#include "base/Result.h"
#include "tutorial/model/GuideConfig.h"

namespace tutorial {

// The content of the file's text. The text is trimmed of surrounding blanks first; records start
// as constructed and the keys present overwrite their fields; keys the form does not know are
// ignored; every guide gets the file's names list as its shared list. A text that is not JSON, a
// member of another type than its field, or a number outside 32 bits refuses the whole file with
// one line naming the member ("guides[3].steps[7].t: not an integer"). Whether a blank file means
// the built-in content is the caller's to decide: here it is not JSON.
base::Result<GuideConfig> ReadGuideFile(std::string_view text);

// The file's text of the content (what ReadGuideFile reads back to the same fields). Fails,
// naming the field, for a text that is not UTF-8, which JSON cannot hold.
base::Result<std::string> WriteGuideFile(const GuideConfig& config);

// Whether the two hold the same content in every field the file holds.
bool SameFileContent(const GuideConfig& a, const GuideConfig& b);

}  // namespace tutorial
