/*
 * Runs an HTTP server on one background thread: the accept loop makes a Connection per socket,
 * which goes through Start, OnHead, ReadBody, OnRequest, Write and Send. A refusal goes through
 * Fail instead, which also ends in Write and Send but then drains the peer. Pending callbacks hold
 * a shared_ptr to their Connection, so it lives until none is left. The public methods may run on
 * other threads and share handlers, records and counters with the server's thread under
 * Impl::mutex; handlers run with that mutex released.
 */
#include "httpserver/HttpServer.h"

#include "httpserver/AcceptRetry.h"
#include "httpserver/RequestHead.h"

#include <asio.hpp>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace httpserver {
namespace {

using asio::ip::tcp;

std::string reasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

// What a refused peer may still send is read and dropped for this long, so that it reads the
// answer rather than a reset.
constexpr std::chrono::milliseconds kLinger{2000};

}  // namespace

// Decodes in one pass and rejects nothing: a "%" without two hex digits behind it is copied as it
// is, so "100%" and "%zz" come out unchanged. "%41" gives 4 * 16 + 1 = 65, the letter A.
std::string UrlDecode(std::string_view text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits on "&" and the first "=" before decoding, so an encoded "%26" or "%3D" stays inside its
// value. "a=1&&b&c=x=y" gives (a, 1), (b, empty) and (c, x=y): the empty part is skipped.
HttpFields DecodeForm(std::string_view text) {
    HttpFields fields;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('&', start);
        std::string_view part = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (!part.empty()) {
            size_t eq = part.find('=');
            if (eq == std::string_view::npos)
                fields.emplace_back(UrlDecode(part), "");
            else
                fields.emplace_back(UrlDecode(part.substr(0, eq)), UrlDecode(part.substr(eq + 1)));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return fields;
}

std::string HttpRequestRecord::Header(std::string_view name) const {
    for (auto& [key, value] : headers)
        if (SameHeaderName(key, name)) return value;
    return "";
}

HttpFields HttpRequestRecord::QueryFields() const { return DecodeForm(query); }
HttpFields HttpRequestRecord::FormFields() const { return DecodeForm(body); }

struct HttpServer::Impl {
    asio::io_context io;
    tcp::acceptor acceptor{io};
    AcceptRetry retry{io, "http server"};
    std::thread thread;
    uint16_t port = 0;
    Options options;

    // Guards the handlers, the fallback, the records, the counters and stopped. port and options
    // are set before the thread starts and only read after that, so they need no lock.
    mutable std::mutex mutex;
    mutable std::condition_variable received;
    std::map<std::string, Handler> handlers;
    Handler fallback;
    std::deque<HttpRequestRecord> requests;  // the last options.records
    size_t requestCount = 0;
    bool stopped = false;
    size_t bodiesHeld = 0;  // the announced lengths of the bodies being received or answered

    // The path's handler, else the fallback (mutex held).
    Handler HandlerFor(const std::string& path) const {
        // A path set to an empty handler is still found here, so it gets Run's 404 and not the
        // fallback.
        auto it = handlers.find(path);
        return it != handlers.end() ? it->second : fallback;
    }
    static HttpReply Run(const Handler& handler, const HttpRequestRecord& request) {
        try {
            // A std::exception thrown here must not get past Run: on the server's thread it would
            // leave io.run() and end the process.
            return handler ? handler(request) : HttpReply::Text("Not Found", 404);
        } catch (const std::exception& e) {
            return HttpReply::Text(std::string("handler failed: ") + e.what(), 500);
        }
    }

    struct Connection : std::enable_shared_from_this<Connection> {
        Impl& server;
        tcp::socket socket;
        // The head is read into a buffer that cannot grow past the head limit.
        asio::streambuf buffer{kMaxHead};
        asio::steady_timer timer;     // the reply's delay
        asio::steady_timer deadline;  // the head's, then the body's time
        HttpRequestRecord request;
        size_t bodyLength = 0;
        std::string reply;
        bool refused = false;  // answered without reading the whole request
        std::array<char, 4096> drain{};

        size_t reserved = 0;  // this body's share of server.bodiesHeld

        Connection(Impl& s, tcp::socket sock) : server(s), socket(std::move(sock)), timer(s.io), deadline(s.io) {}
        ~Connection() { Release(); }

        // Takes the body's announced length from what all bodies may hold; false when it does not fit.
        bool Reserve(size_t bytes) {
            std::lock_guard lock(server.mutex);
            // Taking the smaller of the two keeps the unsigned subtraction from wrapping, and
            // comparing with the room left avoids an overflowing sum. With 128 MiB allowed and 100
            // held, a body of 28 fits and one of 29 is refused.
            if (bytes > server.options.bodiesBytes - std::min(server.bodiesHeld, server.options.bodiesBytes))
                return false;
            server.bodiesHeld += bytes;
            reserved = bytes;
            return true;
        }
        // Runs twice for an answered request, from OnRequest and from the destructor; reserved is
        // zeroed, so the second call gives nothing back. A connection that breaks off before its
        // answer returns its share through the destructor.
        void Release() {
            std::lock_guard lock(server.mutex);
            server.bodiesHeld -= std::min(server.bodiesHeld, reserved);
            reserved = 0;
        }

        void Start() {
            auto self = shared_from_this();
            Expire(server.options.headTimeout);
            asio::async_read_until(socket, buffer, "\r\n\r\n", [self](std::error_code ec, size_t headLength) {
                if (!ec) return self->OnHead(headLength);
                // The buffer filled up before the empty line: a head over the limit.
                if (ec == asio::error::not_found) return self->Fail(400);
                self->deadline.cancel();
            });
        }

        // A peer that has not sent what it owes (or read what it is sent) by then is closed.
        void Expire(std::chrono::milliseconds after) {
            // Setting a new expiry cancels the wait before it, whose callback then gets an error
            // and leaves the socket open. So one timer serves head, body, sending and lingering in
            // turn.
            deadline.expires_after(after);
            auto self = shared_from_this();
            deadline.async_wait([self](std::error_code ec) {
                if (ec) return;
                std::error_code ignored;
                self->socket.close(ignored);
            });
        }

        void OnHead(size_t headLength) {
            const std::string head(asio::buffers_begin(buffer.data()),
                                   asio::buffers_begin(buffer.data()) + static_cast<std::ptrdiff_t>(headLength));
            buffer.consume(headLength);
            const RequestHead taken = ReadRequestHead(head, request);
            if (taken.refusal != 0) return Fail(taken.refusal);
            if (!Reserve(taken.bodyLength)) return Fail(503);
            Expire(server.options.bodyTimeout);
            // What came behind the head is the body's start; the rest grows as it arrives, so a
            // length that is never sent costs nothing.
            bodyLength = taken.bodyLength;
            // The buffer may hold more than the body: with a length of 5 and 8 bytes buffered, 5
            // are kept and 3 dropped, since a connection serves one request.
            const size_t early = std::min(buffer.size(), bodyLength);
            request.body.assign(asio::buffers_begin(buffer.data()),
                                asio::buffers_begin(buffer.data()) + static_cast<std::ptrdiff_t>(early));
            buffer.consume(buffer.size());
            if (taken.expectContinue) {
                auto self = shared_from_this();
                // The callback shares ownership of the text because asio::buffer does not copy it,
                // and it must outlive the write.
                auto text = std::make_shared<std::string>("HTTP/1.1 100 Continue\r\n\r\n");
                asio::async_write(socket, asio::buffer(*text), [self, text](std::error_code ec, size_t) {
                    if (!ec) return self->ReadBody();
                    self->deadline.cancel();
                });
                return;
            }
            ReadBody();
        }

        void ReadBody() {
            // True at once for a request without a body. Otherwise the read asks for just what is
            // missing: with 10 bytes announced and 3 there, it asks for 7.
            if (request.body.size() >= bodyLength) {
                deadline.cancel();
                return OnRequest();
            }
            auto self = shared_from_this();
            asio::async_read(socket, asio::dynamic_buffer(request.body, bodyLength),
                             asio::transfer_exactly(bodyLength - request.body.size()),
                             [self](std::error_code ec, size_t) {
                                 if (!ec) return self->ReadBody();
                                 self->deadline.cancel();
                             });
        }

        void OnRequest() {
            Handler handler;
            {
                std::lock_guard lock(server.mutex);
                // The body is moved out while the record is copied, so a large body is not copied
                // whole just to be cut; the handler still gets all of it.
                std::string body = std::move(request.body);
                HttpRequestRecord kept = request;
                kept.body = body.substr(0, std::min(body.size(), server.options.recordBodyBytes));
                request.body = std::move(body);
                server.requests.push_back(std::move(kept));
                while (server.requests.size() > server.options.records) server.requests.pop_front();
                // Counted before the handler runs, so WaitForRequests can return before the answer
                // is sent.
                ++server.requestCount;
                handler = server.HandlerFor(request.path);
            }
            server.received.notify_all();
            // The mutex is free here, so a handler may call SetReply or Requests on its own
            // server. A slow handler holds up every connection, as they share the thread;
            // HttpReply::delay waits on a timer instead.
            HttpReply answer = Run(handler, request);
            // The swap frees the memory, which clear() need not do. It comes before Release so
            // that the share is not given back while the body is still held.
            std::string().swap(request.body);  // answered: the body is no longer needed
            Release();
            Write(answer);
        }

        // A refused request is answered at once; what the peer still sends is dropped unread.
        void Fail(int status) {
            deadline.cancel();
            refused = true;
            Write(HttpReply::Text(reasonPhrase(status), status));
        }

        void Write(const HttpReply& answer) {
            // Built in a member, since async_write still reads it after this method has returned.
            reply = "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonPhrase(answer.status) + "\r\n";
            reply += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
            reply += "Connection: close\r\n";
            for (auto& [name, value] : answer.headers) reply += name + ": " + value + "\r\n";
            reply += "\r\n";
            // For HEAD the Content-Length above still gives the size of the body left out here.
            if (request.method != "HEAD") reply += answer.body;
            auto self = shared_from_this();
            if (answer.delay.count() > 0) {
                timer.expires_after(answer.delay);
                timer.async_wait([self](std::error_code ec) {
                    if (!ec) self->Send();
                });
            } else {
                Send();
            }
        }

        void Send() {
            auto self = shared_from_this();
            if (!refused) Expire(server.options.bodyTimeout);
            asio::async_write(socket, asio::buffer(reply), [self](std::error_code, size_t) {
                std::error_code ignored;
                if (!self->refused) {
                    self->deadline.cancel();
                    self->socket.shutdown(tcp::socket::shutdown_both, ignored);
                    self->socket.close(ignored);
                    return;
                }
                // Closing with unread bytes would reset the connection, and the peer could lose the
                // answer: the sending side is closed, the rest read and dropped for a while.
                self->socket.shutdown(tcp::socket::shutdown_send, ignored);
                self->Expire(kLinger);
                self->Drain();
            });
        }

        // Each read overwrites the same small array. The loop ends when the peer closes its side,
        // or when the kLinger deadline closes the socket and the read fails.
        void Drain() {
            auto self = shared_from_this();
            socket.async_read_some(asio::buffer(drain), [self](std::error_code ec, size_t) {
                if (!ec) return self->Drain();
                self->deadline.cancel();
                std::error_code ignored;
                self->socket.close(ignored);
            });
        }
    };

    // One accept is pending at a time: its completion starts the next, directly or after the retry
    // wait. For a cancelled accept Failed schedules nothing, which ends the loop.
    void Accept() {
        acceptor.async_accept([this](std::error_code ec, tcp::socket socket) {
            if (ec) {
                retry.Failed(ec, [this] { Accept(); });
                return;
            }
            retry.Succeeded();
            std::make_shared<Connection>(*this, std::move(socket))->Start();
            Accept();
        });
    }
};

HttpServer::HttpServer() : HttpServer(Options{}) {}

// The socket is bound and the first accept queued before the thread starts, since io.run() returns
// at once when it has no work. A failure to listen is thrown before the thread exists.
HttpServer::HttpServer(Options options) : m_impl(std::make_unique<Impl>()) {
    m_impl->options = options;
    std::string where = options.address + ":" + std::to_string(options.port);
    try {
        tcp::endpoint endpoint(asio::ip::make_address(options.address), options.port);
        m_impl->acceptor.open(endpoint.protocol());
        m_impl->acceptor.set_option(tcp::acceptor::reuse_address(true));
        m_impl->acceptor.bind(endpoint);
        m_impl->acceptor.listen();
    } catch (const std::system_error& e) {
        throw std::runtime_error("cannot listen on " + where + ": " + e.code().message());
    }
    m_impl->port = m_impl->acceptor.local_endpoint().port();
    m_impl->Accept();
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->io.run(); });
}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Stop() {
    {
        std::lock_guard lock(m_impl->mutex);
        if (m_impl->stopped) return;
        m_impl->stopped = true;
    }
    // io.stop() makes run() return without finishing pending work, and the join waits for a
    // callback still running. Only then is the acceptor closed, as two threads must not use it at
    // once.
    m_impl->io.stop();
    if (m_impl->thread.joinable()) m_impl->thread.join();
    std::error_code ignored;
    m_impl->acceptor.close(ignored);
}

uint16_t HttpServer::Port() const { return m_impl->port; }
std::string HttpServer::BaseUrl() const {
    const std::string& a = m_impl->options.address;
    std::string host = a.find(':') != std::string::npos ? "[" + a + "]" : a;
    return "http://" + host + ":" + std::to_string(m_impl->port);
}
std::string HttpServer::Url(std::string_view pathAndQuery) const { return BaseUrl() + std::string(pathAndQuery); }

void HttpServer::SetReply(std::string path, HttpReply reply) {
    SetHandler(std::move(path), [reply = std::move(reply)](const HttpRequestRecord&) { return reply; });
}

void HttpServer::SetHandler(std::string path, Handler handler) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->handlers[std::move(path)] = std::move(handler);
}

void HttpServer::SetFallback(Handler handler) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->fallback = std::move(handler);
}

HttpReply HttpServer::Answer(const HttpRequestRecord& request) {
    Handler handler;
    {
        std::lock_guard lock(m_impl->mutex);
        handler = m_impl->HandlerFor(request.path);
    }
    return Impl::Run(handler, request);
}

std::vector<HttpRequestRecord> HttpServer::Requests() const {
    std::lock_guard lock(m_impl->mutex);
    return {m_impl->requests.begin(), m_impl->requests.end()};
}

size_t HttpServer::RequestCount() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->requestCount;
}

// count is a total since construction, not since the call: to wait for one more request, pass
// RequestCount() + 1, taken before sending it. Zero returns true at once.
bool HttpServer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_impl->mutex);
    return m_impl->received.wait_for(lock, timeout, [&] { return m_impl->requestCount >= count; });
}

uint16_t HttpServer::UnusedPort() {
    asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    uint16_t port = acceptor.local_endpoint().port();
    acceptor.close();
    return port;
}

}  // namespace httpserver
