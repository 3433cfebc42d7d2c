#include "devtools/console/GMRecord.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendUnit(std::string& out, uint32_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xFu];
}

// The code point starting at `i` and its length in bytes; U+FFFD and 1 for a byte that does not
// start a well-formed sequence.
uint32_t DecodeAt(std::string_view text, size_t i, size_t& length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    length = 1;
    if (lead < 0x80) return lead;
    size_t n = 0;
    uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        code = lead & 0x07u;
    } else {
        return 0xFFFD;
    }
    if (i + n > text.size()) return 0xFFFD;
    for (size_t k = 1; k < n; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0u) != 0x80u) return 0xFFFD;
        code = (code << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((n == 3 && code < 0x800) || (n == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0xFFFD;
    length = n;
    return code;
}

}  // namespace

std::string console::EscapeJsonText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        const uint32_t code = DecodeAt(text, i, length);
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
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return base::Result<GMRecord>::Fail("not JSON text");
    if (!json.is_object()) return base::Result<GMRecord>::Fail("not a JSON object");
    GMRecord record;
    const auto list = json.find("CMDList");
    if (list == json.end()) return record;
    if (!list->is_array()) return base::Result<GMRecord>::Fail("\"CMDList\" is not a list");
    const size_t skip = list->size() > kMaxLoaded ? list->size() - kMaxLoaded : 0;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& line = (*list)[i];
        if (!line.is_string())
            return base::Result<GMRecord>::Fail("entry " + std::to_string(i) + " of \"CMDList\" is not a text");
        if (i >= skip) record.CMDList.push_back(line.get<std::string>());
    }
    return record;
}
