// The local test server's web side over real HTTP on 127.0.0.1.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <asio.hpp>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "base/FileRead.h"
#include "server/TestWebServer.h"

namespace {

using namespace std::chrono_literals;

// status stays 0 when the reply is too short to hold a status line, so a connection closed without
// an answer fails a status check.
struct Answer {
    int status = 0;
    std::string body;
};

// One request, read until the server closes ("Connection: close").
Answer Http(uint16_t port, const std::string& method, const std::string& target, const std::string& body = "") {
    asio::io_context io;
    asio::ip::tcp::socket sock(io);
    sock.connect({asio::ip::make_address("127.0.0.1"), port});
    // Content-Length is sent even for a GET, as 0. The form type is added only when there is a
    // body.
    std::string req = method + " " + target +
                      " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    if (!body.empty()) req += "Content-Type: application/x-www-form-urlencoded\r\n";
    req += "\r\n" + body;
    asio::write(sock, asio::buffer(req));
    std::string all;
    std::error_code ec;
    char buf[4096];
    for (;;) {
        size_t n = sock.read_some(asio::buffer(buf), ec);
        // ec is set by the normal close as well as by a failure; either way the bytes read so far
        // are taken apart below.
        if (ec) break;
        all.append(buf, n);
    }
    Answer a;
    // In "HTTP/1.1 200 OK" the code starts at offset 9 and is three characters long, so more than
    // 12 bytes are enough to cut it out.
    if (all.size() > 12) a.status = std::stoi(all.substr(9, 3));
    size_t head = all.find("\r\n\r\n");
    if (head != std::string::npos) a.body = all.substr(head + 4);
    return a;
}

// Gives lower-case hex, high half of each byte first: 0xA3 becomes "a3". The case matters, since
// the tests compare the result as text with the digests in the data list.
std::string Md5(const std::string& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < len; ++i) {
        out.push_back(kHex[md[i] >> 4]);
        out.push_back(kHex[md[i] & 15]);
    }
    return out;
}

std::unique_ptr<server::TestWebServer> StartWeb() {
    server::TestWebServer::Options o;
    o.dataDir = SAMPLE_DATA_DIR;
    o.gameAddress = "127.0.0.1:4321";
    auto s = server::TestWebServer::Start(o);
    // An ASSERT cannot be used in a function that returns a value, so a failed start is recorded
    // here and handed on as nullptr. Each caller has to check the pointer before using it.
    EXPECT_TRUE(s) << s.Error();
    return s ? std::move(s).Value() : nullptr;
}

// data_ver equals the version of the sample data list, so this request gets no data_list until a
// test raises the server's version.
const std::string kCheck =
    "/check?client_ver=1.0.1.26&data_ver=1.0.0.1&lang=en&platform=android&channel=1&subchannel=0";

// The steps share one server, and what a setter changes stays changed for the requests after it,
// so their order matters.
TEST(WebSide, TheCheckAnswersWhatTheTestSetAndTheDataListOnlyWhenNewer) {
    auto s = StartWeb();
    ASSERT_TRUE(s);
    Answer a = Http(s->port(), "GET", kCheck);
    ASSERT_EQ(a.status, 200);
    nlohmann::json j = nlohmann::json::parse(a.body);
    EXPECT_EQ(j["code"], 0);
    EXPECT_EQ(j["client_status"], 0);
    EXPECT_EQ(j["server_status"], 0);
    EXPECT_EQ(j["error"], "");
    EXPECT_EQ(j["notice"], "");
    EXPECT_FALSE(j.contains("data_list")) << "the client holds the server's version";

    nlohmann::json older =
        nlohmann::json::parse(Http(s->port(), "GET", "/check?client_ver=1.0.1.26&data_ver=1.0.0.0").body);
    ASSERT_TRUE(older.contains("data_list"));
    EXPECT_EQ(older["data_list"]["version"], "1.0.0.1");
    EXPECT_EQ(older["data_list"]["root_url"], s->BaseUrl() + "/data/");
    EXPECT_TRUE(older["data_list"]["data"].contains("Config.bin"));

    s->SetDataVersion("1.0.0.10");
    EXPECT_EQ(nlohmann::json::parse(Http(s->port(), "GET", kCheck).body)["data_list"]["version"], "1.0.0.10");

    s->SetCheckAnswer({.code = 0,
                       .clientStatus = 0,
                       .serverStatus = 1,
                       .error = "Maintenance until noon",
                       .notice = s->BaseUrl() + "/notice/"});
    j = nlohmann::json::parse(Http(s->port(), "GET", kCheck).body);
    EXPECT_EQ(j["server_status"], 1);
    EXPECT_EQ(j["error"], "Maintenance until noon");
    EXPECT_EQ(j["notice"], s->BaseUrl() + "/notice/");
    s->SetCheckAnswer({.code = -2, .clientStatus = 1, .serverStatus = 0, .error = "", .notice = ""});
    j = nlohmann::json::parse(Http(s->port(), "GET", kCheck).body);
    EXPECT_EQ(j["code"], -2);
    EXPECT_EQ(j["client_status"], 1);

    // Refusing takes precedence over the answer set above: the reply is a plain 503, and its body
    // is not parsed.
    s->SetCheckRefused(true);
    EXPECT_EQ(Http(s->port(), "GET", kCheck).status, 503);
}

TEST(WebSide, ADelayedCheckReplyComesAfterTheDelay) {
    auto s = StartWeb();
    ASSERT_TRUE(s);
    s->SetCheckDelay(300ms);
    // The clock starts before the connection is made, so the time covers the whole exchange. Only
    // the lower bound is checked, because a slow machine can add time but not take it away.
    const auto start = std::chrono::steady_clock::now();
    Answer a = Http(s->port(), "GET", kCheck);
    EXPECT_EQ(a.status, 200);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
}

TEST(WebSide, TheDataFilesMatchTheirDigestsButTheWrongOneReallyDiffers) {
    auto s = StartWeb();
    ASSERT_TRUE(s);
    nlohmann::json list = nlohmann::json::parse(Http(s->port(), "GET", "/data/data_list.dat").body);
    EXPECT_EQ(list["root_url"], s->BaseUrl() + "/data/");
    // The list maps each file name to its MD5. Every listed file is fetched and hashed, so an
    // entry without a file, or with an outdated digest, fails under its own name.
    for (auto it = list["data"].begin(); it != list["data"].end(); ++it) {
        Answer f = Http(s->port(), "GET", "/data/" + it.key());
        ASSERT_EQ(f.status, 200) << it.key();
        EXPECT_EQ(Md5(f.body), it.value().get<std::string>()) << it.key();
    }
    s->SetWrongDigestFile("Config.bin");
    Answer wrong = Http(s->port(), "GET", "/data/Config.bin");
    auto built = base::ReadFileBytes(std::string(SAMPLE_DATA_DIR) + "/Config.bin");
    ASSERT_TRUE(built);
    // The altered file has the size of the one on disk, so a client cannot notice it by length,
    // only by the digest. The next checks show that another file is still served unaltered.
    EXPECT_EQ(wrong.body.size(), built->size());
    EXPECT_NE(Md5(wrong.body), list["data"]["Config.bin"].get<std::string>());
    EXPECT_EQ(Md5(Http(s->port(), "GET", "/data/localize_en.json").body),
              list["data"]["localize_en.json"].get<std::string>());
    // Nothing outside the list is served.
    for (const char* p : {"/data/../Config.bin", "/data/data_version.lua", "/data/", "/data/%2e%2e/x"})
        EXPECT_EQ(Http(s->port(), "GET", p).status, 404) << p;
}

TEST(WebSide, TheChannelPostAndTheNoticesAnswer) {
    auto s = StartWeb();
    ASSERT_TRUE(s);
    Answer c = Http(s->port(), "POST", "/channel", "channel_type=9");
    EXPECT_EQ(c.status, 200);
    EXPECT_EQ(c.body, "127.0.0.1:4321");
    // A form without channel_type, and a GET on the same path, are both answered as bad requests,
    // not as unknown paths.
    EXPECT_EQ(Http(s->port(), "POST", "/channel", "other=1").status, 400);
    EXPECT_EQ(Http(s->port(), "GET", "/channel").status, 400);

    // A notice has an id, a title and one text per language. The index lists only id and title; a
    // text is fetched as id_language.txt, so 7 with "de" is 7_de.txt. A language without a text
    // gives 404, with no fallback to another.
    s->SetNotices({{7, "Patch notes", {{"en", "New towers."}, {"de", "Neue Türme."}}}});
    nlohmann::json index = nlohmann::json::parse(Http(s->port(), "GET", "/notice/index.json").body);
    EXPECT_EQ(index, nlohmann::json::parse(R"([{"id": 7, "title": "Patch notes"}])"));
    EXPECT_EQ(Http(s->port(), "GET", "/notice/7_en.txt").body, "New towers.");
    EXPECT_EQ(Http(s->port(), "GET", "/notice/7_de.txt").body, "Neue Türme.");
    EXPECT_EQ(Http(s->port(), "GET", "/notice/7_fr.txt").status, 404);
    EXPECT_EQ(Http(s->port(), "GET", "/notice/8_en.txt").status, 404);
}

TEST(WebSide, AMissingDataFolderOrABusyPortIsAClearError) {
    server::TestWebServer::Options o;
    o.dataDir = "/nonexistent/data";
    auto s = server::TestWebServer::Start(o);
    ASSERT_FALSE(s);
    EXPECT_NE(s.Error().find("/nonexistent/data/data_list.dat"), std::string::npos) << s.Error();

    // first must stay alive until the end of the test, as it is what keeps the port taken while
    // the second start tries it.
    auto first = StartWeb();
    ASSERT_TRUE(first);
    server::TestWebServer::Options busy;
    busy.http.port = first->port();
    auto second = server::TestWebServer::Start(busy);
    ASSERT_FALSE(second);
    EXPECT_NE(second.Error().find(std::to_string(first->port())), std::string::npos) << second.Error();
}

TEST(WebSide, VersionsCompareByTheirNumbers) {
    EXPECT_GT(server::TestWebServer::CompareVersions("1.0.0.10", "1.0.0.9"), 0);
    EXPECT_EQ(server::TestWebServer::CompareVersions("1.0", "1.0.0"), 0);
    EXPECT_LT(server::TestWebServer::CompareVersions("1.0.0.1", "1.0.1"), 0);
    EXPECT_GT(server::TestWebServer::CompareVersions("1.0.0.1", ""), 0);
    EXPECT_GT(server::TestWebServer::CompareVersions("1.0.0.1", "junk"), 0);
}

}  // namespace
