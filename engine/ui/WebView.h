#pragma once
// An embedded web page. Headless nothing is fetched or drawn: the view keeps the address it was
// last asked to load, and a test reads it back. Like the URL opener it loads only web addresses
// (Application::IsWebAddress): what it is handed comes from downloaded texts.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

// How a page is shown, as data: headless nothing reads it but tests.
struct WebViewSettings {
    bool javaScriptEnabled = false;
    bool javaScriptCanOpenWindowsAutomatically = false;
    bool allowsInlineMediaPlayback = false;
    bool mediaPlaybackRequiresUserAction = true;
    // Address schemes the page may open besides http and https.
    std::vector<std::string> urlSchemes;
    // Shown while a page loads; empty for none.
    std::string spinnerText;
    bool zoomEnabled = false;
    bool loadWithOverviewMode = false;
    bool useWideViewPort = false;
    bool backButtonEnabled = true;
};

class WebView : public Component {
public:
    WebView() = default;
    WebView(const WebView&) = default;

    WebViewSettings settings;

    // False, logged, for anything but an http or https address; the page shown stays.
    bool LoadURL(std::string_view url);
    // The address of the page shown; empty before the first load.
    const std::string& url() const { return m_url; }

private:
    std::string m_url;
};

}  // namespace engine
