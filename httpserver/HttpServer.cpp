#include "httpserver/HttpServer.h"

#include <asio.hpp>

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace httpserver {
namespace {

using asio::ip::tcp;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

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
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

constexpr size_t kMaxHead = 64 * 1024;
constexpr size_t kMaxBody = 64 * 1024 * 1024;

}  // namespace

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
        if (sameName(key, name)) return value;
    return "";
}

HttpFields HttpRequestRecord::QueryFields() const { return DecodeForm(query); }
HttpFields HttpRequestRecord::FormFields() const { return DecodeForm(body); }

struct HttpServer::Impl {
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::thread thread;
    uint16_t port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable received;
    std::map<std::string, Handler> handlers;
    Handler fallback;
    std::string address;
    std::vector<HttpRequestRecord> requests;
    bool stopped = false;

    struct Connection : std::enable_shared_from_this<Connection> {
        Impl& server;
        tcp::socket socket;
        asio::streambuf buffer;
        asio::steady_timer timer;
        HttpRequestRecord request;
        std::string reply;

        Connection(Impl& s, tcp::socket sock) : server(s), socket(std::move(sock)), timer(s.io) {}

        void Start() {
            auto self = shared_from_this();
            asio::async_read_until(socket, buffer, "\r\n\r\n", [self](std::error_code ec, size_t headLength) {
                if (!ec) self->OnHead(headLength);
            });
        }

        void OnHead(size_t headLength) {
            if (headLength > kMaxHead) return Fail(400);
            std::string head(asio::buffers_begin(buffer.data()), asio::buffers_begin(buffer.data()) + static_cast<std::ptrdiff_t>(headLength));
            buffer.consume(headLength);
            size_t lineEnd = head.find("\r\n");
            std::string_view requestLine(head.data(), lineEnd);
            size_t sp1 = requestLine.find(' ');
            size_t sp2 = requestLine.rfind(' ');
            if (sp1 == std::string_view::npos || sp2 == sp1) return Fail(400);
            request.method = std::string(requestLine.substr(0, sp1));
            std::string_view target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
            size_t q = target.find('?');
            request.path = std::string(target.substr(0, q));
            if (q != std::string_view::npos) request.query = std::string(target.substr(q + 1));
            size_t pos = lineEnd + 2;
            while (pos < head.size()) {
                size_t end = head.find("\r\n", pos);
                if (end == std::string::npos || end == pos) break;
                std::string_view line(head.data() + pos, end - pos);
                size_t colon = line.find(':');
                if (colon != std::string_view::npos)
                    request.headers.emplace_back(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
                pos = end + 2;
            }
            size_t length = 0;
            std::string lengthText = request.Header("Content-Length");
            if (!lengthText.empty()) {
                try {
                    length = static_cast<size_t>(std::stoull(lengthText));
                } catch (...) {
                    return Fail(400);
                }
            }
            if (length > kMaxBody) return Fail(413);
            // Bodies are read by their length only.
            if (!request.Header("Transfer-Encoding").empty()) return Fail(411);
            if (sameName(request.Header("Expect"), "100-continue")) {
                auto self = shared_from_this();
                auto text = std::make_shared<std::string>("HTTP/1.1 100 Continue\r\n\r\n");
                asio::async_write(socket, asio::buffer(*text), [self, text, length](std::error_code ec, size_t) {
                    if (!ec) self->ReadBody(length);
                });
                return;
            }
            ReadBody(length);
        }

        void ReadBody(size_t length) {
            if (buffer.size() >= length) {
                request.body.assign(asio::buffers_begin(buffer.data()), asio::buffers_begin(buffer.data()) + static_cast<std::ptrdiff_t>(length));
                buffer.consume(length);
                return OnRequest();
            }
            auto self = shared_from_this();
            asio::async_read(socket, buffer, asio::transfer_exactly(length - buffer.size()),
                             [self, length](std::error_code ec, size_t) {
                                 if (!ec) self->ReadBody(length);
                             });
        }

        void OnRequest() {
            Handler handler;
            {
                std::lock_guard lock(server.mutex);
                server.requests.push_back(request);
                if (auto it = server.handlers.find(request.path); it != server.handlers.end())
                    handler = it->second;
                else
                    handler = server.fallback;
            }
            server.received.notify_all();
            HttpReply answer;
            try {
                answer = handler ? handler(request) : HttpReply::Text("Not Found", 404);
            } catch (const std::exception& e) {
                answer = HttpReply::Text(std::string("handler failed: ") + e.what(), 500);
            }
            Write(answer);
        }

        void Fail(int status) { Write(HttpReply::Text(reasonPhrase(status), status)); }

        void Write(const HttpReply& answer) {
            reply = "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonPhrase(answer.status) + "\r\n";
            reply += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
            reply += "Connection: close\r\n";
            for (auto& [name, value] : answer.headers) reply += name + ": " + value + "\r\n";
            reply += "\r\n";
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
            asio::async_write(socket, asio::buffer(reply), [self](std::error_code, size_t) {
                std::error_code ignored;
                self->socket.shutdown(tcp::socket::shutdown_both, ignored);
                self->socket.close(ignored);
            });
        }
    };

    void Accept() {
        acceptor.async_accept([this](std::error_code ec, tcp::socket socket) {
            if (ec) return;
            std::make_shared<Connection>(*this, std::move(socket))->Start();
            Accept();
        });
    }
};

HttpServer::HttpServer() : HttpServer(Options{}) {}

HttpServer::HttpServer(Options options) : m_impl(std::make_unique<Impl>()) {
    m_impl->address = options.address;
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
    m_impl->io.stop();
    if (m_impl->thread.joinable()) m_impl->thread.join();
    std::error_code ignored;
    m_impl->acceptor.close(ignored);
}

uint16_t HttpServer::Port() const { return m_impl->port; }
std::string HttpServer::BaseUrl() const {
    const std::string& a = m_impl->address;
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

std::vector<HttpRequestRecord> HttpServer::Requests() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->requests;
}

size_t HttpServer::RequestCount() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->requests.size();
}

bool HttpServer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_impl->mutex);
    return m_impl->received.wait_for(lock, timeout, [&] { return m_impl->requests.size() >= count; });
}

uint16_t HttpServer::UnusedPort() {
    asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    uint16_t port = acceptor.local_endpoint().port();
    acceptor.close();
    return port;
}

}  // namespace httpserver
