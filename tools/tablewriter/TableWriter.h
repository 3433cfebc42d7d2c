#pragma once
// Writes the combined table file format that table::DataReader reads: the header, tagged
// little-endian fields, length-counted texts and nested records.
//
//   table::TableWriter w;
//   w.WriteHeader();
//   table::WriteRows(w, tables);            // generated: every row of every table
//   auto bin = table::LzfCompress(w.Bytes());
//
// The low-level calls also build broken or hand-made files for tests.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/Fix64.h"

namespace table {

class TableWriter {
public:
    // 06 00 00 00 "TABTOY" 02 00 00 00 (magic and version may be changed for tests).
    void WriteHeader(std::string_view magic = "TABTOY", int32_t version = 2);
    // (code << 16) | index.
    void WriteTag(int32_t code, int32_t index);
    void WriteRawTag(int32_t tag) { WriteInt32(tag); }

    void WriteInt32(int32_t v);
    void WriteInt64(int64_t v);
    void WriteUInt32(uint32_t v);
    void WriteUInt64(uint64_t v);
    void WriteFloat(float v);
    void WriteBool(bool v);
    void WriteByte(uint8_t v);
    void WriteString(std::string_view v);
    // Stored in hundredths: the number whose reading gives back this raw value.
    void WriteFix64(Fix64 v);
    void WriteHundredths(int64_t v) { WriteInt64(v); }
    void WriteBytes(std::span<const uint8_t> bytes);

    // A nested record: BeginStruct writes a byte-count placeholder, EndStruct fills it in.
    size_t BeginStruct();
    void EndStruct(size_t mark);

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    template <class T>
    void Put(T v);
    std::vector<uint8_t> m_bytes;
};

}  // namespace table
