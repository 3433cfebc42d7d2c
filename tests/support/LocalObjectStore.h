#pragma once
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "httpserver/HttpServer.h"
#include "services/log/OssClient.h"

namespace testsupport {

// The object store of the log upload as a local HTTP server on 127.0.0.1: it checks each put's
// signature with the secret of its key id, keeps the bytes and answers as the test tells it
// (200, 500, or never). Objects by their path ("/bucket/object"), in the order put. For test
// programs that link the managers.
class LocalObjectStore {
public:
    enum class Answer { Ok, Fail, Silent };

    LocalObjectStore() {
        server.SetFallback([this](const httpserver::HttpRequestRecord& r) { return Handle(r); });
    }
    void Account(const std::string& keyId, const std::string& secret) {
        std::lock_guard lock(m_lock);
        m_secrets[keyId] = secret;
    }
    std::vector<std::pair<std::string, std::string>> Objects() const {
        std::lock_guard lock(m_lock);
        return m_objects;
    }
    std::vector<std::string> KeyIds() const {
        std::lock_guard lock(m_lock);
        return m_keyIds;
    }

    std::atomic<Answer> answer{Answer::Ok};
    httpserver::HttpServer server;

private:
    httpserver::HttpReply Handle(const httpserver::HttpRequestRecord& r) {
        if (answer == Answer::Silent) {
            httpserver::HttpReply late = httpserver::HttpReply::Text("", 200);
            late.delay = std::chrono::seconds(20);
            return late;
        }
        const std::string path = httpserver::UrlDecode(r.path);
        const size_t slash = path.find('/', 1);
        if (r.method != "PUT" || slash == std::string::npos) return httpserver::HttpReply::Text("", 400);
        const std::string bucket = path.substr(1, slash - 1);
        const std::string object = path.substr(slash + 1);
        std::lock_guard lock(m_lock);
        const std::string keyId = r.Header(HttpOssClient::kKeyIdHeader);
        m_keyIds.push_back(keyId);
        const auto secret = m_secrets.find(keyId);
        const std::string hash = HttpOssClient::Sha256Hex(r.body);
        if (secret == m_secrets.end() || r.Header(HttpOssClient::kBodyHashHeader) != hash ||
            r.Header(HttpOssClient::kSignatureHeader) !=
                HttpOssClient::Signature(secret->second, bucket, object, r.Header(HttpOssClient::kDateHeader), hash))
            return httpserver::HttpReply::Text("", 403);
        if (answer == Answer::Fail) return httpserver::HttpReply::Text("", 500);
        m_objects.emplace_back(path, r.body);
        return httpserver::HttpReply::Text("", 200);
    }

    mutable std::mutex m_lock;
    std::map<std::string, std::string> m_secrets;
    std::vector<std::pair<std::string, std::string>> m_objects;
    std::vector<std::string> m_keyIds;
};

}  // namespace testsupport
