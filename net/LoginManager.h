#pragma once
// The login manager, so far only what the resource side reads: the data list of the current
// data version and the download map that the hot update fills. It installs itself as the
// resource manager's data-list source and answers Setting::RepVersion while it lives.
#include <optional>

#include "core/DataUpdateList.h"
#include "engine/Component.h"
#include "net/NetManager.h"

class LoginManager : public engine::MonoBehaviour, public DataListSource {
public:
    static inline LoginManager* Instance = nullptr;

    // Unset until the data version stage has run.
    std::optional<DataUpdateList> DataList;
    // File name -> read from the download folder (true) or the package (false or absent).
    DownloadMap ResDic;

    const DataUpdateList* GetDataList() const override { return DataList ? &*DataList : nullptr; }
    DownloadMap& GetResDic() override { return ResDic; }

    // The version check's reply (1); the log-in stages fill it.
    void SCCheckVersion(const netconn::Incoming& message);

protected:
    void Awake() override;
    void OnDestroy() override;
};
