#include "app/ClientFinger.h"

#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

#include "app/HeadlessClient.h"
#include "app/PlayDriver.h"
#include "base/Log.h"
#include "base/TextEscape.h"
#include "base/TextSplit.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "net/NetConnection.h"
#include "net/NetManager.h"
#include "protocol/battle/pvp_match.h"

namespace clientapp {

namespace {

// The traffic's line of a log line of the connection, "" for any other: "Send : NAME TAG SESSION
// ...", "(TAG, NAME) without request data." and "Receive : NAME TAG SESSION ..." (session 0: a
// push). The battle's frame reports and the heartbeat have no such lines; a live match's relayed
// frames, five a second, are left out as well.
std::string TrafficLine(std::string_view text) {
    constexpr std::string_view kColour = "<color=green>";
    if (text.starts_with(kColour)) text.remove_prefix(kColour.size());
    const std::vector<std::string_view> w = base::Split(text, ' ');
    if (w.size() >= 5 && (w[0] == "Send" || w[0] == "Receive") && w[1] == ":") {
        if (w[3] == std::to_string(SprotoType::PvpBattleUpdateNotify::Tag)) return std::string();
        const char* what = w[0] == "Send" ? "sent " : w[4] == "0" ? "push " : "answer ";
        return std::string("play: ") + what + std::string(w[3]) + " " + std::string(w[2]);
    }
    if (w.size() == 5 && text.starts_with("(") && w[0].ends_with(",") && text.ends_with(" without request data."))
        return "play: sent " + std::string(w[0].substr(1, w[0].size() - 2)) + " " +
               std::string(w[1].substr(0, w[1].size() - 1));
    return std::string();
}

}  // namespace

ClientFinger::ClientFinger(HeadlessClient& client, Print trace) : m_client(client) {
    if (trace)
        m_traceSink = base::AddLogSink([trace = std::move(trace)](base::LogLevel level, std::string_view text) {
            if (level != base::LogLevel::Info) return;
            if (std::string line = TrafficLine(text); !line.empty()) trace(line);
        });
}

ClientFinger::~ClientFinger() {
    if (m_traceSink) base::RemoveLogSink(*m_traceSink);
}

bool ClientFinger::AwaitsAnswer() {
    const NetManager* net = NetManager::Instance;
    const NetConnection* connection = net ? net->connection() : nullptr;
    return connection && connection->OutstandingRequests() > 0;
}

void ClientFinger::StepFrame(double) {
    // The client's own frame: on a fixed frame clock that clock moves one frame too.
    m_client.RunFrame();
    // On the fixed frame clock the frames need not wait for the real time: a script plays as fast
    // as the frames run, except while a request waits for its answer. The client's own time-outs
    // (the battle end's reply, the log-in's repeats) count that clock's frames, so a server that
    // answers in real time would be taken for a lost one by frames that outrun it.
    if (m_client.OnFixedClock() && !AwaitsAnswer()) return;
    const int32_t fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 30;
    m_next += std::chrono::microseconds(1000000 / fps);
    const auto now = std::chrono::steady_clock::now();
    if (m_next > now)
        std::this_thread::sleep_until(m_next);
    else
        m_next = now;
}

}  // namespace clientapp

int clientapp::PlayWithFinger(HeadlessClient& client, const std::string& script, bool traceRequests) {
    const auto print = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    ClientFinger finger(client, traceRequests ? ClientFinger::Print(print) : ClientFinger::Print());
    PlayDriver driver(finger, print);
    if (script.empty()) return driver.RunInteractive(0);
    auto text = engine::Files::ReadText(script, 1 << 20);
    if (!text) {
        std::fprintf(stderr, "client: %s\n", base::EscapeText(text.Error()).c_str());
        return 1;
    }
    std::vector<std::string> lines;
    for (std::string_view line : base::Split(*text, '\n'))
        lines.emplace_back(!line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line);
    return driver.RunScript(lines);
}
