#pragma once
// Outcome of a file operation: a value, or an error text that names the path and the reason.
// File operations never throw; callers decide whether a failure is worth a log line.
#include "base/Result.h"

namespace engine {

using FileStatus = base::Status;
template <class T>
using FileResult = base::Result<T>;

}  // namespace engine
