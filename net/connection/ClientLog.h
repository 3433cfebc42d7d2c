#pragma once
// The client log (the support log that is uploaded) as the connection writes it: each connection
// carries the sink its owner gives it (the application's client-log queue); with none given the
// lines go to the log. A sink may be called from any thread (the network thread writes the send
// completions), one line at a time, and must not write to the client log itself.
#include <charconv>
#include <concepts>
#include <functional>
#include <string>
#include <string_view>

namespace netconn {

using ClientLogSink = std::function<void(std::string_view line)>;

// The line to `sink`, or to the log when it is empty.
void WriteClientLog(const ClientLogSink& sink, std::string_view line);

// A short stable number for the calling thread, for the lines' thread={0}.
unsigned long long ThreadNumber();

// A line of a head and labelled values, " label=value" each, put together in place: the
// connection writes such a line for every frame it queues and every write it makes.
class FieldLine {
public:
    explicit FieldLine(std::string_view head) : m_text(head) {}
    template <std::integral T>
    FieldLine& Add(std::string_view label, T value) {
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        Label(label).append(digits, static_cast<size_t>(end - digits));
        return *this;
    }
    FieldLine& Add(std::string_view label, std::string_view value) {
        Label(label).append(value);
        return *this;
    }
    std::string Take() { return std::move(m_text); }

private:
    std::string& Label(std::string_view label) {
        m_text += ' ';
        m_text += label;
        m_text += '=';
        return m_text;
    }
    std::string m_text;
};

}  // namespace netconn
