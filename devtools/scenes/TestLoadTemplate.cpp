/*
 * Runs the load as one coroutine: send the request, wait for it, then parse the received bytes,
 * logging the step that failed.
 */
#include "devtools/scenes/TestLoadTemplate.h"

#include <memory>

#include "base/Log.h"
#include "config/Config.h"
#include "core/XFile.h"
#include "engine/Web.h"
#include "engine/WebWait.h"

std::string TestLoadTemplate::ConfigUrl() {
    std::string url = XFile::StreamingAssetsPath();
    // Added only when the folder's path lacks it, so the name is never glued to the last folder.
    if (!url.ends_with('/')) url += '/';
    return url + kFileName;
}

void TestLoadTemplate::Start() { StartCoroutine(LoadConfig()); }

engine::Routine TestLoadTemplate::LoadConfig() {
    const std::string url = ConfigUrl();
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
    request->Send();
    co_await engine::WaitForRequest(*request);
    if (!request->Succeeded()) {
        base::LogError("Loading error : " + url + "\n" + request->Error());
        // Set on this early exit too, or a caller polling done() would wait forever after a failed
        // fetch.
        m_done = true;
        co_return;
    }
    // Unpacked under the table loader's bound, header checked, every table read; the result is
    // thrown away with this routine.
    base::Result<std::unique_ptr<table::Config>> read = table::LoadConfigFile(request->Bytes());
    if (!read) base::LogError(read.Error());
    m_done = true;
}
