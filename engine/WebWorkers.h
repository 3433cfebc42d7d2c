#pragma once
// Inside the web layer: the worker pool behind WebRequest::Send. Not for other callers.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/WebRequest.h"

namespace engine {

class WebWorkers {
public:
    // Queues the request; its outcome is posted to the main thread when it is done.
    static void Enqueue(std::shared_ptr<WebRequest> request);
    // Wakes the worker running the request (after its abort flag was set).
    static void Wake(const WebRequest& request);
    static void Shutdown();
    static int WorkerCount();
    // Performs the request on the calling thread (with handles of its own) and gives its outcome.
    static WebRequest::Outcome PerformHere(WebRequest& request);

    // What a worker reads and updates of a request (set before Send, so no lock is needed).
    struct Access {
        const std::string& method;
        const std::string& url;
        const std::string& body;
        const WebRequest::Headers& headers;
        std::optional<std::chrono::milliseconds> timeout;
        uint64_t maxBytes;  // 0: the default
        std::atomic<bool>& abort;
        std::atomic<uint64_t>& downloaded;
        std::atomic<uint64_t>& expected;
    };
    static Access Of(WebRequest& request) {
        return {request.m_method,   request.m_url,   request.m_body,       request.m_requestHeaders, request.m_timeout,
                request.m_maxBytes, request.m_abort, request.m_downloaded, request.m_expected};
    }
    static void Finish(WebRequest& request, WebRequest::Outcome outcome) { request.Finish(std::move(outcome)); }
};

}  // namespace engine
