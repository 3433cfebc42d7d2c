// The handshake lines from an untrusted peer: the reader stops at the newline or the limit, the
// parsers take only their exact forms, and what they take formats back to the same line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/connection/HandshakeLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    netconn::LineReader reader;
    const auto result = reader.Feed(bytes);
    if (reader.line().size() >= netconn::kMaxLineBytes) __builtin_trap();
    if (result != netconn::LineReader::Result::Done) return 0;
    const std::string& line = reader.line();
    if (auto c = netconn::ParseClientLine(line)) {
        if (netconn::FormatClientLine(*c) != line + "\n") __builtin_trap();
    }
    if (auto s = netconn::ParseServerLine(line)) {
        if (netconn::FormatServerLine(*s) != line + "\n") __builtin_trap();
        if (s->ok && !netconn::IsSessionId(s->sid)) __builtin_trap();
    }
    return 0;
}
