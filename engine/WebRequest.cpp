/*
 * Builds requests, starts them and stores their results. The factories fill in method, address,
 * body and headers; Send hands the request to the worker pool and SendBlocking runs it on the
 * calling thread. Both paths end in Finish, which stores the outcome, marks the request done and
 * runs the completion. A request is good for one send, which m_sent enforces.
 */
#include "engine/WebRequest.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/Files.h"
#include "engine/WebWorkers.h"

namespace engine {
namespace {

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace

WebRequest::WebRequest(Key, std::string method, std::string address)
    : m_method(std::move(method)), m_url(std::move(address)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string address) {
    return std::make_shared<WebRequest>(Key{}, "GET", std::move(address));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string address, const WebForm& query) {
    if (!query.Empty()) {
        address += address.find('?') == std::string::npos ? '?' : '&';
        address += query.Encode();
    }
    return Get(std::move(address));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string address, const WebForm& form) {
    return Post(std::move(address), form.Encode(), "application/x-www-form-urlencoded");
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string address, std::string body, std::string contentType) {
    auto request = std::make_shared<WebRequest>(Key{}, "POST", std::move(address));
    request->m_body = std::move(body);
    request->m_requestHeaders.emplace_back("Content-Type", std::move(contentType));
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string address, std::string bytes, std::string contentType) {
    auto request = std::make_shared<WebRequest>(Key{}, "PUT", std::move(address));
    request->m_body = std::move(bytes);
    request->m_requestHeaders.emplace_back("Content-Type", std::move(contentType));
    return request;
}

void WebRequest::SendBlocking() {
    if (m_sent) {
        base::LogError("WebRequest sent twice: " + m_url);
        return;
    }
    m_sent = true;
    // Finish runs on the calling thread here and finds no completion, since only Send stores one.
    Finish(WebWorkers::PerformHere(*this));
}

void WebRequest::Send(Completion onComplete) {
    if (m_sent) {
        base::LogError("WebRequest sent twice: " + m_url);
        return;
    }
    m_sent = true;
    m_onComplete = std::move(onComplete);
    // The pool shares ownership from here, so the caller may drop its own pointer.
    WebWorkers::Enqueue(shared_from_this());
}

void WebRequest::Abort() {
    // The flag is set before the wake-up: a worker that wakes, or takes the request later, must
    // find it set.
    m_abort = true;
    WebWorkers::Wake(*this);
}

void WebRequest::Finish(Outcome outcome) {
    // A second outcome is ignored, so the completion cannot run twice.
    if (m_done) return;
    m_error = std::move(outcome.error);
    m_responseCode = outcome.responseCode;
    m_bytes = std::move(outcome.bytes);
    m_finalUrl = outcome.finalUrl.empty() ? m_url : std::move(outcome.finalUrl);
    m_responseHeaders = std::move(outcome.headers);
    // Set after the result fields, so a reader that sees true also sees the whole result.
    m_done = true;
    // Moved out first, so that what the completion holds is released once it has run.
    Completion completion = std::move(m_onComplete);
    m_onComplete = nullptr;
    if (completion) completion(*this);
}

std::string WebRequest::Text() const {
    std::string_view text(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size());
    return std::string(Files::StripBom(text));
}

std::string WebRequest::ResponseHeader(std::string_view name) const {
    // When a name occurs more than once, the first value is returned.
    for (auto& [key, value] : m_responseHeaders)
        if (sameNameIgnoringCase(key, name)) return value;
    return "";
}

float WebRequest::DownloadProgress() const {
    if (m_done) return 1.0f;
    // Zero stands for an unknown size and would otherwise be divided by. With 512 of 2048 bytes
    // the result is 0.25; it is capped at 1.
    uint64_t expected = m_expected.load();
    if (expected == 0) return 0.0f;
    double part = static_cast<double>(m_downloaded.load()) / static_cast<double>(expected);
    return static_cast<float>(std::min(part, 1.0));
}

}  // namespace engine
