#pragma once
// The text line each end sends before the first frame of a socket.
//   client: "NEW\n" or "RESUME <sid> <received>\n"
//   server: "OK <sid> <received>\n" or "FAIL <reason>\n" (then it closes)
// <sid> is 32 lower-case hex digits, <received> the frame bytes received so far in decimal. A line
// is printable ASCII of at most kMaxLineBytes bytes, its newline included.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace netconn {

inline constexpr size_t kMaxLineBytes = 128;
inline constexpr size_t kSessionIdDigits = 32;

struct ClientLine {
    bool resume = false;  // false: "NEW"
    std::string sid;
    uint64_t received = 0;
};

struct ServerLine {
    bool ok = false;
    std::string sid;        // when ok
    uint64_t received = 0;  // when ok
    std::string reason;     // when not ok
};

// A line without its newline; nullopt when it is not exactly one of the forms above.
std::optional<ClientLine> ParseClientLine(std::string_view line);
std::optional<ServerLine> ParseServerLine(std::string_view line);

std::string FormatClientLine(const ClientLine& line);
std::string FormatServerLine(const ServerLine& line);

bool IsSessionId(std::string_view text);
// A new session id from the system's cryptographic source.
std::string NewSessionId();

// Collects bytes up to the first newline.
class LineReader {
public:
    enum class Result { NeedMore, Done, Bad };
    // Takes bytes from the front of `bytes` (they are removed); after Done what follows the
    // newline is left in `bytes`. Bad: too long, or a byte that is not printable ASCII.
    Result Feed(std::vector<uint8_t>& bytes);
    const std::string& line() const { return m_line; }

private:
    std::string m_line;
    bool m_done = false;
};

}  // namespace netconn
