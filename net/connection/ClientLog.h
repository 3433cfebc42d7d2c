#pragma once
// The client log (the support log that is uploaded) as the connection writes it. Its queue
// belongs to the application; until one is installed the lines go to the log. Safe from any
// thread: the network thread writes the send completions.
#include <functional>
#include <string_view>

namespace netconn {

using ClientLogSink = std::function<void(std::string_view line)>;

// An empty sink puts the default back. The sink is called under this module's lock, one line at
// a time, and must not write to the client log itself.
void SetClientLogSink(ClientLogSink sink);
void WriteClientLog(std::string_view line);

// A short stable number for the calling thread, for the lines' thread={0}.
unsigned long long ThreadNumber();

}  // namespace netconn
