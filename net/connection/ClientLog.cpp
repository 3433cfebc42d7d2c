#include "net/connection/ClientLog.h"

#include <functional>
#include <mutex>
#include <thread>

#include "base/Log.h"

namespace netconn {
namespace {

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
ClientLogSink& Sink() {
    static ClientLogSink sink;
    return sink;
}

}  // namespace

void SetClientLogSink(ClientLogSink sink) {
    std::lock_guard lock(SinkMutex());
    Sink() = std::move(sink);
}

void WriteClientLog(std::string_view line) {
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        Sink()(line);
    } else {
        base::LogInfo(line);
    }
}

unsigned long long ThreadNumber() {
    return static_cast<unsigned long long>(std::hash<std::thread::id>()(std::this_thread::get_id()) % 100000);
}

}  // namespace netconn
