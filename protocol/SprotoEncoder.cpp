#include "protocol/SprotoEncoder.h"

#include <cstring>
#include <limits>

#include "protocol/SprotoTypeBase.h"

namespace sproto {
namespace {

void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void AppendU32(std::vector<uint8_t>& s, uint32_t v) {
    size_t at = s.size();
    s.resize(at + 4);
    PutU32(s.data() + at, v);
}

void AppendBytes(std::vector<uint8_t>& s, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    s.insert(s.end(), p, p + size);
}

bool FitsInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

void AppendInt(std::vector<uint8_t>& s, int64_t v, int width) {
    auto u = static_cast<uint64_t>(v);
    for (int i = 0; i < width; ++i) s.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

}  // namespace

Encoder::Encoder(std::vector<uint8_t>& stream, int max_field_count)
    : m_stream(stream), m_start(stream.size()), m_reserved(max_field_count < 0 ? 0 : max_field_count) {
    m_stream.resize(m_start + 2 + 2 * static_cast<size_t>(m_reserved), 0);
}

void Encoder::PutEntry(uint16_t value) {
    size_t at = m_start + 2 + 2 * static_cast<size_t>(m_count);
    if (m_count >= m_reserved) {
        // More entries than the record announced: make room (the data part moves up).
        m_stream.insert(m_stream.begin() + static_cast<std::ptrdiff_t>(at), 2, 0);
        ++m_reserved;
    }
    PutU16(m_stream.data() + at, value);
    ++m_count;
}

void Encoder::AddEntry(int tag, uint16_t value) {
    // A gap of tags becomes skip entries; one entry skips at most 32768 tags.
    int64_t gap = tag - m_lastTag - 1;
    while (gap > 0) {
        int64_t step = gap > 32768 ? 32768 : gap;
        PutEntry(static_cast<uint16_t>(2 * step - 1));
        gap -= step;
    }
    PutEntry(value);
    m_lastTag = tag;
}

void Encoder::WriteInteger(int64_t value, int tag) {
    if (value >= 0 && value <= 0x7FFE) {
        AddEntry(tag, static_cast<uint16_t>((value + 1) * 2));
        return;
    }
    AddEntry(tag, 0);
    int width = FitsInt32(value) ? 4 : 8;
    AppendU32(m_stream, static_cast<uint32_t>(width));
    AppendInt(m_stream, value, width);
}

void Encoder::WriteBoolean(bool value, int tag) { AddEntry(tag, value ? 4 : 2); }

void Encoder::WriteString(std::string_view value, int tag) {
    AddEntry(tag, 0);
    AppendU32(m_stream, static_cast<uint32_t>(value.size()));
    AppendBytes(m_stream, value.data(), value.size());
}

void Encoder::WriteRecord(const SprotoTypeBase* record, int tag) {
    AddEntry(tag, 0);
    AppendRecordItem(record);
}

void Encoder::AppendRecordItem(const SprotoTypeBase* record) {
    size_t at = m_stream.size();
    AppendU32(m_stream, 0);
    int64_t length;
    if (record) {
        length = record->encode(m_stream);
    } else {
        Encoder empty(m_stream, 0);
        length = empty.Close();
    }
    PutU32(m_stream.data() + at, static_cast<uint32_t>(length));
}

size_t Encoder::BeginData(int tag) {
    AddEntry(tag, 0);
    size_t at = m_stream.size();
    AppendU32(m_stream, 0);
    return at;
}

void Encoder::EndData(size_t lengthAt) {
    PutU32(m_stream.data() + lengthAt, static_cast<uint32_t>(m_stream.size() - lengthAt - 4));
}

void Encoder::WriteIntegerList(const std::vector<int64_t>& list, int tag) {
    if (list.empty()) return;
    size_t item = BeginData(tag);
    int width = 4;
    for (int64_t v : list) {
        if (!FitsInt32(v)) width = 8;
    }
    m_stream.push_back(static_cast<uint8_t>(width));
    for (int64_t v : list) AppendInt(m_stream, v, width);
    EndData(item);
}

void Encoder::WriteBooleanList(const std::vector<bool>& list, int tag) {
    if (list.empty()) return;
    size_t item = BeginData(tag);
    for (bool v : list) m_stream.push_back(v ? 1 : 0);
    EndData(item);
}

void Encoder::WriteStringList(const std::vector<std::string>& list, int tag) {
    if (list.empty()) return;
    size_t item = BeginData(tag);
    for (const auto& v : list) {
        AppendU32(m_stream, static_cast<uint32_t>(v.size()));
        AppendBytes(m_stream, v.data(), v.size());
    }
    EndData(item);
}

int64_t Encoder::Close() {
    if (!m_closed) {
        m_closed = true;
        PutU16(m_stream.data() + m_start, static_cast<uint16_t>(m_count));
        size_t reservedEnd = m_start + 2 + 2 * static_cast<size_t>(m_reserved);
        size_t usedEnd = m_start + 2 + 2 * static_cast<size_t>(m_count);
        if (reservedEnd != usedEnd) {
            size_t dataSize = m_stream.size() - reservedEnd;
            std::memmove(m_stream.data() + usedEnd, m_stream.data() + reservedEnd, dataSize);
            m_stream.resize(usedEnd + dataSize);
        }
    }
    return static_cast<int64_t>(m_stream.size() - m_start);
}

}  // namespace sproto
