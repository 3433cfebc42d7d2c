// Any bytes as "data_list.dat": a clear error or a list, never a crash; a list read is written and
// read back to the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/StartupReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    base::Result<DataUpdateList> list = ParseDataList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!list) return 0;
    base::Result<DataUpdateList> again = ParseDataList(DataListToText(*list));
    if (!again || again->data != list->data || again->version != list->version || again->root_url != list->root_url ||
        again->rep_version != list->rep_version)
        std::abort();
    return 0;
}
