#pragma once
// One asynchronous fetch: an "http://" or "https://" address (through libcurl), a "file://"
// address or a plain file path. The transfer runs on a bounded pool of worker threads (see Web)
// and completes on the main thread: the result fields change, and the completion runs, only inside
// engine::MainThreadQueue::RunPending, which the frame loop calls once per frame. So a routine can
// poll IsDone() frame by frame and see a consistent result.
//
// A request has failed when Error() is not empty: the address could not be read (the error names
// the path), curl failed (its error text: connection refused, time-out, ...), the HTTP status was
// 400 or more (the status line, e.g. "HTTP/1.1 404 Not Found"; the body is still kept), the body
// passed its limit or the whole request its time (both "<address>: ..."), or the request was
// aborted ("Request aborted").
//
// The result accessors are for the main thread; Abort and the progress figures are safe anywhere.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/WebForm.h"

namespace engine {

class WebRequest : public std::enable_shared_from_this<WebRequest> {
    struct Key {};

public:
    using Completion = std::function<void(WebRequest&)>;
    using Headers = std::vector<std::pair<std::string, std::string>>;

    static std::shared_ptr<WebRequest> Get(std::string address);
    // The fields are appended to the address as a query ("?a=1&b=2", or "&..." when it has one).
    static std::shared_ptr<WebRequest> Get(std::string address, const WebForm& query);
    // A form post (application/x-www-form-urlencoded).
    static std::shared_ptr<WebRequest> Post(std::string address, const WebForm& form);
    static std::shared_ptr<WebRequest> Post(std::string address, std::string body, std::string contentType);
    // A PUT of the bytes (an upload of a whole file).
    static std::shared_ptr<WebRequest> Put(std::string address, std::string bytes, std::string contentType);

    WebRequest(Key, std::string method, std::string address);
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Before Send. Zero means no limit for the whole request; without a call, Web's default holds.
    void SetTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // Before Send: the most body bytes taken (as decoded, so a compressed body counts unpacked);
    // past it the transfer is ended with an error naming the address. Zero: Web's default.
    void SetMaxBytes(uint64_t bytes) { m_maxBytes = bytes; }
    void SetRequestHeader(std::string name, std::string value) {
        m_requestHeaders.emplace_back(std::move(name), std::move(value));
    }

    // Starts the request (once; a second call is logged and ignored). The completion, when given,
    // runs on the main thread after the result is in place, exactly once.
    void Send(Completion onComplete = {});
    // Runs the request on the calling thread instead of the pool and returns when it is done,
    // bounded by its time-out; the result is in place on return (once, as for Send). For callers
    // that must wait anyway; never on the main thread with a long time-out.
    void SendBlocking();
    // Ends the request early: it completes with the error "Request aborted" (unless it had already
    // finished). Safe from any thread.
    void Abort();

    const std::string& Method() const { return m_method; }
    const std::string& Url() const { return m_url; }
    bool IsSent() const { return m_sent; }
    bool IsDone() const { return m_done; }
    bool Succeeded() const { return m_done && m_error.empty(); }
    const std::string& Error() const { return m_error; }
    // The HTTP status of the last response; 0 for file reads and when no response came.
    int64_t ResponseCode() const { return m_responseCode; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    // The body as UTF-8 text, without a leading byte-order mark.
    std::string Text() const;
    // The address after redirects.
    const std::string& FinalUrl() const { return m_finalUrl; }
    // A response header by name (any case); "" when absent.
    std::string ResponseHeader(std::string_view name) const;
    const Headers& ResponseHeaders() const { return m_responseHeaders; }

    // 0 to 1; 1 once done. While the size is unknown it stays at 0.
    float DownloadProgress() const;
    uint64_t DownloadedBytes() const { return m_downloaded.load(); }

    // What a transfer produced; filled by a worker and handed to the main thread.
    struct Outcome {
        std::string error;
        int64_t responseCode = 0;
        std::vector<uint8_t> bytes;
        std::string finalUrl;
        Headers headers;
    };

private:
    friend class WebWorkers;
    void Finish(Outcome outcome);

    // Set before Send, read by the worker.
    std::string m_method;
    std::string m_url;
    std::string m_body;
    Headers m_requestHeaders;
    std::optional<std::chrono::milliseconds> m_timeout;
    uint64_t m_maxBytes = 0;

    // Shared with the worker.
    std::atomic<bool> m_abort{false};
    std::atomic<uint64_t> m_downloaded{0};
    std::atomic<uint64_t> m_expected{0};

    // Main thread.
    bool m_sent = false;
    std::atomic<bool> m_done{false};
    Completion m_onComplete;
    std::string m_error;
    int64_t m_responseCode = 0;
    std::vector<uint8_t> m_bytes;
    std::string m_finalUrl;
    Headers m_responseHeaders;
};

}  // namespace engine
