#pragma once
// The log files' one write: open for appending (creating a missing file), the line and a line
// feed, close. The error names the path and the reason.
#include <string>
#include <string_view>

#include "base/Result.h"

namespace clientlog {

base::Status AppendLine(const std::string& path, std::string_view line);

// The persistent folder + "/" + name; empty while no persistent folder is set.
std::string PersistentPath(std::string_view name);

}  // namespace clientlog
