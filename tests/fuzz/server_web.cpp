// The web side's answers past the request head: the first byte picks the path (the check, the
// address, the gate, the channel post, the notice list, a picture, or the rest's first line as a
// path of the fallback: notice texts and data files), the second the method; the rest is the query
// up to the first line break and the body after it. Whatever the request, the answer is one of
// the web side's statuses and nothing crashes; the gate keeps only its last queries.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "server/TestWebServer.h"

namespace {

struct World {
    World() {
        base::SetLogEcho(false);
        server::TestWebServer::Options o;
        o.http.records = 8;
        auto started = server::TestWebServer::Start(o);
        if (!started) __builtin_trap();
        web = std::move(started).Value();
        web->SetNotices({{7, "Seven", {{"en", "a text"}, {"fr", "un texte"}}}});
    }
    std::unique_ptr<server::TestWebServer> web;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    if (size < 2) return 0;
    static const char* const kPaths[] = {
        "/check", "/ip", "/gate.php", "/channel", "/notice/index.json", "/notice/pictures/banner.png"};
    static const char* const kMethods[] = {"GET", "POST", "HEAD"};
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const size_t cut = rest.find('\n');
    httpserver::HttpRequestRecord request;
    request.method = kMethods[data[1] % 3];
    request.query = std::string(rest.substr(0, cut));
    if (cut != std::string_view::npos) request.body = std::string(rest.substr(cut + 1));
    const size_t pick = data[0] % 7;
    if (pick < 6) {
        request.path = kPaths[pick];
    } else {
        // The query's text as a path of the fallback.
        request.path = "/" + request.query;
        request.query.clear();
    }
    const httpserver::HttpReply reply = world.web->http().Answer(request);
    switch (reply.status) {
        case 200:
        case 400:
        case 403:
        case 404:
        case 500:
        case 503: break;
        default: __builtin_trap();
    }
    if (world.web->GateQueries().size() > 8) __builtin_trap();
    return 0;
}
