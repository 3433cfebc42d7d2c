/*
 * Turns form fields into one line of percent-encoded text: Encode joins the pairs and passes each
 * name and value through Escape.
 */
#include "engine/WebForm.h"

namespace engine {

std::string WebForm::Escape(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, so that bytes from 128 up give valid table indexes: 0xC3 becomes "%C3", from
        // 12 and 3.
        auto u = static_cast<unsigned char>(c);
        bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
                     u == '.' || u == '_' || u == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

std::string WebForm::Encode() const {
    std::string out;
    for (auto& [name, value] : m_fields) {
        if (!out.empty()) out += '&';
        out += Escape(name);
        out += '=';
        out += Escape(value);
    }
    return out;
}

}  // namespace engine
