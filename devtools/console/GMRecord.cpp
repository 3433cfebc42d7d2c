/*
 * Keeps the list of console lines and converts it to and from its JSON text. Writing is done by
 * hand through EscapeJsonText, which controls the exact escapes, while reading uses the JSON
 * library and checks the shape step by step. Record trims the list after each new line; FromJson
 * applies its own, larger limit.
 */
#include "devtools/console/GMRecord.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "config/Utf8.h"

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendUnit(std::string& out, uint32_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xFu];
}

// The code point of the well-formed sequence at `i`, and its length in bytes.
uint32_t CodePointAt(std::string_view text, size_t i, size_t& length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length, and the mask strips its length bits. For E4 B8 AD the length
    // is 3 and the mask 0x0F, leaving 4; the next two bytes add six bits each, which makes 0x4E2D.
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    return code;
}

}  // namespace

std::string console::EscapeJsonText(std::string_view raw) {
    // Ill-formed parts become U+FFFD first, so every sequence below is whole.
    const std::string text = table::Utf8Decode(raw);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        const uint32_t code = CodePointAt(text, i, length);
        i += length;
        switch (code) {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            case '\f': out += "\\f"; continue;
            case '\b': out += "\\b"; continue;
            default: break;
        }
        if (code >= 0x20 && code <= 0x7E) {
            out += static_cast<char>(code);
        } else if (code >= 0x10000) {
            // Splits the code into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D
            // give D83D and lower ten bits 0x200 give DE00.
            const uint32_t v = code - 0x10000;
            AppendUnit(out, 0xD800 + (v >> 10));
            AppendUnit(out, 0xDC00 + (v & 0x3FFu));
        } else {
            AppendUnit(out, code);
        }
    }
    return out;
}

void GMRecord::Record(const std::string& cmd) {
    if (auto it = std::find(CMDList.begin(), CMDList.end(), cmd); it != CMDList.end()) CMDList.erase(it);
    CMDList.push_back(cmd);
    // Trims from the front, where the oldest lines are. A loaded history of 100 lines shrinks to
    // 10 at the next Record.
    if (CMDList.size() > kKeep) CMDList.erase(CMDList.begin(), CMDList.end() - static_cast<std::ptrdiff_t>(kKeep));
}

std::string GMRecord::ToJson() const {
    std::string out = "{\"CMDList\":[";
    for (size_t i = 0; i < CMDList.size(); ++i) {
        if (i) out += ',';
        out += '"';
        out += console::EscapeJsonText(CMDList[i]);
        out += '"';
    }
    out += "]}";
    return out;
}

base::Result<GMRecord> GMRecord::FromJson(std::string_view text) {
    // With exceptions turned off, a syntax error yields a discarded value, tested next.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return base::Result<GMRecord>::Fail("not JSON text");
    if (!json.is_object()) return base::Result<GMRecord>::Fail("not a JSON object");
    GMRecord record;
    const auto list = json.find("CMDList");
    if (list == json.end()) return record;
    if (!list->is_array()) return base::Result<GMRecord>::Fail("\"CMDList\" is not a list");
    const size_t skip = list->size() > kMaxLoaded ? list->size() - kMaxLoaded : 0;
    // Skipped entries are still checked for type: in a list of 130 the first 30 are not kept, yet
    // a number among them fails the load.
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& line = (*list)[i];
        if (!line.is_string())
            return base::Result<GMRecord>::Fail("entry " + std::to_string(i) + " of \"CMDList\" is not a text");
        if (i >= skip) record.CMDList.push_back(line.get<std::string>());
    }
    return record;
}
