/*
 * Passes three log-file calls on to the living AliyunOssController; with none, the call is dropped
 * and the caller isn't told, as nothing is returned.
 */
#include "net/ClientLogUpload.h"

#include "net/AliyunOssController.h"

namespace clientlog {

void UploadLogFile(std::string_view folder, std::string_view fileName, std::string_view loginTime) {
    if (AliyunOssController::Instance) AliyunOssController::Instance->UploadLogFile(folder, fileName, loginTime);
}

void UploadLog() {
    if (AliyunOssController::Instance) AliyunOssController::Instance->UploadLog();
}

void DeleteExpireLogFiles() {
    if (AliyunOssController::Instance) AliyunOssController::Instance->DeleteExpireLogFiles();
}

}  // namespace clientlog
