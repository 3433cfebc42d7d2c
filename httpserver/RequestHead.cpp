/*
 * Parses an HTTP request head into a request record and says whether the server takes it.
 * ReadRequestHead cuts the request line at its first and last space, walks the header lines, and
 * only then judges the collected headers: length, transfer encoding, expectation. The record is
 * filled along the way, so after a refusal it may hold part of the request, and the refusal must
 * be read first.
 */
#include "httpserver/RequestHead.h"

#include <string>

#include "base/AsciiCase.h"

namespace httpserver {
namespace {

// The result is a view into the same bytes as `s` and lives no longer than they do.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Digits only; false past `limit` (so no overflow either).
bool ReadLength(std::string_view text, size_t limit, size_t& out, bool& over) {
    if (text.empty()) return false;
    size_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        // Tests n * 10 + digit > limit without computing the product. With limit 100, "101" stops
        // at n = 10 and digit 1, since 10 > 99 / 10 = 9, while "100" passes.
        if (n > (limit - static_cast<size_t>(c - '0')) / 10) {
            over = true;
            return false;
        }
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    out = n;
    return true;
}

}  // namespace

bool SameHeaderName(std::string_view a, std::string_view b) { return base::AsciiEqualIgnoringCase(a, b); }

RequestHead ReadRequestHead(std::string_view head, HttpRequestRecord& request) {
    RequestHead out;
    const size_t lineEnd = head.find("\r\n");
    if (lineEnd == std::string_view::npos) {
        out.refusal = 400;
        return out;
    }
    const std::string_view requestLine = head.substr(0, lineEnd);
    const size_t sp1 = requestLine.find(' ');
    const size_t sp2 = requestLine.rfind(' ');
    if (sp1 == std::string_view::npos || sp2 == sp1 || sp1 == 0) {
        out.refusal = 400;
        return out;
    }
    request.method = std::string(requestLine.substr(0, sp1));
    // For "GET /p?x=1 HTTP/1.1" the spaces are at 3 and 10: the target is "/p?x=1", the path "/p",
    // the query "x=1".
    const std::string_view target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    const size_t q = target.find('?');
    request.path = std::string(target.substr(0, q));
    if (q != std::string_view::npos) request.query = std::string(target.substr(q + 1));
    size_t pos = lineEnd + 2;
    while (pos < head.size()) {
        const size_t end = head.find("\r\n", pos);
        // The empty line ends the headers; a last line without its line break is dropped.
        if (end == std::string_view::npos || end == pos) break;
        const std::string_view line = head.substr(pos, end - pos);
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos)
            request.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                         std::string(Trim(line.substr(colon + 1))));
        pos = end + 2;
    }
    const std::string lengthText = request.Header("Content-Length");
    if (!lengthText.empty()) {
        bool over = false;
        if (!ReadLength(lengthText, HttpServer::kMaxBody, out.bodyLength, over)) {
            out.refusal = over ? 413 : 400;
            return out;
        }
    }
    if (!request.Header("Transfer-Encoding").empty()) {
        out.refusal = 411;
        return out;
    }
    out.expectContinue = SameHeaderName(request.Header("Expect"), "100-continue");
    return out;
}

}  // namespace httpserver
