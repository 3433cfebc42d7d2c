// The guide content file, which can arrive by download: the reader either answers or fails with
// one line; what it answers is written again and reads back to the same content.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "tutorial/model/GuideFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (base::SetLogEcho(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = tutorial::ReadGuideFile(text);
    if (!read) {
        if (read.Error().empty() || read.Error().find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    auto written = tutorial::WriteGuideFile(*read);
    if (!written) __builtin_trap();
    auto again = tutorial::ReadGuideFile(*written);
    if (!again || !tutorial::SameFileContent(*read, *again)) __builtin_trap();
    for (const GuideModel& guide : read->guides) {
        if (guide.names != read->names) __builtin_trap();
        for (const GuideEvent& step : guide.steps) (void)step.ToString();
    }
    return 0;
}
