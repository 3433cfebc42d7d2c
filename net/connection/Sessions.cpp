/*
 * Matches responses to the requests that wait for them and turns received payloads into typed
 * records. Open hands out a session number when a request is sent; ReadIncoming closes it when the
 * response arrives and uses the stored tag to choose the decoder.
 */
#include "net/connection/Sessions.h"

#include "protocol/SprotoError.h"

namespace netconn {

int64_t SessionTable::Open(int64_t tag, Clock::time_point sent) {
    // A session still outstanding after a full wrap is not given twice.
    for (int64_t guard = 0; guard <= kLastSession; ++guard) {
        const int64_t s = m_next;
        // After 0x7FFFFFFF comes 1, never 0, because ReadIncoming takes session 0 for a push.
        m_next = m_next >= kLastSession ? 1 : m_next + 1;
        if (!m_open.contains(s)) {
            m_open[s] = Outstanding{tag, sent};
            return s;
        }
    }
    // 0 means that every session number is in use.
    return 0;
}

std::optional<SessionTable::Outstanding> SessionTable::Close(int64_t session) {
    auto it = m_open.find(session);
    if (it == m_open.end()) return std::nullopt;
    Outstanding out = it->second;
    m_open.erase(it);
    return out;
}

Clock::time_point SessionTable::OldestSent() const {
    // Starting from the maximum lets the first entry win; an empty table returns the maximum
    // itself.
    Clock::time_point oldest = Clock::time_point::max();
    for (const auto& [s, o] : m_open) oldest = std::min(oldest, o.sent);
    return oldest;
}

std::optional<Incoming> ReadIncoming(std::span<const uint8_t> payload, std::span<const sproto::MessageInfo> table,
                                     SessionTable& sessions, std::string& cause, int64_t* undecodedResponse) {
    Incoming in;
    try {
        in.frame = sproto::DecodeFrame(payload);
    } catch (const std::exception& e) {
        cause = std::string("bad frame header: ") + e.what();
        return std::nullopt;
    }
    const int64_t session = in.frame.header.session();
    int64_t tag = in.frame.header.type();
    if (session != 0) {
        auto it = sessions.Close(session);
        if (!it) {
            cause = "unknown session " + std::to_string(session);
            return std::nullopt;
        }
        // The tag stored by Open replaces the type in the header, which is not consulted for a
        // response.
        tag = it->tag;
        in.isResponse = true;
    }
    in.message = sproto::FindMessage(table, static_cast<int>(tag));
    const sproto::MessagePart* part = nullptr;
    if (in.message) part = in.isResponse ? &in.message->response : &in.message->request;
    // part is null only when the message was not found, and the first test then stops before it is
    // read.
    if (!in.message || !part->exists) {
        cause = "unknown message " + std::to_string(tag) + (in.isResponse ? " response" : " push");
        return std::nullopt;
    }
    if (part->hasFields) {
        try {
            static constexpr uint8_t kEmptyRecord[2] = {0, 0};
            // A frame without a body still goes through the decoder, as two zero bytes, so a part
            // with fields gets its record from make either way.
            in.record = in.frame.HasBody() ? part->make(std::span<const uint8_t>(in.frame.body))
                                           : part->make(std::span<const uint8_t>(kEmptyRecord));
        } catch (const std::exception& e) {
            cause = "(" + std::to_string(tag) + ", " + std::string(in.message->name) + ") does not decode: " + e.what();
            // Written on this path only, so the caller must preset the variable to tell whether it
            // was set.
            if (in.isResponse && undecodedResponse) *undecodedResponse = tag;
            return std::nullopt;
        }
    }
    return in;
}

}  // namespace netconn
