#include "protocol/SprotoDecoder.h"

namespace sproto {
namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int64_t Int(const uint8_t* p, size_t width) {
    uint64_t u = 0;
    for (size_t i = 0; i < width; ++i) u |= static_cast<uint64_t>(p[i]) << (8 * i);
    if (width == 4) return static_cast<int32_t>(static_cast<uint32_t>(u));
    return static_cast<int64_t>(u);
}

}  // namespace

Decoder::Decoder(std::span<const uint8_t> bytes, int depth) : m_bytes(bytes), m_depth(depth) {
    if (depth > kMaxDepth) throw DecodeError("records nested too deeply");
    if (bytes.size() < 2) throw DecodeError("truncated record header");
    m_fieldCount = U16(bytes.data());
    size_t dataStart = 2 + 2 * m_fieldCount;
    if (dataStart > bytes.size()) throw DecodeError("field part runs past the end");
    // Walk the data part once so that every item is known to lie inside the buffer.
    size_t at = dataStart;
    for (size_t i = 0; i < m_fieldCount; ++i) {
        if (U16(bytes.data() + 2 + 2 * i) != 0) continue;
        if (bytes.size() - at < 4) throw DecodeError("truncated data length");
        size_t length = U32(bytes.data() + at);
        if (bytes.size() - at - 4 < length) throw DecodeError("data runs past the end");
        at += 4 + length;
    }
    m_size = at;
    m_dataAt = dataStart;
}

int64_t Decoder::NextTag() {
    while (m_entry < m_fieldCount) {
        uint16_t n = U16(m_bytes.data() + 2 + 2 * m_entry);
        ++m_entry;
        if (n & 1) {
            m_tag += (n + 1) / 2;
            continue;
        }
        ++m_tag;
        if (n == 0) {
            size_t length = U32(m_bytes.data() + m_dataAt);
            m_data = m_bytes.subspan(m_dataAt + 4, length);
            m_dataAt += 4 + length;
            m_inline = false;
        } else {
            m_value = static_cast<uint16_t>(n / 2 - 1);
            m_inline = true;
        }
        return m_tag;
    }
    return -1;
}

std::span<const uint8_t> Decoder::Data() {
    if (m_inline) throw DecodeError("field " + std::to_string(m_tag) + " has no data");
    return m_data;
}

std::span<const uint8_t> Decoder::NextItem(std::span<const uint8_t>& data) {
    if (data.size() < 4) throw DecodeError("truncated element length");
    size_t length = U32(data.data());
    if (data.size() - 4 < length) throw DecodeError("element runs past the end");
    std::span<const uint8_t> item = data.subspan(4, length);
    data = data.subspan(4 + length);
    return item;
}

int64_t Decoder::ReadInteger() {
    if (m_inline) return m_value;
    if (m_data.size() != 4 && m_data.size() != 8) {
        throw DecodeError("integer field " + std::to_string(m_tag) + " has " + std::to_string(m_data.size()) +
                          " bytes");
    }
    return Int(m_data.data(), m_data.size());
}

bool Decoder::ReadBoolean() {
    if (!m_inline) throw DecodeError("boolean field " + std::to_string(m_tag) + " is not inline");
    return m_value != 0;
}

std::string Decoder::ReadString() {
    std::span<const uint8_t> d = Data();
    return std::string(reinterpret_cast<const char*>(d.data()), d.size());
}

std::vector<int64_t> Decoder::ReadIntegerList() {
    std::span<const uint8_t> d = Data();
    std::vector<int64_t> list;
    if (d.empty()) return list;
    size_t width = d[0];
    if (width != 4 && width != 8) throw DecodeError("integer list width " + std::to_string(width));
    if ((d.size() - 1) % width != 0) throw DecodeError("integer list length is not a multiple of its width");
    list.reserve((d.size() - 1) / width);
    for (size_t at = 1; at < d.size(); at += width) list.push_back(Int(d.data() + at, width));
    return list;
}

std::vector<bool> Decoder::ReadBooleanList() {
    std::span<const uint8_t> d = Data();
    std::vector<bool> list;
    list.reserve(d.size());
    for (uint8_t b : d) list.push_back(b != 0);
    return list;
}

std::vector<std::string> Decoder::ReadStringList() {
    std::span<const uint8_t> d = Data();
    std::vector<std::string> list;
    while (!d.empty()) {
        std::span<const uint8_t> item = NextItem(d);
        list.emplace_back(reinterpret_cast<const char*>(item.data()), item.size());
    }
    return list;
}

}  // namespace sproto
