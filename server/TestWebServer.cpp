/*
 * Serves the game client's web requests from memory and from a built data folder, with answers
 * that a test can change while it runs. Start opens the HTTP server, loads the data list, which
 * needs the server's address, and then installs the handlers that read the loaded fields. From
 * then on the setters and the handlers share those fields under m_mutex, so a change shows from
 * the next request that takes the lock. Delays are written into the reply instead of being slept
 * through in a handler, so a slow answer does not hold the lock.
 */
#include "server/TestWebServer.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <tuple>

#include "base/FileRead.h"

namespace server {

using httpserver::HttpReply;
using httpserver::HttpRequestRecord;
using nlohmann::json;

namespace {

// A PNG's signature, header chunk and end chunk: enough for the client to read its size.
std::string PngHeader(uint32_t width, uint32_t height) {
    auto crc = [](const std::string& bytes) {
        uint32_t c = 0xffffffffu;
        for (unsigned char b : bytes) {
            c ^= b;
            // One bit per turn: 0u - (c & 1u) is all ones when the low bit is set and zero
            // otherwise, so the constant is mixed in only for a set bit, without a branch.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        return c ^ 0xffffffffu;
    };
    // PNG numbers are big-endian: 400 becomes the bytes 00 00 01 90. The list constructor keeps
    // the zero bytes, which a C string would end at.
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    // The length counts the data alone, while the checksum covers type and data. An empty IEND
    // chunk is therefore still 12 bytes.
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc(type + data));
    };
    // Thirteen bytes: width, height, then 8 bits per channel, colour type 6 (RGBA) and the default
    // compression, filter and no interlacing. No pixel data follows, so the whole picture is 45
    // bytes.
    const std::string header = be32(width) + be32(height) + std::string{8, 6, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IEND", "");
}

// The first field of that name wins. An absent field and an empty one both give "", so callers
// cannot tell them apart.
std::string Field(const httpserver::HttpFields& fields, const std::string& name) {
    for (const auto& [k, v] : fields)
        if (k == name) return v;
    return "";
}

HttpReply Json(const json& j) {
    HttpReply r = HttpReply::Text(j.dump());
    r.headers.emplace_back("Content-Type", "application/json");
    return r;
}

}  // namespace

int TestWebServer::CompareVersions(const std::string& a, const std::string& b) {
    auto parts = [](const std::string& s) {
        std::vector<int64_t> out;
        int64_t n = 0;
        bool any = false;
        for (char c : s) {
            if (c >= '0' && c <= '9') {
                n = n * 10 + (c - '0');
                any = true;
                // Capped after each digit, so n * 10 + 9 stays near ten billion at most and a long
                // run of digits cannot overflow. Parts above the cap compare as equal.
                if (n > 1'000'000'000) n = 1'000'000'000;
            } else if (c == '.') {
                out.push_back(n);
                n = 0;
                any = false;
            } else {
                return std::vector<int64_t>{};  // not a version: the oldest
            }
        }
        // The last part has no dot after it, so it is added here: "1.2" gives 1, 2. A closing dot
        // adds a zero part, and empty text adds nothing.
        if (any || !out.empty()) out.push_back(n);
        return out;
    };
    auto x = parts(a), y = parts(b);
    const size_t n = std::max(x.size(), y.size());
    // Padding makes "1" and "1.0" equal; vector comparison alone would put the shorter one first.
    x.resize(n, 0);
    y.resize(n, 0);
    return x < y ? -1 : (x > y ? 1 : 0);
}

TestWebServer::TestWebServer(Options options) : m_options(std::move(options)) {}

TestWebServer::~TestWebServer() {
    // The handlers hold this object's pointer and use fields that are destroyed before m_http, so
    // the server has to stop first. The pointer is null when its construction failed in Start.
    if (m_http) m_http->Stop();
}

base::Result<std::unique_ptr<TestWebServer>> TestWebServer::Start(Options options) {
    std::unique_ptr<TestWebServer> s(new TestWebServer(std::move(options)));
    try {
        s->m_http = std::make_unique<httpserver::HttpServer>(s->m_options.http);
    } catch (const std::exception& e) {
        return base::Result<std::unique_ptr<TestWebServer>>::Fail(e.what());
    }
    if (auto st = s->LoadData(); !st) return st;
    // Set without the lock, like the fields LoadData fills, because no handler that reads them
    // exists until Install runs.
    s->m_notices = {Notice{1, "Welcome", {{"en", "Welcome to the local test server."}}}};
    s->Install();
    return s;
}

uint16_t TestWebServer::port() const { return m_http->Port(); }
std::string TestWebServer::BaseUrl() const { return m_http->BaseUrl(); }

base::Status TestWebServer::LoadData() {
    // No folder is a valid set-up: the list texts stay empty, /check sends no "data_list" and the
    // /data/ paths answer 404.
    if (m_options.dataDir.empty()) return {};
    const std::string listPath = m_options.dataDir + "/data_list.dat";
    auto text = base::ReadFileText(listPath);
    if (!text) return base::Status::Fail(text.Error());
    json list;
    try {
        list = json::parse(*text);
        for (auto it = list.at("data").begin(); it != list.at("data").end(); ++it) {
            const std::string& name = it.key();
            // Listed names come from our own build, but a name must still stay inside the folder.
            if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
                throw std::runtime_error("a listed name that is not a plain file name: " + name);
            // A '~' in a listed name stands for a folder separator: "ui~a.png" is read from
            // ui/a.png, but clients still ask for "ui~a.png", the map's key. The checks above run
            // before this step, so "..~a" is refused before it could turn into "../a".
            std::string rel = name;
            for (char& c : rel)
                if (c == '~') c = '/';
            m_listedFiles[name] = m_options.dataDir + "/" + rel;
        }
        m_dataVersion = list.at("version").get<std::string>();
    } catch (const std::exception& e) {
        return base::Status::Fail("Cannot read data list \"" + listPath + "\": " + e.what());
    }
    // Written only now because the address includes the port the server got. Both texts below come
    // from this changed document, so they agree on root_url.
    list["root_url"] = BaseUrl() + "/data/";
    m_dataListText = list.dump(1) + "\n";
    m_listJson = list.dump();
    return {};
}

std::string TestWebServer::DataListText() const {
    std::lock_guard lock(m_mutex);
    return m_dataListText;
}

void TestWebServer::SetCheckAnswer(CheckAnswer answer) {
    std::lock_guard lock(m_mutex);
    m_check = std::move(answer);
}
void TestWebServer::SetCheckDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(m_mutex);
    m_checkDelay = delay;
}
void TestWebServer::SetCheckRefused(bool refuse) {
    std::lock_guard lock(m_mutex);
    m_checkRefused = refuse;
}
// Changes only what /check claims and compares; the list text under /data/ keeps the version it
// was built with. Without a loaded list it has no visible effect.
void TestWebServer::SetDataVersion(std::string version) {
    std::lock_guard lock(m_mutex);
    m_dataVersion = std::move(version);
}
// Takes the name as listed, with any '~' in it. An empty name turns this off, since LoadData
// admits no empty names.
void TestWebServer::SetWrongDigestFile(std::string name) {
    std::lock_guard lock(m_mutex);
    m_wrongDigestFile = std::move(name);
}
void TestWebServer::SetNotices(std::vector<Notice> notices) {
    std::lock_guard lock(m_mutex);
    m_notices = std::move(notices);
}
void TestWebServer::SetIpAnswer(std::string body) {
    std::lock_guard lock(m_mutex);
    m_ipAnswer = std::move(body);
}

void TestWebServer::SetGateToken(std::string token) {
    std::lock_guard lock(m_mutex);
    m_gateToken = std::move(token);
}

void TestWebServer::SetGateDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(m_mutex);
    m_gateDelay = delay;
}

// Returns a copy made under the lock, so a test can walk it while further requests arrive.
std::vector<std::vector<std::pair<std::string, std::string>>> TestWebServer::GateQueries() const {
    std::lock_guard lock(m_mutex);
    return m_gateQueries;
}

// The address lives in m_options, outside the group of fields declared under the mutex, yet it
// needs the lock too because /channel reads it.
void TestWebServer::SetGameAddress(std::string hostPort) {
    std::lock_guard lock(m_mutex);
    m_options.gameAddress = std::move(hostPort);
}

void TestWebServer::Install() {
    m_http->SetHandler("/check", [this](const HttpRequestRecord& req) {
        const auto q = req.QueryFields();
        std::lock_guard lock(m_mutex);
        if (m_checkRefused) {
            HttpReply r = HttpReply::Text("", 503);
            r.delay = m_checkDelay;
            return r;
        }
        json reply = {{"code", m_check.code},
                      {"client_status", m_check.clientStatus},
                      {"server_status", m_check.serverStatus},
                      {"error", m_check.error},
                      {"notice", m_check.notice}};
        if (!m_listJson.empty() && CompareVersions(m_dataVersion, Field(q, "data_ver")) > 0) {
            json list = json::parse(m_listJson);
            // The claimed version goes into this reply's copy, so the client sees the same version
            // that the comparison used.
            list["version"] = m_dataVersion;
            reply["data_list"] = list;
        }
        HttpReply r = Json(reply);
        r.delay = m_checkDelay;
        return r;
    });
    m_http->SetHandler("/ip", [this](const HttpRequestRecord&) {
        std::lock_guard lock(m_mutex);
        return HttpReply::Text(m_ipAnswer);
    });
    m_http->SetHandler("/gate.php", [this](const HttpRequestRecord& req) {
        const auto q = req.QueryFields();
        std::lock_guard lock(m_mutex);
        // Kept before the token is checked, so refused queries are recorded as well.
        m_gateQueries.push_back(q);
        // The last ones only, as the request records: a stranger's queries must not pile up.
        if (m_gateQueries.size() > m_options.http.records)
            m_gateQueries.erase(m_gateQueries.begin(),
                                m_gateQueries.end() - static_cast<std::ptrdiff_t>(m_options.http.records));
        HttpReply reply =
            Field(q, "token") == m_gateToken ? HttpReply::Text(kGateAnswer) : HttpReply::Text("bad token", 403);
        reply.delay = m_gateDelay;
        return reply;
    });
    m_http->SetHandler("/channel", [this](const HttpRequestRecord& req) {
        if (req.method != "POST") return HttpReply::Text("POST only", 400);
        // Both checks read only the request, so they run before the lock is taken.
        if (Field(req.FormFields(), "channel_type").empty()) return HttpReply::Text("channel_type missing", 400);
        std::lock_guard lock(m_mutex);
        return HttpReply::Text(m_options.gameAddress);
    });
    m_http->SetHandler("/notice/index.json", [this](const HttpRequestRecord&) {
        std::lock_guard lock(m_mutex);
        // Made an array up front so that no notices gives "[]"; a default json value would be
        // written as "null".
        json list = json::array();
        for (const auto& n : m_notices) list.push_back({{"id", n.id}, {"title", n.title}});
        return Json(list);
    });
    // The notices' pictures: two PNGs of their own size and one of no size; any other is missing.
    for (const auto& [name, width, height] : {std::tuple<const char*, uint32_t, uint32_t>{"banner.png", 400, 300},
                                              {"tab.png", 60, 60},
                                              {"sale.png", 400, 300},
                                              {"empty.png", 0, 0}}) {
        // Built once here and copied into the handler, which outlives this loop. It never changes,
        // so the handler takes no lock.
        const std::string picture = PngHeader(width, height);
        m_http->SetHandler(std::string("/notice/pictures/") + name, [picture](const HttpRequestRecord&) {
            HttpReply r = HttpReply::Text(picture);
            r.headers.push_back({"Content-Type", "image/png"});
            return r;
        });
    }
    m_http->SetFallback([this](const HttpRequestRecord& req) {
        const std::string& path = req.path;
        std::lock_guard lock(m_mutex);
        if (path.starts_with("/notice/") && path.ends_with(".txt")) {
            // Cuts the 8 characters of "/notice/" and the 4 of ".txt": "/notice/12_en.txt" leaves
            // "12_en". The two ends cannot overlap, so the length never goes below zero.
            const std::string stem = path.substr(8, path.size() - 8 - 4);
            // Splits at the first underscore, so a language may contain one: "1_zh_TW" is notice 1
            // in "zh_TW". The id is compared as text, so "01" does not find notice 1.
            const size_t us = stem.find('_');
            if (us != std::string::npos) {
                for (const auto& n : m_notices) {
                    if (std::to_string(n.id) != stem.substr(0, us)) continue;
                    auto t = n.texts.find(stem.substr(us + 1));
                    if (t != n.texts.end()) return HttpReply::Text(t->second);
                }
            }
            return HttpReply::Text("Not Found", 404);
        }
        if (path.starts_with("/data/")) {
            const std::string name = path.substr(6);
            // Served from memory because the file on disk lacks this server's root_url.
            if (name == "data_list.dat" && !m_dataListText.empty()) return HttpReply::Text(m_dataListText);
            auto it = m_listedFiles.find(name);  // only listed files: no path reaches anything else
            if (it == m_listedFiles.end()) return HttpReply::Text("Not Found", 404);
            // Read anew for each request, so a file changed or removed after Start shows here; one
            // that cannot be read gives a 500.
            auto bytes = base::ReadFileBytes(it->second);
            if (!bytes) return HttpReply::Text("Cannot read " + name, 500);
            std::string body(bytes->begin(), bytes->end());
            // Changes the middle byte and keeps the length, so only the content differs. The XOR
            // value is not zero, so the byte is sure to change; an empty file has no byte to
            // change and gets one instead.
            if (name == m_wrongDigestFile) {
                if (body.empty())
                    body = "x";
                else
                    body[body.size() / 2] = static_cast<char>(body[body.size() / 2] ^ 0x5a);
            }
            return HttpReply::Text(std::move(body));
        }
        return HttpReply::Text("Not Found", 404);
    });
}

}  // namespace server
