#pragma once
// The log files' one write: open for appending (creating a missing file), the line and a line
// feed, close. The error names the path and the reason.
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace clientlog {

base::Status AppendLine(const std::string& path, std::string_view line);
// Several lines in one opening: `text` holds them each with its line feed, `ends` the offset just
// past each line feed. `written` tells how many whole lines reached the file, also on an error.
base::Status AppendLines(const std::string& path, std::string_view text, const std::vector<size_t>& ends,
                         size_t& written);

// The persistent folder + "/" + name; empty while no persistent folder is set.
std::string PersistentPath(std::string_view name);

}  // namespace clientlog
