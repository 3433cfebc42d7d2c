/*
 * Reads, checks and writes the text lines that open a socket, and makes session ids. LineReader
 * separates the line from the frame bytes behind it, and the parse functions then accept or refuse
 * it as a whole. The format functions add the newline that the parsers expect to be gone already.
 */
#include "net/connection/HandshakeLine.h"

#include <openssl/rand.h>

#include <charconv>
#include <stdexcept>

namespace netconn {
namespace {

// Splits on single spaces; empty words (two spaces, leading or trailing space) make it fail.
std::optional<std::vector<std::string_view>> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        const size_t sp = line.find(' ', start);
        const std::string_view w =
            line.substr(start, sp == std::string_view::npos ? std::string_view::npos : sp - start);
        // A trailing space leaves start at the end of the line, so the last word is empty and
        // refused here; an empty line fails the same way.
        if (w.empty()) return std::nullopt;
        out.push_back(w);
        if (sp == std::string_view::npos) break;
        start = sp + 1;
    }
    return out;
}

// The largest uint64_t, 18446744073709551615, has 20 digits, hence the length limit. A larger
// 20-digit number passes that test but makes from_chars report a range error, so it is refused
// rather than wrapped.
std::optional<uint64_t> Count(std::string_view w) {
    // Digits only, no sign, no leading zero except "0" itself.
    if (w.empty() || w.size() > 20 || (w.size() > 1 && w[0] == '0')) return std::nullopt;
    for (char c : w)
        if (c < '0' || c > '9') return std::nullopt;
    uint64_t v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size()) return std::nullopt;
    return v;
}

// Bytes from 0x80 up fail whether char is signed or not: they are either negative, so below 0x20,
// or above 0x7E.
bool Printable(std::string_view line) {
    for (char c : line)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

}  // namespace

bool IsSessionId(std::string_view text) {
    if (text.size() != kSessionIdDigits) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::optional<ClientLine> ParseClientLine(std::string_view line) {
    if (line.size() + 1 > kMaxLineBytes || !Printable(line)) return std::nullopt;
    auto words = Words(line);
    if (!words) return std::nullopt;
    const auto& w = *words;
    if (w.size() == 1 && w[0] == "NEW") return ClientLine{};
    if (w.size() == 3 && w[0] == "RESUME" && IsSessionId(w[1])) {
        auto n = Count(w[2]);
        if (n) return ClientLine{true, std::string(w[1]), *n};
    }
    return std::nullopt;
}

std::optional<ServerLine> ParseServerLine(std::string_view line) {
    if (line.size() + 1 > kMaxLineBytes || !Printable(line)) return std::nullopt;
    // Handled before the split into words, because a reason may contain spaces, even several in a
    // row.
    if (line.starts_with("FAIL ") && line.size() > 5) {
        ServerLine out;
        out.reason = std::string(line.substr(5));
        return out;
    }
    auto words = Words(line);
    if (!words) return std::nullopt;
    const auto& w = *words;
    if (w.size() == 3 && w[0] == "OK" && IsSessionId(w[1])) {
        auto n = Count(w[2]);
        if (n) return ServerLine{true, std::string(w[1]), *n, {}};
    }
    return std::nullopt;
}

std::string FormatClientLine(const ClientLine& line) {
    if (!line.resume) return "NEW\n";
    return "RESUME " + line.sid + " " + std::to_string(line.received) + "\n";
}

std::string FormatServerLine(const ServerLine& line) {
    // An empty reason gets a default, since ParseServerLine refuses "FAIL " with nothing after it.
    if (!line.ok) return "FAIL " + (line.reason.empty() ? std::string("refused") : line.reason) + "\n";
    return "OK " + line.sid + " " + std::to_string(line.received) + "\n";
}

std::string NewSessionId() {
    unsigned char raw[kSessionIdDigits / 2];
    // Without random bytes there is no id at all: the caller gets an exception, not a guessable
    // id.
    if (RAND_bytes(raw, sizeof raw) != 1) throw std::runtime_error("no random bytes for a session id");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(kSessionIdDigits);
    for (unsigned char b : raw) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

LineReader::Result LineReader::Feed(std::vector<uint8_t>& bytes) {
    // Bytes that come after the line belong to the frame stream, so a further call leaves them
    // alone.
    if (m_done) return Result::Done;
    size_t i = 0;
    Result result = Result::NeedMore;
    for (; i < bytes.size(); ++i) {
        const auto c = static_cast<char>(bytes[i]);
        if (c == '\n') {
            m_done = true;
            ++i;
            result = Result::Done;
            break;
        }
        // The 2 stands for this character and the newline still to come: 127 characters and a
        // newline fill the 128 bytes, and a 128th character is refused.
        if (c < 0x20 || c > 0x7E || m_line.size() + 2 > kMaxLineBytes) {
            result = Result::Bad;
            ++i;
            break;
        }
        m_line.push_back(c);
    }
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(i));
    return result;
}

}  // namespace netconn
