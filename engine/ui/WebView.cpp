/*
 * Checks an address before keeping it: a refused one is logged in quoted form and m_url is left
 * untouched.
 */
#include "engine/ui/WebView.h"

#include <string>

#include "base/Log.h"
#include "base/TextEscape.h"
#include "engine/Application.h"

namespace engine {

bool WebView::LoadURL(std::string_view url) {
    if (!Application::IsWebAddress(url)) {
        base::LogWarning("WebView refused an address that is not http or https: " + base::QuoteText(url));
        return false;
    }
    m_url = std::string(url);
    return true;
}

}  // namespace engine
