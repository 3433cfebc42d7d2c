#pragma once
// The uploads of the client's log files, for managers: AliyunOssController's upload operations
// behind a header that is not a panel's (managers never include a *Controller.h). Each does
// nothing while no AliyunOssController lives.
#include <string_view>

namespace clientlog {

void UploadLogFile(std::string_view folder, std::string_view fileName, std::string_view loginTime);
void UploadLog();
void DeleteExpireLogFiles();

}  // namespace clientlog
