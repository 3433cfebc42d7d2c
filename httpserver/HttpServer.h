#pragma once
// A small real HTTP/1.1 server for tests and the local test server: listens (on 127.0.0.1 and an
// ephemeral port unless told otherwise) from construction to destruction, answers each path with
// a canned reply (or a handler), records the last requests it received, and can hold a reply back
// to test time-outs. One request per connection ("Connection: close"). Runs on its own thread; all
// methods are thread-safe.
//
// A peer cannot make it hold more than its bounds: a head over 64 KiB is answered 400, a body over
// 64 MiB 413 (both read no further), a body that would take the bodies being received at once
// past `bodiesBytes` 503 (read no further: many parallel uploads cannot add up), a head that has not arrived whole
// within the head timeout or a body within the body timeout closes the connection, and the records keep the last
// `records` requests with their bodies cut.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace httpserver {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpReply {
    int status = 200;
    std::string body;
    // Extra response headers ("Content-Length" and "Connection" are always written).
    HttpFields headers;
    // Time the server waits before it answers.
    std::chrono::milliseconds delay{0};

    static HttpReply Text(std::string body, int status = 200) {
        HttpReply r;
        r.status = status;
        r.body = std::move(body);
        return r;
    }
};

struct HttpRequestRecord {
    std::string method;
    std::string path;   // without the query
    std::string query;  // after "?", as sent
    std::string body;
    HttpFields headers;

    // Header by name, any case; "" when absent.
    std::string Header(std::string_view name) const;
    HttpFields QueryFields() const;
    // The body read as a url-encoded form.
    HttpFields FormFields() const;
};

// "a=1&b=x%20y" (and "+" for space) into decoded pairs, in order.
HttpFields DecodeForm(std::string_view text);
std::string UrlDecode(std::string_view text);

class HttpServer {
public:
    using Handler = std::function<HttpReply(const HttpRequestRecord&)>;

    struct Options {
        std::string address = "127.0.0.1";
        uint16_t port = 0;  // 0: any free port
        // From the connection's start to the end of its head; from there to the end of its body.
        std::chrono::milliseconds headTimeout{10000};
        std::chrono::milliseconds bodyTimeout{60000};
        // How many requests Requests() keeps (the last ones), each body cut at recordBodyBytes.
        size_t records = 1000;
        size_t recordBodyBytes = 4096;
        // What the bodies of every connection may hold at once (by their announced lengths).
        size_t bodiesBytes = size_t{128} << 20;
    };

    static constexpr size_t kMaxHead = 64 * 1024;
    static constexpr size_t kMaxBody = 64 * 1024 * 1024;

    // Listens at once; throws std::runtime_error naming the address when it cannot be bound.
    HttpServer();
    explicit HttpServer(Options options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    uint16_t Port() const;
    // "http://<address>:<port>"
    std::string BaseUrl() const;
    // BaseUrl() + pathAndQuery (which starts with "/").
    std::string Url(std::string_view pathAndQuery) const;

    // The reply for a path (matched exactly, without the query). Unknown paths get 404.
    void SetReply(std::string path, HttpReply reply);
    // A handler for a path, run on the server's thread for each request to it.
    void SetHandler(std::string path, Handler handler);
    // The handler of every path that has none of its own (404 without one).
    void SetFallback(Handler handler);
    // The answer to a request read whole, as a connection gets it (its path's handler, else the
    // fallback, else 404; a handler that throws is a 500), on the caller's thread and unrecorded:
    // for the fuzz target of what the handlers make of a request past its head.
    HttpReply Answer(const HttpRequestRecord& request);

    // The last Options::records requests, in order (bodies cut at Options::recordBodyBytes).
    std::vector<HttpRequestRecord> Requests() const;
    // Every request received so far, also those no longer kept.
    size_t RequestCount() const;
    // Waits until at least count requests have been received; false on time-out.
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Stops listening and drops open connections (replies held back are never sent).
    void Stop();

    // A port on 127.0.0.1 where nothing listens (bound once and closed again).
    static uint16_t UnusedPort();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace httpserver
