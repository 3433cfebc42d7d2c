#pragma once
// Pairing of requests and responses, and the reading of a received payload through a tag table.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "protocol/SprotoFrame.h"
#include "protocol/SprotoMessage.h"

namespace netconn {

using Clock = std::chrono::steady_clock;

// Requests that wait for their response, by session.
class SessionTable {
public:
    struct Outstanding {
        int64_t tag = 0;
        Clock::time_point sent;
    };
    // The next session (from 1; 0 is skipped when the count wraps), kept with tag and send time.
    int64_t Open(int64_t tag, Clock::time_point sent);
    // The request a response answers, removed; nullopt for an unknown session.
    std::optional<Outstanding> Close(int64_t session);
    bool Empty() const { return m_open.empty(); }
    bool IsOpen(int64_t session) const { return m_open.contains(session); }
    size_t size() const { return m_open.size(); }
    // Send time of the oldest outstanding request (Empty() must be false).
    Clock::time_point OldestSent() const;
    void Clear() { m_open.clear(); }
    // Next session to give (tests of the wrap).
    void SetNext(int64_t next) { m_next = next; }

    static constexpr int64_t kLastSession = 0x7FFFFFFF;

private:
    std::map<int64_t, Outstanding> m_open;
    int64_t m_next = 1;
};

// A received payload, read.
struct Incoming {
    sproto::Frame frame;
    const sproto::MessageInfo* message = nullptr;
    bool isResponse = false;
    // The body as the message's record; nullptr for a part without fields.
    std::unique_ptr<sproto::SprotoTypeBase> record;
};

// Reads a payload: a non-zero session is the response of the request it names (whatever the
// type says) and closes it; session 0 is a push of the type named. Returns nullopt with the cause
// when the payload cannot be taken (bad header, unknown session or tag, a body that does not
// decode). A response closes its session even when its body is bad: it will not come again.
// `undecodedResponse`, when given, gets the tag of a response whose body does not decode (its
// request is closed and will not be answered again: the caller can say so at once).
std::optional<Incoming> ReadIncoming(std::span<const uint8_t> payload, std::span<const sproto::MessageInfo> table,
                                     SessionTable& sessions, std::string& cause, int64_t* undecodedResponse = nullptr);

}  // namespace netconn
