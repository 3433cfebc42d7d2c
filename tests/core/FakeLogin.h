#pragma once
// The login manager's data list and download map, as the resource manager reads them, set by
// the test instead of a login.
#include <optional>

#include "core/DataUpdateList.h"

namespace coretest {

struct FakeLogin : DataListSource {
    std::optional<DataUpdateList> list;
    DownloadMap map;
    const DataUpdateList* GetDataList() const override { return list ? &*list : nullptr; }
    DownloadMap& GetResDic() override { return map; }
};

}  // namespace coretest
