/*
 * Gives static access to the state the running engine keeps in m_app, and decides which links may
 * be opened. Except for isPlaying, the accessors go through Engine::Get(). OpenURL and
 * OpenMailLink each ask their own check first, log and return false on a refusal, and otherwise
 * append the link to one shared list.
 */
#include "engine/Application.h"

#include "base/AsciiCase.h"
#include "base/Log.h"
#include "base/TextEscape.h"
#include "engine/Engine.h"

namespace engine {

int32_t Application::targetFrameRate() { return Engine::Get().m_app.targetFrameRate; }
// Zero and negative values are stored as -1, so 0 reads back as -1 while 60 stays 60.
void Application::SetTargetFrameRate(int32_t fps) { Engine::Get().m_app.targetFrameRate = fps > 0 ? fps : -1; }
bool Application::isFocused() { return Engine::Get().m_app.focused; }
bool Application::isPaused() { return Engine::Get().m_app.paused; }
// Asks Current() and compares with null, so the answer without an engine is simply false.
bool Application::isPlaying() { return Engine::Current() != nullptr; }
void Application::Quit() { Engine::Get().m_app.quitRequested = true; }
bool Application::quitRequested() { return Engine::Get().m_app.quitRequested; }
Event<bool>& Application::pauseChanged() { return Engine::Get().m_app.pauseChanged; }
Event<bool>& Application::focusChanged() { return Engine::Get().m_app.focusChanged; }
Event<>& Application::quitting() { return Engine::Get().m_app.quitting; }

}  // namespace engine

namespace engine {

// Only web addresses leave the client: "javascript:", "file:", "intent:" and the like could run
// code or reach files on the phone, and link targets arrive from downloads and mail.
bool Application::IsWebAddress(std::string_view url) {
    // The bytes are read as unsigned: as signed values, those above 0x7F would be negative and
    // fail the test against 0x21.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7F) return false;  // no spaces or control characters anywhere
    const std::string lower = base::AsciiLower(url.substr(0, 8));
    std::string_view rest;
    if (lower.starts_with("https://"))
        rest = url.substr(8);
    else if (lower.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    // A host must follow.
    return !rest.empty() && rest[0] != '/';
}

bool Application::OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        base::LogWarning("OpenURL refused an address that is not http or https: " + base::QuoteText(url));
        return false;
    }
    Engine::Get().m_app.openedUrls.emplace_back(url);
    return true;
}

bool Application::IsMailLink(std::string_view link) {
    constexpr std::string_view kScheme = "mailto:";
    if (link.size() < kScheme.size() || base::AsciiLower(link.substr(0, kScheme.size())) != kScheme) return false;
    for (unsigned char c : link.substr(kScheme.size())) {
        // Stricter than the web check: bytes above 0x7E are refused too, so other letters must
        // come percent-escaped, and "%" itself passes.
        if (c < 0x21 || c > 0x7E) return false;
        if (std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    return true;
}

bool Application::OpenMailLink(std::string_view link) {
    if (!IsMailLink(link)) {
        base::LogWarning("OpenMailLink refused a link that is not a plain mailto: link: " + base::QuoteText(link));
        return false;
    }
    Engine::Get().m_app.openedUrls.emplace_back(link);
    return true;
}

// A reference to the engine's own list, web and mail links mixed in the order they were accepted.
const std::vector<std::string>& Application::openedUrls() { return Engine::Get().m_app.openedUrls; }

}  // namespace engine
