#pragma once
// Writes one sproto record into a byte stream: open on construction, one Write per present field in
// ascending tag order, then Close. Nested records are encoded into the same stream.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/OrderedMap.h"

namespace sproto {

class SprotoTypeBase;

class Encoder {
public:
    // The record begins at the stream's current end. max_field_count sizes the header space.
    Encoder(std::vector<uint8_t>& stream, int max_field_count);
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    void WriteInteger(int64_t value, int tag);
    void WriteBoolean(bool value, int tag);
    void WriteString(std::string_view value, int tag);
    // A null record is written as an empty record.
    void WriteRecord(const SprotoTypeBase* record, int tag);
    void WriteIntegerList(const std::vector<int64_t>& list, int tag);
    void WriteBooleanList(const std::vector<bool>& list, int tag);
    void WriteStringList(const std::vector<std::string>& list, int tag);

    template <class R>
    void WriteRecordList(const std::vector<std::shared_ptr<R>>& list, int tag) {
        if (list.empty()) return;
        size_t item = BeginData(tag);
        for (const auto& r : list) AppendRecordItem(r.get());
        EndData(item);
    }

    // The map's element records in iteration order, as a record list.
    template <class K, class R>
    void WriteMap(const base::OrderedMap<K, std::shared_ptr<R>>& map, int tag) {
        if (map.empty()) return;
        size_t item = BeginData(tag);
        for (const auto& [key, r] : map) AppendRecordItem(r.get());
        EndData(item);
    }

    // Completes the header; returns the record's encoded length in bytes.
    int64_t Close();

private:
    void AddEntry(int tag, uint16_t value);
    void PutEntry(uint16_t value);
    // Starts a data item for the field: returns where its 32-bit length goes.
    size_t BeginData(int tag);
    void EndData(size_t lengthAt);
    void AppendRecordItem(const SprotoTypeBase* record);

    std::vector<uint8_t>& m_stream;
    size_t m_start;
    int m_reserved;      // header entries reserved after the count
    int m_count = 0;     // header entries written
    int64_t m_lastTag = -1;
    bool m_closed = false;
};

}  // namespace sproto
