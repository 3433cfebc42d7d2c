#pragma once
// The client log (the support log that is uploaded) as the connection writes it: each connection
// carries the sink its owner gives it (the application's client-log queue); with none given the
// lines go to the log. A sink may be called from any thread (the network thread writes the send
// completions), one line at a time, and must not write to the client log itself.
#include <functional>
#include <string_view>

namespace netconn {

using ClientLogSink = std::function<void(std::string_view line)>;

// The line to `sink`, or to the log when it is empty.
void WriteClientLog(const ClientLogSink& sink, std::string_view line);

// A short stable number for the calling thread, for the lines' thread={0}.
unsigned long long ThreadNumber();

}  // namespace netconn
