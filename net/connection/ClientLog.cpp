/*
 * Routes a client log line to the connection's own sink or, when that sink is empty, to the
 * general log, and numbers threads.
 */
#include "net/connection/ClientLog.h"

#include <functional>
#include <thread>

#include "base/Log.h"

namespace netconn {

void WriteClientLog(const ClientLogSink& sink, std::string_view line) {
    if (sink) {
        sink(line);
    } else {
        base::LogInfo(line);
    }
}

unsigned long long ThreadNumber() {
    return static_cast<unsigned long long>(std::hash<std::thread::id>()(std::this_thread::get_id()) % 100000);
}

}  // namespace netconn
