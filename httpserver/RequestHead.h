#pragma once
// The head of an HTTP request as the server reads it: the request line ("GET /path?query
// HTTP/1.1") and the header lines up to the empty line. The bytes come from any peer, so every
// form is either taken or refused with the status to answer; nothing throws.
#include <cstddef>
#include <string_view>

#include "httpserver/HttpServer.h"

namespace httpserver {

struct RequestHead {
    // 0 when the head is taken; else the status to answer: 400 (no request line, or a
    // Content-Length that is not a plain number), 411 (a transfer encoding: bodies are read by
    // their length only) or 413 (a body over HttpServer::kMaxBody).
    int refusal = 0;
    size_t bodyLength = 0;
    bool expectContinue = false;
};

// Header names compare in any case.
bool SameHeaderName(std::string_view a, std::string_view b);

// Fills the method, path, query and headers of `request` from `head` (at most HttpServer::kMaxHead
// bytes, up to and with its closing empty line).
RequestHead ReadRequestHead(std::string_view head, HttpRequestRecord& request);

}  // namespace httpserver
