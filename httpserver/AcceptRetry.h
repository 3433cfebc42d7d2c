#pragma once
// What a listening socket does when an accept fails. Only a cancelled accept (the acceptor closed)
// ends the accepting; anything else (out of descriptors, EMFILE or ENFILE, out of buffers, a
// connection aborted before it was taken) is logged once per run of failures and the accept is
// tried again after a short wait, so that a server that ran out of descriptors serves again once
// some are free. Used on the io_context's own thread only.
#include <asio.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <system_error>

namespace httpserver {

class AcceptRetry {
public:
    static constexpr std::chrono::milliseconds kWait{100};

    // `who` names the server in the log lines ("testserver: game side").
    AcceptRetry(asio::io_context& io, std::string who) : m_timer(io), m_who(std::move(who)) {}

    // After a failed accept: false when it was cancelled (stop accepting); otherwise `again` runs
    // after the wait.
    bool Failed(const std::error_code& ec, std::function<void()> again);
    // After an accept that worked: a run of failures, if any, has ended (logged).
    void Succeeded();
    void Cancel() { m_timer.cancel(); }

private:
    asio::steady_timer m_timer;
    std::string m_who;
    std::string m_failing;  // the error of the current run of failures
    int m_failures = 0;
};

}  // namespace httpserver
