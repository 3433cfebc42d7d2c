// The console's history file is read from the persistent folder, where anything may stand: any
// text gives a history or a refusal, a history holds at most a hundred lines, its own writing is
// printable ASCII and reads back as the same history.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "devtools/console/GMRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    base::Result<GMRecord> read = GMRecord::FromJson(text);
    if (!read) return 0;
    if (read->CMDList.size() > GMRecord::kMaxLoaded) std::abort();
    const std::string written = read->ToJson();
    for (char c : written)
        if (c < 0x20 || c > 0x7E) std::abort();
    base::Result<GMRecord> again = GMRecord::FromJson(written);
    if (!again || again->CMDList != read->CMDList) std::abort();
    // A line recorded into it keeps it within ten.
    GMRecord recorded = *read;
    recorded.Record(std::string(text.substr(0, 64)));
    if (recorded.CMDList.size() > GMRecord::kKeep) std::abort();
    return 0;
}
