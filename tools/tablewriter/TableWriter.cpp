/*
 * Builds a table file in one growing byte buffer. Fixed-size fields go through Put, which appends
 * their bytes as they lie in memory; texts and nested records carry a 32-bit byte count in front.
 * A record's length is known only at its end, so BeginStruct returns the place of a placeholder
 * and EndStruct fills it in. Records can nest, as long as each mark goes back to its own
 * EndStruct.
 */
#include "tools/tablewriter/TableWriter.h"

#include <cstring>
#include <stdexcept>

#include "config/DataReader.h"

namespace table {

template <class T>
void TableWriter::Put(T v) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));  // little-endian machines only, as the reader
    m_bytes.insert(m_bytes.end(), b, b + sizeof(T));
}

void TableWriter::WriteHeader(std::string_view magic, int32_t version) {
    WriteString(magic);
    WriteInt32(version);
}

void TableWriter::WriteTag(int32_t code, int32_t index) {
    // The mask keeps a negative or large index out of the code's upper 16 bits. Code 2 with index
    // 3 gives 0x00020003.
    Put(static_cast<int32_t>((static_cast<uint32_t>(code) << 16) | (static_cast<uint32_t>(index) & 0xFFFFu)));
}

void TableWriter::WriteInt32(int32_t v) { Put(v); }
void TableWriter::WriteInt64(int64_t v) { Put(v); }
void TableWriter::WriteUInt32(uint32_t v) { Put(v); }
void TableWriter::WriteUInt64(uint64_t v) { Put(v); }
void TableWriter::WriteFloat(float v) { Put(v); }
void TableWriter::WriteBool(bool v) { Put<uint8_t>(v ? 1 : 0); }
void TableWriter::WriteByte(uint8_t v) { Put(v); }

void TableWriter::WriteString(std::string_view v) {
    // Tested before the count is written, so a refused text leaves the buffer unchanged.
    if (v.size() > static_cast<size_t>(INT32_MAX)) throw std::length_error("text too long for the table file");
    WriteInt32(static_cast<int32_t>(v.size()));
    m_bytes.insert(m_bytes.end(), v.begin(), v.end());
}

void TableWriter::WriteFix64(Fix64 v) { WriteInt64(RawToHundredths(v.RawValue())); }

void TableWriter::WriteBytes(std::span<const uint8_t> bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

size_t TableWriter::BeginStruct() {
    size_t mark = m_bytes.size();
    WriteInt32(0);
    return mark;
}

void TableWriter::EndStruct(size_t mark) {
    // The count leaves out its own 4 bytes: an empty record stores 0.
    size_t n = m_bytes.size() - mark - 4;
    if (n > static_cast<size_t>(INT32_MAX)) throw std::length_error("record too long for the table file");
    int32_t count = static_cast<int32_t>(n);
    std::memcpy(m_bytes.data() + mark, &count, 4);
}

}  // namespace table
