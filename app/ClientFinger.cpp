#include "app/ClientFinger.h"

#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

#include "app/HeadlessClient.h"
#include "app/PlayDriver.h"
#include "base/TextEscape.h"
#include "base/TextSplit.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Files.h"

namespace clientapp {

void ClientFinger::StepFrame(double) {
    m_client.Engine().Run(1);
    const int32_t fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 30;
    m_next += std::chrono::microseconds(1000000 / fps);
    const auto now = std::chrono::steady_clock::now();
    if (m_next > now)
        std::this_thread::sleep_until(m_next);
    else
        m_next = now;
}

}  // namespace clientapp

int clientapp::PlayWithFinger(HeadlessClient& client, const std::string& script) {
    ClientFinger finger(client);
    PlayDriver driver(finger, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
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
