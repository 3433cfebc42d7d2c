#include "base/Log.h"

#include "base/TextEscape.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace base {
namespace {

using SinkList = std::vector<std::shared_ptr<LogSink>>;

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<int64_t, std::shared_ptr<LogSink>>> sinks;
    // What a line is given to, made again at each add and remove: a line takes it by one count
    // instead of copying the list.
    std::shared_ptr<const SinkList> current = std::make_shared<const SinkList>();
    int64_t next = 1;
    std::atomic<size_t> sinkCount{0};  // read without the lock by LogWanted
    std::atomic<bool> echo{true};
    std::atomic<int32_t> echoLevel{static_cast<int32_t>(LogLevel::Debug)};
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "Debug";
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    return "Unknown";
}

namespace {

// "[Level] text" and a line feed in one write: a short line is put together on the stack.
void Echo(std::string_view name, std::string_view shown) {
    char line[512];
    const size_t size = name.size() + shown.size() + 4;
    if (size > sizeof line) {
        const std::string text = "[" + std::string(name) + "] " + std::string(shown) + "\n";
        std::fwrite(text.data(), 1, text.size(), stderr);
        return;
    }
    char* at = line;
    *at++ = '[';
    at = std::copy(name.begin(), name.end(), at);
    *at++ = ']';
    *at++ = ' ';
    at = std::copy(shown.begin(), shown.end(), at);
    *at++ = '\n';
    std::fwrite(line, 1, size, stderr);
}

}  // namespace

void Log(LogLevel level, std::string_view text) {
    Registry& r = registry();
    std::shared_ptr<const SinkList> sinks;
    {
        std::lock_guard lock(r.mutex);
        sinks = r.current;
        if (r.echo.load() && static_cast<int32_t>(level) >= r.echoLevel.load()) {
            // Lines carry texts from data files and peers: the terminal gets them escaped.
            Echo(LogLevelName(level), IsPrintableAscii(text) ? text : std::string_view(EscapeText(text)));
        }
    }
    // Listeners run outside the lock so that one may log or remove itself.
    for (const auto& sink : *sinks) (*sink)(level, text);
}

namespace {

void RenewSinkList(Registry& r) {
    auto list = std::make_shared<SinkList>();
    list->reserve(r.sinks.size());
    for (auto& [token, sink] : r.sinks) list->push_back(sink);
    r.current = std::move(list);
    r.sinkCount = r.sinks.size();
}

}  // namespace

bool LogWanted(LogLevel level) {
    const Registry& r = registry();
    return r.sinkCount.load(std::memory_order_relaxed) > 0 ||
           (r.echo.load() && static_cast<int32_t>(level) >= r.echoLevel.load());
}

int64_t AddLogSink(LogSink sink) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    int64_t token = r.next++;
    r.sinks.emplace_back(token, std::make_shared<LogSink>(std::move(sink)));
    RenewSinkList(r);
    return token;
}

void RemoveLogSink(int64_t token) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.sinks, [token](auto& entry) { return entry.first == token; });
    RenewSinkList(r);
}

void SetLogEcho(bool on) { registry().echo = on; }
void SetLogEchoLevel(LogLevel level) { registry().echoLevel = static_cast<int32_t>(level); }

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

LogCapture::LogCapture() : m_state(std::make_shared<State>()) {
    std::weak_ptr<State> weak = m_state;
    m_token = AddLogSink([weak](LogLevel level, std::string_view text) {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            s->lines.push_back({level, std::string(text)});
        }
    });
}

LogCapture::~LogCapture() { RemoveLogSink(m_token); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->lines;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(m_state->mutex);
    for (auto& line : m_state->lines)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(m_state->mutex);
    m_state->lines.clear();
}

}  // namespace base
