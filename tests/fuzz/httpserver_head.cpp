// Any bytes as the head of an HTTP request, as the web side's connection reads it (at most its
// head limit): a head is taken or refused with the status to answer, never a crash; a taken one
// has a method, and the body it announces is within the server's limit.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "httpserver/RequestHead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > httpserver::HttpServer::kMaxHead) return 0;
    httpserver::HttpRequestRecord request;
    const httpserver::RequestHead head =
        httpserver::ReadRequestHead(std::string_view(reinterpret_cast<const char*>(data), size), request);
    switch (head.refusal) {
        case 0:
            if (request.method.empty() || head.bodyLength > httpserver::HttpServer::kMaxBody) __builtin_trap();
            (void)request.QueryFields();
            break;
        case 400:
        case 411:
        case 413: break;
        default: __builtin_trap();
    }
    return 0;
}
