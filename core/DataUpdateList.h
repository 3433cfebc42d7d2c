#pragma once
// The data list of the current data version, as the login manager settles it: every file that
// the hot update may replace, with its expected MD5 (32 lower-case hexadecimal digits), in the
// server's order. In a name "~" stands for a folder separator; bundle x is "Res~x".
#include <string>

#include "base/OrderedMap.h"

struct DataUpdateList {
    std::string version;
    std::string cversion_max;
    std::string cversion_min;
    std::string rep_version;
    // The address prefix to which a file name is appended to download it.
    std::string root_url;
    base::OrderedMap<std::string, std::string> data;
};

// Where each listed file is read from: true for the download folder, false or absent for the
// package. The hot update clears and refills it.
using DownloadMap = base::OrderedMap<std::string, bool>;

// The login manager's list and map as the resource manager reads them (the login manager lives
// above this layer and installs itself).
class DataListSource {
public:
    virtual ~DataListSource() = default;
    // nullptr until the data version stage has run.
    virtual const DataUpdateList* GetDataList() const = 0;
    virtual DownloadMap& GetResDic() = 0;
};
