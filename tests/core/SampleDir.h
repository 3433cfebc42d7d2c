#pragma once
// The folder of the build's sample data files, which the tests read as the client would.
#include <string>

namespace coretest {

inline const std::string kSample = SAMPLE_DATA_DIR;

}  // namespace coretest
