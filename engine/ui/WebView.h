#pragma once
// An embedded web page. Headless nothing is fetched or drawn: the view keeps the address it was
// last asked to load, and a test reads it back. Like the URL opener it loads only web addresses
// (Application::IsWebAddress): what it is handed comes from downloaded texts.
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {

class WebView : public Component {
public:
    WebView() = default;
    WebView(const WebView&) = default;

    // False, logged, for anything but an http or https address; the page shown stays.
    bool LoadURL(std::string_view url);
    // The address of the page shown; empty before the first load.
    const std::string& url() const { return m_url; }

private:
    std::string m_url;
};

}  // namespace engine
