#pragma once
// The web side of the local test server, on the project's small HTTP server (httpserver/):
//
//   GET  /check?client_ver=&data_ver=&lang=&platform=&channel=&subchannel=
//        -> {"code", "client_status", "server_status", "error", "notice", "data_list"}
//   GET  /data/<name>          the built data's files; /data/data_list.dat the list itself
//   POST /channel              form field "channel_type" -> "host:port" of the game side
//   GET  /notice/index.json    [{"id", "title"}]; /notice/<id>_<language>.txt a notice's text
//   GET  /gate.php?token=...   the customer-service gate: a short text for the configured token,
//                              403 otherwise; every query's keys are kept in order
//
// "data_list" (the data list document, its root_url pointing at this server) is in the check
// reply only when the list is newer than the client's data_ver. Tests set every answer, delay
// the check reply or refuse it, and can have one file served with a wrong digest.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Result.h"
#include "httpserver/HttpServer.h"

namespace server {

class TestWebServer {
public:
    struct Options {
        httpserver::HttpServer::Options http;
        // The built data folder (its "data_list.dat" and the files it lists); empty: no data.
        std::string dataDir;
        // What POST /channel answers.
        std::string gameAddress = "127.0.0.1:9320";
    };

    struct CheckAnswer {
        int64_t code = 0;
        int64_t clientStatus = 0;
        int64_t serverStatus = 0;  // 1 maintenance, 2 a server jump
        std::string error;
        std::string notice;  // the login-notice address, or empty
    };

    struct Notice {
        int64_t id = 0;
        std::string title;
        std::map<std::string, std::string> texts;  // language -> text
    };

    // Reads the data list; the error names the file. Throws nothing: a port that cannot be bound
    // is an error too.
    static base::Result<std::unique_ptr<TestWebServer>> Start(Options options);
    ~TestWebServer();

    uint16_t port() const;
    std::string BaseUrl() const;
    httpserver::HttpServer& http() { return *m_http; }

    void SetCheckAnswer(CheckAnswer answer);
    // The check reply waits this long; with refuse, it is a 503 without a body.
    void SetCheckDelay(std::chrono::milliseconds delay);
    void SetCheckRefused(bool refuse);
    // The version the server claims for its list (the built list's "version" by default).
    void SetDataVersion(std::string version);
    // This listed file is served with one byte changed, so that its digest differs from the list.
    void SetWrongDigestFile(std::string name);
    void SetNotices(std::vector<Notice> notices);
    void SetGameAddress(std::string hostPort);
    // What GET /ip answers: the caller's address as plain text; a test may answer another body.
    void SetIpAnswer(std::string body);
    // The token GET /gate.php accepts (kGateToken by default), and the keys of the queries it
    // received (the last Options::http.records), in order, with their decoded values.
    static constexpr const char* kGateToken = "000000000000000";
    static constexpr const char* kGateAnswer = "gate ok";
    void SetGateToken(std::string token);
    // The gate's reply waits this long.
    void SetGateDelay(std::chrono::milliseconds delay);
    std::vector<std::vector<std::pair<std::string, std::string>>> GateQueries() const;

    // The data list as it is served (root_url at this server); empty without data.
    std::string DataListText() const;

    // "1.0.0.10" > "1.0.0.9": dotted numbers compared part by part.
    static int CompareVersions(const std::string& a, const std::string& b);

private:
    explicit TestWebServer(Options options);
    base::Status LoadData();
    void Install();

    Options m_options;
    std::unique_ptr<httpserver::HttpServer> m_http;

    mutable std::mutex m_mutex;  // everything below
    CheckAnswer m_check;
    std::chrono::milliseconds m_checkDelay{0};
    bool m_checkRefused = false;
    std::string m_dataVersion;
    std::string m_wrongDigestFile;
    std::vector<Notice> m_notices;
    // Every caller of a loopback server is this machine.
    std::string m_ipAnswer = "127.0.0.1\n";
    std::string m_gateToken = kGateToken;
    std::chrono::milliseconds m_gateDelay{0};
    std::vector<std::vector<std::pair<std::string, std::string>>> m_gateQueries;
    std::string m_dataListText;                        // as served
    std::string m_listJson;                            // the list document as served, compact
    std::map<std::string, std::string> m_listedFiles;  // listed name -> file path
};

}  // namespace server
